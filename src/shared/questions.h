#pragma once
// The one layer through which the program asks Yes/No questions and shows messages.
// By default a modal QMessageBox; tests install an answerer that replies and records.
// Safe from any thread: a worker's question is asked on the user-interface thread and
// the worker blocks until it is answered.
#include <QString>
#include <memory>

namespace Module1 {

class answerer {
public:
    virtual ~answerer() = default;
    // Called on the user-interface thread. True for "Yes".
    virtual bool ask(const QString& question) = 0;
    virtual void tell(const QString& message) = 0;
};

// Replaces the answerer; nullptr restores the message boxes. Returns the previous one.
std::unique_ptr<answerer> set_answerer(std::unique_ptr<answerer> replacement);

// The plain message box with one "OK" button.
void message(const QString& text);

}  // namespace Module1

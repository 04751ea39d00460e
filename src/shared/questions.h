#pragma once
// The one layer through which the program asks Yes/No questions and shows messages.
// The program installs the message boxes at start (widgets/message_boxes.h); tests install an
// answerer that replies and records. Safe from any thread: a worker's question is asked on the
// user-interface thread and the worker waits until it is answered, or until its window closes
// and declines every question of that worker (decline_questions).
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace Module1 {

class answerer {
public:
    virtual ~answerer() = default;
    // Called on the user-interface thread. True for "Yes".
    virtual bool ask(const QString& question) = 0;
    // The same for a question whose "Yes" gives up files that are not the job's own: "No" is the
    // answer Return gives.
    virtual bool ask_defaulting_no(const QString& question) { return ask(question); }
    virtual void tell(const QString& message) = 0;
    // Called on the user-interface thread: shows the variables form on var_text_template under
    // var_text_title and leaves its result there. Without a form the text stays as it is.
    virtual void fill_variables() {}
};

// Replaces the answerer; nullptr leaves none (every question "No", every message to the log).
// Returns the previous one.
std::unique_ptr<answerer> set_answerer(std::unique_ptr<answerer> replacement);

// Module1::confirm for a question whose "Yes" gives up files that are not the job's own: its
// default button is "No".
bool confirm_defaulting_no(const QString& question);

// The plain message box with one "OK" button.
void message(const QString& text);

// The variables form for a text with user variables ("{name}"), asked like a question: on the
// user-interface thread, which sets Module1::var_text_template and var_text_title for the form,
// while a worker waits. Gives the filled text after "OK", the text unchanged after "Cancel", and
// nothing when the worker's window declined it (closed while the form was open).
std::optional<QString> fill_variables(const QString& text, const QString& title);

// Runs show on the user-interface thread and, called from a worker, waits until it has run.
// False when the worker's window declined it first: show may then still be running, so it
// must own what it touches (capture by value). The way questions and a worker's forms are shown.
bool show_for_worker(std::function<void()> show);

// Called by whatever show_for_worker is showing (a message box, a form), on the user-interface
// thread: close() takes it down when its worker's window declines it.
void when_declined(std::function<void()> close);

// For a window that closes while its worker runs (user-interface thread): the worker's open
// question is answered "No" and its box closed, every later one is answered "No" at once and
// every message dropped, until resume_questions(worker).
void decline_questions(const QThread* worker);
void resume_questions(const QThread* worker);

}  // namespace Module1

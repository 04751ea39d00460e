#pragma once
// Answers the program's questions from a script and records every question and message.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "shared/module1.h"
#include "shared/questions.h"

class recording_answerer : public Module1::answerer {
public:
    struct log {
        QStringList questions;
        QStringList questions_defaulting_no;  // those of `questions` whose default button is "No"
        QStringList messages;
        std::deque<bool> answers;   // popped per question; empty -> default_answer
        bool default_answer = true;
        std::function<void()> before_answer;  // what the user does while the question is open
        // The variables forms shown (their titles), and what the user types: the form's text in,
        // the text it leaves out; unset leaves the text unchanged, as "Cancel" does.
        QStringList variables_titles;
        std::function<QString(const QString& text)> fill;
    };

    explicit recording_answerer(std::shared_ptr<log> l) : log_(std::move(l)) {}

    bool ask(const QString& question) override {
        log_->questions << question;
        if (log_->before_answer) log_->before_answer();
        if (log_->answers.empty()) return log_->default_answer;
        const bool a = log_->answers.front();
        log_->answers.pop_front();
        return a;
    }
    bool ask_defaulting_no(const QString& question) override {
        log_->questions_defaulting_no << question;
        return ask(question);
    }
    void tell(const QString& message) override { log_->messages << message; }
    void fill_variables() override {
        log_->variables_titles << Module1::var_text_title;
        if (log_->before_answer) log_->before_answer();
        if (log_->fill) Module1::var_text_template = log_->fill(Module1::var_text_template);
    }

private:
    std::shared_ptr<log> log_;
};

// Installs a recording answerer for the lifetime of the object and restores the previous one.
class scoped_answerer {
public:
    scoped_answerer() : log(std::make_shared<recording_answerer::log>()) {
        previous_ = Module1::set_answerer(std::make_unique<recording_answerer>(log));
    }
    ~scoped_answerer() { Module1::set_answerer(std::move(previous_)); }
    scoped_answerer(const scoped_answerer&) = delete;
    scoped_answerer& operator=(const scoped_answerer&) = delete;

    std::shared_ptr<recording_answerer::log> log;

private:
    std::unique_ptr<Module1::answerer> previous_;
};

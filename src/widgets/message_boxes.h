#pragma once
// The program's answerer: a modal message box for each question and message, and the variables
// form for a worker's texts with user variables, installed by the
// program at start (Module1::set_answerer). No title, explanatory text or icon: the platform's
// defaults apply.
#include "shared/questions.h"

class message_box_answerer : public Module1::answerer {
public:
    bool ask(const QString& question) override;
    bool ask_defaulting_no(const QString& question) override;
    void tell(const QString& message) override;
    void fill_variables() override;
};

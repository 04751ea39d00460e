#pragma once
// The "Text Input" dialog: up to three texts, checked for balanced parentheses, exchanged
// through Module1::get_input_text as "first~second~third".
#include <QString>
#include <functional>

#include "widgets/plain_dialog.h"

class QCheckBox;
class QPlainTextEdit;

class get_input : public plain_dialog {
    Q_OBJECT
public:
    // The one live dialog, created and filled from Module1::get_input_text when there is none.
    static get_input* instance();

    // Asks for one PDF file and gives its path, or an empty text when the user cancels.
    // Tests replace it to answer without a file dialog.
    static std::function<QString()> choose_pdf_file;

    void PushButton1_Action();   // "OK"
    void PushButton2_Action();   // "CANCEL"
    void PushButton3_Action();   // "File Path"

private:
    get_input();
    template <class Dialog> friend Dialog* single_instance();

    QPlainTextEdit* add_text_area(const char* name, int top);
    void Event_Open();

    QPlainTextEdit* areas_[3] = {};
    QCheckBox* brackets_ = nullptr;
};

#pragma once
// The variables form: lists the distinct user variables ("{name}") of Module1::var_text_template
// under the title Module1::var_text_title, takes a value for each and, on "OK", leaves the
// filled text in Module1::var_text_template. "Cancel" and the close box leave it unchanged.
#include <QStringList>

#include "widgets/plain_dialog.h"

class QPlainTextEdit;
class QTableWidget;

class get_variables : public plain_dialog {
    Q_OBJECT
public:
    // The one live form, created and filled from the globals when there is none.
    static get_variables* instance();

    void var_list_CellClick(int row, int column);
    void PushButton1_Action();   // "OK"
    void PushButton2_Action();   // "Cancel"

protected:
    void showEvent(QShowEvent* event) override;

private:
    get_variables();
    template <class Dialog> friend Dialog* single_instance();

    void Event_Open();
    void add_row(const QString& name);
    void edit_value(int row);
    void commit_open_editor();
    QStringList values() const;

    QStringList v;   // the distinct variable names, in the order of the rows
    QTableWidget* var_list_ = nullptr;
    QPlainTextEdit* text_area_ = nullptr;
    bool editing_started_ = false;
};

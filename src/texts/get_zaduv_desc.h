#pragma once
// "Zaduv Page Description": the editor of an album description's nine parts, the left, centre and
// right texts of the "Bottom", "Top" and "Sheet" descriptions. The caller puts the description
// into Module1::get_input_text, shows the editor modally and reads the global back: "OK" writes
// the nine parts joined by "^", nothing else writes it.
#include <QString>
#include <QStringList>

#include "widgets/plain_dialog.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTabWidget;

class get_zaduv_desc : public plain_dialog {
    Q_OBJECT
public:
    // The open editor, or a new one filled from Module1::get_input_text.
    static get_zaduv_desc* instance();

    // Areas 1 to 9 in part order: Bottom left, centre, right, then Top, then Sheet.
    QPlainTextEdit* TextArea(int part) const { return areas_[part - 1]; }
    QTabWidget* TabPanel1() const { return tabs_; }
    QComboBox* PopupMenu1() const { return popup_; }
    QCheckBox* brackets() const { return brackets_; }
    QCheckBox* clear_all() const { return clear_all_; }

    // The alignment letter of the area that last had the focus ("l", "c", "r"; empty before any),
    // the insertion point of the next token, and the token of each pop-up item.
    QString cfield;
    qint64 ix = 0;
    QStringList verbs;

    void PushButton1_Action();   // "OK"
    void PushButton2_Action();   // "CANCEL"
    void PushButton6_Action();   // "CLEAR"
    void PushButton22_Action();  // "Default"
    void PopupMenu1_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    get_zaduv_desc();
    template <class Dialog> friend Dialog* single_instance();

    void add_tab(int tab, const char* caption);
    void Event_Open();
    // The nine parts of the description in their areas.
    void show_description(const QString& description);
    // The Bottom left area, and the next token with it.
    void focus_first_area();
    // The area of the shown tab that `cfield` names; nullptr while `cfield` is empty.
    QPlainTextEdit* target_area() const;
    int part_of(const QObject* area) const;
    // "^" inside a part would move every later part on at the next opening; then the brackets.
    QString refusal() const;

    QPlainTextEdit* areas_[9] = {};
    QTabWidget* tabs_ = nullptr;
    QComboBox* popup_ = nullptr;
    QCheckBox* brackets_ = nullptr;
    QCheckBox* clear_all_ = nullptr;
};

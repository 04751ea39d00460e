#pragma once
// The launcher: the program's first window, open for the whole run. It opens one module window
// at a time, holds the unit choice and ends the program when it closes.
#include <QMainWindow>
#include <QPushButton>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

// A member of the launcher's module-button array; its index selects the module.
class menu : public QPushButton {
public:
    menu(int index, const QString& caption, QWidget* parent);
    int index() const { return index_; }

private:
    int index_;
};

class main_menu : public QMainWindow {
public:
    // Builds the controls and runs the opening; the caller shows the window unless the start
    // failed.
    main_menu();

    // True when the settings folder could not be made: the user has been told and the launcher
    // has closed, so the program ends without showing it.
    bool start_failed() const { return start_failed_; }

    QTabWidget* menu_panel() const { return menu_panel_; }
    menu* menu_member(int index) const;
    QLabel* Canvas1() const { return Canvas1_; }
    QComboBox* unit_menu() const { return unit_menu_; }
    QCheckBox* view_imposed_pdf() const { return view_imposed_pdf_; }
    QCheckBox* ignore_bookmarks() const { return ignore_bookmarks_; }
    QPushButton* PushButton1() const { return PushButton1_; }
    QLabel* copyright_label() const { return copyright_label_; }

    // Opens the pressed member's module modally and returns once its window has closed.
    void menu_Action(menu* member);
    void unit_menu_Change();
    void view_imposed_pdf_Action();
    void PushButton1_Action();
    void do_variant();
    // True when the close must not happen: module windows are open and the user said "No".
    bool close_app();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void build_module_buttons(QWidget* tab);

    void Event_Open();
    bool make_settings_folders();
    void locate_settings_files(const QString& settings_folder);
    void warm_up_engine(bool start_document_usable);
    void read_preferences_file();
    void select_unit_row();
    void read_fonts();
    void read_mark_preferences();
    void Event_Close();

    QTabWidget* menu_panel_ = nullptr;
    QLabel* Canvas1_ = nullptr;
    QComboBox* unit_menu_ = nullptr;
    QCheckBox* view_imposed_pdf_ = nullptr;
    QCheckBox* ignore_bookmarks_ = nullptr;
    QPushButton* PushButton1_ = nullptr;
    QLabel* copyright_label_ = nullptr;
    bool start_failed_ = false;
};

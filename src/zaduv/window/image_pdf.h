#pragma once
// The "IMAGE to PDF" window: turns a list of images into album sheets in PDF files. Its five
// tabs and all their controls are built from the layout table (image_pdf_layout.h); every
// control is reached through the window's registry, by the accessor named after it.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "widgets/measure.h"
#include "widgets/page_list.h"
#include "widgets/page_list_only.h"
#include "widgets/zaduv_color_picker.h"
#include "zaduv/model/album_model.h"
#include "zaduv/window/control_registry.h"
#include "zaduv/window/up_down_arrows.h"

struct defaults_read;
struct album_job_run;
class job_runner;
struct zaduv_defaults;

// The output buttons on the SETTINGS tab, in their order; data.m_output holds the chosen one.
enum output_choice { output_default = 0, output_desktop = 1, output_custom = 2 };

// The first-column texts of a list's rows, in row order.
QStringList names_in_list(const QTableWidget* list);

// A default page's preview size: the picture scaled to the 216 x 144 box, proportions kept.
QSizeF fitted_preview_size(QSize picture);

class image_pdf : public QWidget {
public:
    // The open window, or a new one with its controls built and its opening run.
    static image_pdf* instance();

    image_pdf();
    ~image_pdf() override;

    const control_registry& registry() const { return registry_; }

    // The window's data besides its controls.
    image_pdf_data data;

    // Controls, in the order their names are first registered.
    QLabel* copyright_label() const { return control<QLabel>("copyright_label"); }
    QPushButton* help_button() const { return control<QPushButton>("help_button"); }
    QTabWidget* TabPanel1() const { return control<QTabWidget>("TabPanel1"); }
    QLineEdit* s_margin() const { return control<QLineEdit>("s_margin"); }
    QLineEdit* t_margin() const { return control<QLineEdit>("t_margin"); }
    QLabel* opalabel1() const { return control<QLabel>("opalabel1"); }
    QLabel* opalabel2() const { return control<QLabel>("opalabel2"); }
    QLabel* unit_label(int index) const { return member<QLabel>("unit_label", index); }
    QLineEdit* w_margin() const { return control<QLineEdit>("w_margin"); }
    QLabel* opalabel3() const { return control<QLabel>("opalabel3"); }
    page_list* ex_pages() const { return control<page_list>("ex_pages"); }
    QLabel* opalabel5() const { return control<QLabel>("opalabel5"); }
    QLabel* opalabel4() const { return control<QLabel>("opalabel4"); }
    QLineEdit* opa_dia() const { return control<QLineEdit>("opa_dia"); }
    QLabel* opalabel6() const { return control<QLabel>("opalabel6"); }
    QPushButton* save_opa_button() const { return control<QPushButton>("save_opa_button"); }
    QPushButton* save_template() const { return control<QPushButton>("save_template"); }
    QPushButton* delete_template() const { return control<QPushButton>("delete_template"); }
    QLineEdit* new_set() const { return control<QLineEdit>("new_set"); }
    QComboBox* substrate_picker() const { return control<QComboBox>("substrate_picker"); }
    QComboBox* lamination_picker() const { return control<QComboBox>("lamination_picker"); }
    QTableWidget* var_list() const { return control<QTableWidget>("var_list"); }
    QPushButton* PushButton10() const { return control<QPushButton>("PushButton10"); }
    QCheckBox* change_fb() const { return control<QCheckBox>("change_fb"); }
    QCheckBox* separate_substrate() const { return control<QCheckBox>("separate_substrate"); }
    QLabel* Label17() const { return control<QLabel>("Label17"); }
    QLineEdit* co_name() const { return control<QLineEdit>("co_name"); }
    QPushButton* logo_image() const { return control<QPushButton>("logo_image"); }
    QPushButton* save_button() const { return control<QPushButton>("save_button"); }
    QLabel* olap_label3() const { return control<QLabel>("olap_label3"); }
    QLineEdit* dp_textf() const { return control<QLineEdit>("dp_textf"); }
    QLabel* Label39() const { return control<QLabel>("Label39"); }
    QLineEdit* dp_sizef() const { return control<QLineEdit>("dp_sizef"); }
    QFrame* Rectangle1() const { return control<QFrame>("Rectangle1"); }
    QLabel* logo_canvas() const { return control<QLabel>("logo_canvas"); }
    QPushButton* export_button() const { return control<QPushButton>("export_button"); }
    QPushButton* import_button() const { return control<QPushButton>("import_button"); }
    QRadioButton* opa_cnc(int index) const { return member<QRadioButton>("opa_cnc", index); }
    QTableWidget* substrate_list() const { return control<QTableWidget>("substrate_list"); }
    QPushButton* default_back() const { return control<QPushButton>("default_back"); }
    QTableWidget* lamination_list() const { return control<QTableWidget>("lamination_list"); }
    QPushButton* PushButton11() const { return control<QPushButton>("PushButton11"); }
    QPushButton* PushButton12() const { return control<QPushButton>("PushButton12"); }
    QPushButton* PushButton13() const { return control<QPushButton>("PushButton13"); }
    QPushButton* PushButton14() const { return control<QPushButton>("PushButton14"); }
    QPushButton* PushButton15() const { return control<QPushButton>("PushButton15"); }
    QPushButton* PushButton16() const { return control<QPushButton>("PushButton16"); }
    up_down_arrows* UpDownArrows2() const { return control<up_down_arrows>("UpDownArrows2"); }
    up_down_arrows* UpDownArrows3() const { return control<up_down_arrows>("UpDownArrows3"); }
    QCheckBox* separate_lamination() const { return control<QCheckBox>("separate_lamination"); }
    QLabel* olap_label4() const { return control<QLabel>("olap_label4"); }
    QLineEdit* dp_textb() const { return control<QLineEdit>("dp_textb"); }
    QLineEdit* dp_sizeb() const { return control<QLineEdit>("dp_sizeb"); }
    QLabel* Label40() const { return control<QLabel>("Label40"); }
    QPushButton* default_front() const { return control<QPushButton>("default_front"); }
    QLabel* default_canvas_front() const { return control<QLabel>("default_canvas_front"); }
    QLabel* default_canvas_back() const { return control<QLabel>("default_canvas_back"); }
    QPushButton* PushButton18() const { return control<QPushButton>("PushButton18"); }
    QLabel* Label41() const { return control<QLabel>("Label41"); }
    QLineEdit* bc_w() const { return control<QLineEdit>("bc_w"); }
    QLineEdit* bc_h() const { return control<QLineEdit>("bc_h"); }
    QLineEdit* fill_col() const { return control<QLineEdit>("fill_col"); }
    zaduv_color_picker* fill_color_picker() const { return control<zaduv_color_picker>("fill_color_picker"); }
    QComboBox* left_right() const { return control<QComboBox>("left_right"); }
    QComboBox* top_bottom() const { return control<QComboBox>("top_bottom"); }
    QLabel* Label43() const { return control<QLabel>("Label43"); }
    QLineEdit* bc_s() const { return control<QLineEdit>("bc_s"); }
    QCheckBox* all_pages() const { return control<QCheckBox>("all_pages"); }
    QLineEdit* bg_name() const { return control<QLineEdit>("bg_name"); }
    QLabel* Label21() const { return control<QLabel>("Label21"); }
    QPushButton* PushButton5() const { return control<QPushButton>("PushButton5"); }
    QLineEdit* sh_wd() const { return control<QLineEdit>("sh_wd"); }
    QLabel* Label34() const { return control<QLabel>("Label34"); }
    QLineEdit* sh_ht() const { return control<QLineEdit>("sh_ht"); }
    QComboBox* set_names() const { return control<QComboBox>("set_names"); }
    QLineEdit* alb_wd() const { return control<QLineEdit>("alb_wd"); }
    QLabel* Label35() const { return control<QLabel>("Label35"); }
    QLineEdit* alb_ht() const { return control<QLineEdit>("alb_ht"); }
    QTableWidget* file_list_single() const { return control<QTableWidget>("file_list_single"); }
    QPushButton* action_button() const { return control<QPushButton>("action_button"); }
    QProgressBar* progress() const { return control<QProgressBar>("progress"); }
    QPushButton* PushButton4() const { return control<QPushButton>("PushButton4"); }
    QCheckBox* name_sort() const { return control<QCheckBox>("name_sort"); }
    QPushButton* PushButton9() const { return control<QPushButton>("PushButton9"); }
    QLabel* Label1() const { return control<QLabel>("Label1"); }
    page_list_only* select_pages() const { return control<page_list_only>("select_pages"); }
    QLabel* opalabel7() const { return control<QLabel>("opalabel7"); }
    QLabel* total() const { return control<QLabel>("total"); }
    QPushButton* PushButton1() const { return control<QPushButton>("PushButton1"); }
    QLabel* Label15() const { return control<QLabel>("Label15"); }
    up_down_arrows* UpDownArrows1() const { return control<up_down_arrows>("UpDownArrows1"); }
    QPushButton* PushButton19() const { return control<QPushButton>("PushButton19"); }
    QCheckBox* combine_jpegs() const { return control<QCheckBox>("combine_jpegs"); }
    QCheckBox* split_jpeg() const { return control<QCheckBox>("split_jpeg"); }
    QComboBox* hor_ver() const { return control<QComboBox>("hor_ver"); }
    QCheckBox* check_size() const { return control<QCheckBox>("check_size"); }
    QPushButton* PushButton17() const { return control<QPushButton>("PushButton17"); }
    QCheckBox* at_end() const { return control<QCheckBox>("at_end"); }
    QCheckBox* trans() const { return control<QCheckBox>("trans"); }
    QGroupBox* GroupBox2() const { return control<QGroupBox>("GroupBox2"); }
    QLineEdit* max_quality() const { return control<QLineEdit>("max_quality"); }
    QLabel* Label44() const { return control<QLabel>("Label44"); }
    QLineEdit* max_res() const { return control<QLineEdit>("max_res"); }
    QLabel* Label42() const { return control<QLabel>("Label42"); }
    QLineEdit* min_res() const { return control<QLineEdit>("min_res"); }
    QComboBox* render() const { return control<QComboBox>("render"); }
    QLabel* Label16() const { return control<QLabel>("Label16"); }
    QComboBox* blanks() const { return control<QComboBox>("blanks"); }
    QGroupBox* GroupBox1() const { return control<QGroupBox>("GroupBox1"); }
    QLineEdit* gutter_y() const { return control<QLineEdit>("gutter_y"); }
    QLabel* Label20() const { return control<QLabel>("Label20"); }
    QLineEdit* gutter_x() const { return control<QLineEdit>("gutter_x"); }
    QLabel* Label36() const { return control<QLabel>("Label36"); }
    QLineEdit* columns() const { return control<QLineEdit>("columns"); }
    QLabel* Label19() const { return control<QLabel>("Label19"); }
    QLineEdit* rows() const { return control<QLineEdit>("rows"); }
    QLabel* Label18() const { return control<QLabel>("Label18"); }
    QCheckBox* sheet_outline() const { return control<QCheckBox>("sheet_outline"); }
    QComboBox* row_col() const { return control<QComboBox>("row_col"); }
    QCheckBox* head() const { return control<QCheckBox>("head"); }
    QCheckBox* centre_page() const { return control<QCheckBox>("centre_page"); }
    QCheckBox* cut_stack() const { return control<QCheckBox>("cut_stack"); }
    QLabel* margin_label5() const { return control<QLabel>("margin_label5"); }
    QLineEdit* left_margin() const { return control<QLineEdit>("left_margin"); }
    QLineEdit* top_margin() const { return control<QLineEdit>("top_margin"); }
    QLabel* margin_label4() const { return control<QLabel>("margin_label4"); }
    QCheckBox* auto_fit() const { return control<QCheckBox>("auto_fit"); }
    QLabel* Label38() const { return control<QLabel>("Label38"); }
    QLineEdit* fit_page() const { return control<QLineEdit>("fit_page"); }
    QLabel* Label37() const { return control<QLabel>("Label37"); }
    QCheckBox* centre_image() const { return control<QCheckBox>("centre_image"); }
    QCheckBox* repeat_pages() const { return control<QCheckBox>("repeat_pages"); }
    QLabel* Label48() const { return control<QLabel>("Label48"); }
    QLineEdit* border_color() const { return control<QLineEdit>("border_color"); }
    QLabel* Label49() const { return control<QLabel>("Label49"); }
    measure* border_margin() const { return control<measure>("border_margin"); }
    QLabel* Label50() const { return control<QLabel>("Label50"); }
    QCheckBox* shadow() const { return control<QCheckBox>("shadow"); }
    measure* border_stroke() const { return control<measure>("border_stroke"); }
    QGroupBox* GroupBox3() const { return control<QGroupBox>("GroupBox3"); }
    QLineEdit* font_size() const { return control<QLineEdit>("font_size"); }
    QComboBox* font_type() const { return control<QComboBox>("font_type"); }
    QComboBox* font_name() const { return control<QComboBox>("font_name"); }
    QPushButton* PushButton20() const { return control<QPushButton>("PushButton20"); }
    QLabel* margin_label() const { return control<QLabel>("margin_label"); }
    QLineEdit* desc_margin() const { return control<QLineEdit>("desc_margin"); }
    QComboBox* desc_loc() const { return control<QComboBox>("desc_loc"); }
    QLabel* margin_label1() const { return control<QLabel>("margin_label1"); }
    QPushButton* PushButton21() const { return control<QPushButton>("PushButton21"); }
    QLineEdit* desc() const { return control<QLineEdit>("desc"); }
    QCheckBox* cut_marks() const { return control<QCheckBox>("cut_marks"); }
    QCheckBox* top_down() const { return control<QCheckBox>("top_down"); }
    QCheckBox* empty() const { return control<QCheckBox>("empty"); }
    QCheckBox* running() const { return control<QCheckBox>("running"); }
    QCheckBox* save_split() const { return control<QCheckBox>("save_split"); }
    QCheckBox* auto_rotate() const { return control<QCheckBox>("auto_rotate"); }
    QCheckBox* even_start() const { return control<QCheckBox>("even_start"); }
    QPushButton* edit_button() const { return control<QPushButton>("edit_button"); }
    QLabel* Canvas1() const { return control<QLabel>("Canvas1"); }
    QLabel* margin_label2() const { return control<QLabel>("margin_label2"); }
    QLineEdit* bind_margin() const { return control<QLineEdit>("bind_margin"); }
    QLabel* margin_label3() const { return control<QLabel>("margin_label3"); }
    QLineEdit* extend_image() const { return control<QLineEdit>("extend_image"); }
    QCheckBox* duplex() const { return control<QCheckBox>("duplex"); }
    QCheckBox* one_side() const { return control<QCheckBox>("one_side"); }
    QCheckBox* centre_mark() const { return control<QCheckBox>("centre_mark"); }
    QPushButton* PushButton23() const { return control<QPushButton>("PushButton23"); }
    QRadioButton* output(int index) const { return member<QRadioButton>("output", index); }
    QLineEdit* output_folder_name() const { return control<QLineEdit>("output_folder_name"); }
    QComboBox* update_frequency() const { return control<QComboBox>("update_frequency"); }
    QLabel* Label45() const { return control<QLabel>("Label45"); }
    QLineEdit* print_folder_name() const { return control<QLineEdit>("print_folder_name"); }
    QLabel* Label46() const { return control<QLabel>("Label46"); }
    QTableWidget* file_list() const { return control<QTableWidget>("file_list"); }
    QLabel* Label47() const { return control<QLabel>("Label47"); }
    QTimer* thread_timer() const { return control<QTimer>("thread_timer"); }
    QThread* zaduv_hor() const { return control<QThread>("zaduv_hor"); }
    QThread* zaduv_ver() const { return control<QThread>("zaduv_ver"); }

    // Opening.
    void Event_Open();
    void do_variant();

    // Stored defaults: "zaduv_format.txt" read into the DEFAULTS tab and the template chooser,
    // and written whole from them.
    void read_defaults();
    // False when nothing was written; the user has been told why.
    bool save_all_defaults();
    // "zaduv_format.txt" written from the DEFAULTS tab and these template blocks: why it was not
    // written, or empty when it was. Nothing is shown.
    QString write_defaults(const QStringList& template_blocks);
    // "zaduv_format.txt" with its templates replaced by these blocks, every other line kept as it
    // stands (written whole while there is no file): why it was not written, or empty when it
    // was. Nothing is shown.
    QString write_templates(const QStringList& template_blocks);
    // The DEFAULTS tab's values as the file stores them, and a file's values put into the tab.
    zaduv_defaults defaults_shown() const;
    void show_defaults(const defaults_read& read);
    void keep_stored_description(const defaults_read& read);
    // A default page set from a stored path: forgotten, with its picture, when the file is gone
    // or is no picture.
    void set_default_page_file(bool front, const QString& path);
    // The PAGE INFO pop-ups refilled from the name lists.
    void fill_name_pickers();
    // The image list's edit mode: on while the "EDIT" caption is red.
    bool edit_mode() const;
    // The album's pages lie side by side: the "Hor"/"Ver" pop-up says "Hor".
    bool horizontal_album() const;
    // Registration marks: the labels and the stored or built-in sizes of the chosen style.
    void load_opa();
    // The output folder follows the chosen output button: none, this user's desktop, or kept.
    void output_Action(int choice);
    // A folder field and the folder a job reads from it change together: native paths, empty
    // for none.
    void show_output_folder(const QString& native_path);
    void show_print_folder(const QString& native_path);

    // Album templates: saved, replaced and deleted by name; choosing one in the template pop-up
    // empties the image list and applies it, "Zaduv Format" resets the window for a new one.
    void save_template_Action();
    void delete_template_Action();
    void PushButton5_Action();
    // The user's choice in the template pop-up: a list that holds pictures is emptied only once
    // the user agrees, else the pop-up goes back to the row it showed.
    void set_names_Change();
    // The window's own choice of a row of the template pop-up (opening, the file read again, an
    // import, "NEW"): applied without a question.
    void choose_template_row(int row);
    // True when the image list is empty or the user agrees to its being emptied with its PAGE INFO.
    bool may_empty_image_list() const;
    void load_new();
    void load_defaults(const QString& name);

    // Page numbering: the "Pages" column, the page model, PAGE INFO and the page count, all
    // from the image list; a page that shows the same part of the same row as before keeps its
    // PAGE INFO values, wherever it moved and however long it was out of the album, a new part
    // of a picture takes the picture's values, and a new picture the defaults.
    void show_pages();

    // Image intake: the dialogs replace the list's rows, a drop appends to them.
    enum class intake_mode { replace, append };
    void take_in_images(const QStringList& paths, intake_mode mode);
    // A new album size, "Hor"/"Ver" or "Split Images" after the intake: with "Check Sizes", every
    // row measured again for it as the intake measures, after one question for sizes typed into
    // rows, and the pages numbered again. False when nothing needed measuring.
    bool measure_rows_again();

    // Handlers.
    void PushButton4_Action();
    void PushButton19_Action();
    void file_list_DropObject(const QStringList& paths);
    // The current row `crow` removed (none is current after it), or moved one row up or down, its
    // input file with it.
    void PushButton1_Action();
    void UpDownArrows1_Up();
    void UpDownArrows1_Down();
    // A click on a cell: the current row, and in edit mode the default-page marks, the size
    // cells opened for editing and "Split" (only with "Split Images").
    void file_list_CellClick(int row, int column);
    // An edited cell: its row's warning marks cleared; a changed "Split" renumbers the pages.
    void file_list_CellTextChange(QTableWidgetItem* cell);
    // Return typed in a size cell being edited: the row's other sizes follow the typed value.
    void file_list_CellKeyDown(int row, int column, const QString& typed);
    // "Split Images": every row gives two pages (or one), the direction guessed from the first two.
    void split_jpeg_Action();
    // "+Blank": a blank page at the current row or at the end, the input files rebuilt.
    void PushButton17_Action();
    // "Combine Images" cleared: the options of a combined album cleared with it.
    void combine_jpegs_Action();
    // PAGE INFO: a click or header press gives the pop-ups' values to the pages; its options.
    bool var_list_CellClick(int row, int column);
    bool var_list_HeaderPressed(int column);
    void PushButton10_Action();
    void separate_substrate_Action();
    void separate_lamination_Action();
    bool bg_name_MouseDown();
    void bg_name_DropObject(const QStringList& paths);
    // "Clear Saved": the record of printed pages emptied, the selection back to "All".
    void PushButton9_Action();
    // A job works on its own copy of the printed-pages record; when it ends, the window, on its
    // own thread, adds the pages the job recorded (job_record) beyond the copy it was given.
    QStringList printed_pages_for_job() const;
    void take_printed_pages(const QStringList& job_copy, const QStringList& job_record);
    // The job start: its checks, each refusal shown; true when the job may go on.
    bool action_button_Action();
    // The job start after the checks: its questions, the album name and the description
    // variables, then the job launched. False when it was given up (the user has been told).
    bool do_action();
    // "All" becomes "Others" while part of the album has been written.
    void select_pages_TextChange();
    // The running job's progress shown.
    void thread_timer_Action();
    // "CANCEL": the running job stops at its next page.
    void PushButton23_Action();
    void fill_color_picker_Change();
    void even_start_Action();
    void duplex_Action();
    void opa_cnc_Action(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Control>
    Control* control(const char* name) const {
        return qobject_cast<Control*>(registry_.by_name(name));
    }
    template <class Control>
    Control* member(const char* name, int index) const {
        return qobject_cast<Control*>(registry_.by_name_index(name, index));
    }

    void CreateControls();
    void attach_handlers();
    void attach_setting_handlers();
    void attach_template_handlers();
    void attach_defaults_handlers();
    void attach_mark_handlers();
    void attach_folder_handlers();
    void attach_list_handlers();
    void attach_description_handlers();
    void attach_export_handlers();
    void attach_page_handlers();
    void attach_intake_handlers();
    void attach_file_list_handlers();
    void attach_page_info_handlers();
    // "Hor" or "Ver" as the first two rows' sizes point to; true when that changed the choice.
    bool guess_split_direction();
    void rebuild_files();
    void attach_start_handlers();
    void press_action_button();
    void lock_job_inputs();
    void unlock_job_inputs();
    // The job started with the description texts as it prints them, its variables filled in.
    bool launch_job(const QString& desc, const QString& dp_textf, const QString& dp_textb);
    void end_job(const album_job_run& run);
    void move_current_row(int step);
    void set_unit_labels();
    void show_mark_fields();
    void fill_name_lists();
    void fill_font_menus();
    void apply_template_row();
    void reset_keeping_description();
    void keep_template_row_shown(const QString& shown);
    // The template pop-up rebuilt quietly from the template names, "Zaduv Format" first, with no
    // row chosen.
    void show_template_names();
    void Event_Close();

    control_registry registry_;
    job_runner* runner_ = nullptr;
    std::shared_ptr<album_job_run> job_;      // while a job runs
    QList<QPointer<QWidget>> locked_for_job_;  // the inputs the running job disabled
    QString edited_cell_text_;  // the image-list cell's text when its editor opened
    int template_row_shown_ = 0;  // the template pop-up's row last applied
    // The album size texts, direction and split the rows were last measured for; empty before an
    // intake.
    QStringList measured_area() const;
    QStringList measured_for_;
    // A size check's warnings, shown once the rows are final, and the first row it flagged, which
    // moves with its row.
    struct size_warnings {
        QString proportion, resolution;
        QTableWidgetItem* first_flagged = nullptr;
    };
    size_warnings check_sizes_of(const QVector<int>& rows);
    // The rows measured again for the area the window shows, but those whose typed sizes the user
    // keeps; nothing is shown.
    size_warnings measure_again();
    // The pages numbered after a size check, the fills of its reports given and taken back.
    void show_reported_pages();
};

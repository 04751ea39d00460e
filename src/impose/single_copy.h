#pragma once
// The "IMPOSE" window: the sheet, print area, grid, marks and description of an imposition job,
// the option rules that keep them consistent, the sheet-size sets, and the drop box that takes
// PDF files and imposes them one after the other on a worker.
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "impose/impose_presets.h"
#include "impose/impose_settings.h"
#include "impose/single_copy_job.h"
#include "widgets/job_runner.h"
#include "widgets/window_parts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class color_picker;
struct layout_record;
class pdf_drop_button;

class single_copy : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one with its opening run.
    static single_copy* instance();

    // Opens the imposed file when Module1::view_imposed is set; tests replace it to watch.
    static inline std::function<void(const QFileInfo&)> open_result;

    // Every control by its name (the unit labels, "unit_label_0" ..., through unit_label).
    template <class Control>
    Control* control(const QString& name) const {
        return qobject_cast<Control*>(controls_.value(name));
    }
    // The member of the unit labels with that index, or none.
    QLabel* unit_label(int index) const;
    pdf_drop_button* action_button() const { return action_button_; }
    QLineEdit* pdf_file() const { return pdf_file_; }
    QProgressBar* progress() const { return progress_; }
    QWidget* help_button() const;

    // The plate of the chosen plate preset, in the user's unit.
    const plate_values& plate() const { return plate_; }

    job_runner* runner() const { return runner_; }

    // What the file dialog and a drop do once they hold files; refused while a job runs.
    void take_files(const QList<QFileInfo>& pdfs);

    // The job's settings as the controls stand.
    impose_settings settings_for_job() const;

    // The window's methods that tests drive as the pop-ups and buttons do.
    // False when the set holds a size that cannot be used: nothing of it was applied.
    bool load_defaults(const QString& name);
    void load_units();
    void Label40_MouseDown();
    void PushButton6_Action();  // "Save Desc."
    void PushButton7_Action();  // "Load Desc."

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    single_copy();
    void build_controls();
    void keep_control(QObject* control, const layout_record& record);
    void build_start_block(QWidget* tab);
    void attach_handlers();
    void Event_Open();
    void Event_Close();
    void init_defaults();
    bool load_plate(const QString& name);
    void choose_again(const char* presets, int row);

    // Handlers.
    void action_button_Action();
    void grid_TextChange();  // rows and columns
    void fit_page_Action();
    void no_pg_TextChange();
    void percent_Action();
    void centre_page_Action();
    void equal_margins_Action();
    void duplex_Action();
    void layout_TextChange();
    void cut_marks_Action();
    void opa_Action();
    void BevelButton1_Action();
    void cut_color_picker_Change();
    void job_color_picker_Change();
    void set_names_Change();
    void plate_names_Change();
    void unit_Change();
    void help_button_Action();

    // The job driver.
    bool sizes_given();
    void do_action(const QList<QFileInfo>& pdfs);
    void start_job(const impose_settings& settings, const QList<QFileInfo>& pdfs);
    void show_progress(const impose_progress& progress);
    void end_file_display();
    void end_job(const impose_result& result);

    QLineEdit* field(const char* name) const;
    QCheckBox* box(const char* name) const;
    QComboBox* popup(const char* name) const;
    QLabel* label(const char* name) const;
    void take_centring(const char* other_option);
    void give_up_centring();

    module_frame frame_;
    QHash<QString, QWidget*> controls_;
    QList<QLabel*> unit_labels_;  // by index
    pdf_drop_button* action_button_ = nullptr;
    QLineEdit* pdf_file_ = nullptr;
    QProgressBar* progress_ = nullptr;
    job_runner* runner_ = nullptr;
    plate_values plate_;
    // The rows of the preset pop-ups whose values the fields and the plate show: a preset that
    // cannot be used puts its pop-up back there.
    int set_row_shown_ = -1;
    int plate_row_shown_ = 0;

    static inline QPointer<single_copy> open_;
};

void register_single_copy_window();

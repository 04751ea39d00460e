#pragma once
// The "COMBINE" window: PDF files listed, one option box chosen, and "Combine PDF" runs the page
// operation it selects (combine_operations.h) on a worker, with the window's inputs disabled.
#include <QCheckBox>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "combine/combine_operations.h"
#include "widgets/job_runner.h"
#include "widgets/window_parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class measure_n;
class page_list;

class combine : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one with its opening run.
    static combine* instance();
    // Opens a produced file when Module1::view_imposed is on; tests replace it.
    static inline std::function<void(const QFileInfo&)> open_result;

    QTabWidget* TabPanel1() const { return frame_.tab_panel; }
    QPushButton* action_button() const { return action_button_; }
    QProgressBar* progress() const { return progress_; }
    QTreeWidget* file_list() const { return file_list_; }
    QCheckBox* option(const QString& name) const;  // one of the twelve option boxes, by name
    QLineEdit* after() const { return after_; }
    QLineEdit* replace_page() const { return replace_page_; }
    QLineEdit* multiples() const { return multiples_; }
    measure_n* plx() const { return plx_; }
    measure_n* ply() const { return ply_; }
    measure_n* gx() const { return gx_; }
    QLineEdit* scale_factor() const { return scale_factor_; }
    QComboBox* align() const { return align_; }
    QComboBox* top_bottom() const { return top_bottom_; }
    page_list* pages() const { return pages_; }
    QCheckBox* name_sort() const { return name_sort_; }
    QCheckBox* alternate() const { return alternate_; }
    QCheckBox* reverse() const { return reverse_; }
    job_runner* runner() const { return runner_; }

    const QFileInfo& pdf_out() const { return pdf_out_; }
    int crow() const { return crow_; }

    // The file list's additions (dialog and drop end here), and the buttons beside it.
    void add_files(const QList<QFileInfo>& files, bool dropped);
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton5_Action();
    void set_crow(int row) { crow_ = row; }
    // The dispatcher: runs the operation of the ticked box on a worker.
    void do_action();
    void do_clear();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    combine();
    void build_controls();
    void take_controls();
    void set_up_file_list();
    void connect_controls();
    void Event_Open();
    void Event_Close();
    void PushButton4_Action();
    void option_changed(QCheckBox* box);
    void tick_steps(QCheckBox* box);
    void clear_steps(QCheckBox* box);
    void append_row(const QFileInfo& file);
    void swap_rows(int row, int other);
    combine_files listed_files() const;
    std::function<combine_result(pdf_engine&, const combine_events&)> chosen_operation(int choice) const;
    void show_outcome(int choice, int rows, const combine_result& result);
    void disable_inputs();
    void restore_inputs();

    module_frame frame_;
    QPushButton* action_button_;
    QProgressBar* progress_;
    QTreeWidget* file_list_;
    std::vector<QCheckBox*> options_;
    QLineEdit* after_;
    QLineEdit* replace_page_;
    QLineEdit* multiples_;
    measure_n* plx_;
    measure_n* ply_;
    measure_n* gx_;
    QLineEdit* scale_factor_;
    QComboBox* align_;
    QComboBox* top_bottom_;
    page_list* pages_;
    QCheckBox* name_sort_;
    QCheckBox* alternate_;
    QCheckBox* reverse_;
    std::vector<QWidget*> inputs_;  // disabled while an operation runs
    std::vector<bool> inputs_enabled_;  // their states before, while disabled
    job_runner* runner_;

    QFileInfo pdf_out_;
    int crow_ = 0;
    int choice_ = 0;

    static inline QPointer<combine> open_;
};

// Registers the window with the launcher under "combine".
void register_combine_window();

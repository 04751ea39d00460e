#pragma once
// The "JPEG to JPEG" window: the list of JPEG files, the quality settings and the job control.
// The job runs on a worker thread through a job runner; a timer on the user-interface thread
// follows its progress.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "jpegtools/jpeg_jpeg_job.h"
#include "widgets/job_runner.h"

// The file list: takes dropped files of the JPEG type.
class jpeg_file_list : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void(const QStringList& paths)> on_drop;
    bool drops_refused = false;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class jpeg_jpeg : public QDialog {
public:
    // The single instance: the open window, or a new one with its opening run.
    static jpeg_jpeg* instance();

    explicit jpeg_jpeg(QWidget* parent = nullptr);
    ~jpeg_jpeg() override;

    // Controls.
    QLabel* copyright_label() const { return copyright_label_; }
    QPushButton* help_button() const { return help_button_; }
    QTabWidget* TabPanel1() const { return TabPanel1_; }
    QPushButton* action_button() const { return action_button_; }
    QProgressBar* progress() const { return progress_; }
    QPushButton* PushButton19() const { return PushButton19_; }
    QPushButton* PushButton4() const { return PushButton4_; }
    QPushButton* PushButton5() const { return PushButton5_; }
    jpeg_file_list* file_list() const { return file_list_; }
    QPushButton* PushButton1() const { return PushButton1_; }
    QCheckBox* split_jpeg() const { return split_jpeg_; }
    QComboBox* hor_ver() const { return hor_ver_; }
    QLabel* margin_label3() const { return margin_label3_; }
    QLineEdit* extend_image() const { return extend_image_; }
    QLabel* unit_label() const { return unit_label_; }
    QGroupBox* GroupBox3() const { return GroupBox3_; }
    QLabel* Label43() const { return Label43_; }
    QLineEdit* max_res() const { return max_res_; }
    QLabel* Label45() const { return Label45_; }
    QLineEdit* max_quality() const { return max_quality_; }
    QLabel* Canvas1() const { return Canvas1_; }
    QLabel* Label46() const { return Label46_; }
    QComboBox* update_frequency() const { return update_frequency_; }
    QTimer* thread_timer() const { return thread_timer_; }
    // One runner for each direction of the parts, as the window has always had one worker each.
    job_runner* write_zaduv() const { return write_zaduv_; }
    job_runner* write_zaduv_ver() const { return write_zaduv_ver_; }

    // Called on the worker as the job begins each file (from 1), once the progress value holds
    // it; replaceable so that tests can act at a known point of a job.
    static inline std::function<void(int file_number)> on_file_begun;

    // Opening, job control and numbering.
    void Event_Open();
    void do_variant();
    void action_button_Action();
    void do_action();
    void show_pages();
    void thread_timer_Action();
    bool job_running() const;

    // Intake. The button handlers show their dialog, then take what was chosen.
    void PushButton4_Action();
    void PushButton19_Action();
    void take_chosen_files(const QStringList& paths);
    void take_folder(const QString& folder);
    void file_list_DropObject(const QStringList& paths);

    // List editing.
    void PushButton5_Action();
    void PushButton1_Action();
    void split_jpeg_Action();
    bool file_list_CellClick(int row, int column);
    void file_list_CellTextChange(int row, int column);
    void extend_image_TextChange();

    // Properties.
    jpeg_jpeg_settings snapshot;       // m_max_res ... m_rot and nf of the last start
    std::atomic<int> pv{0};
    int total_pages = 0;
    int crow = 0;
    int ccol = 0;
    int default_quality = 0;
    QString parent_folder;              // empty: none
    QString last_folder;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_controls();
    void build_file_list(QWidget* tab);
    void renumber();
    QStringList split_texts() const;
    void add_file_row(const QFileInfo& file, const QString& split);
    void close_intake();
    QString split_text_for_intake() const;
    void take_files(const QList<QFileInfo>& files);
    QList<QSize> row_pixels() const;
    void start_worker(job_runner* runner, const QList<QFileInfo>& files);
    void end_job(const new_jpegs_result& result);
    void set_job_controls_enabled(bool enabled);
    void stop_job();
    bool Event_Close();

    QLabel* copyright_label_ = nullptr;
    QPushButton* help_button_ = nullptr;
    QTabWidget* TabPanel1_ = nullptr;
    QPushButton* action_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* PushButton19_ = nullptr;
    QPushButton* PushButton4_ = nullptr;
    QPushButton* PushButton5_ = nullptr;
    jpeg_file_list* file_list_ = nullptr;
    QPushButton* PushButton1_ = nullptr;
    QCheckBox* split_jpeg_ = nullptr;
    QComboBox* hor_ver_ = nullptr;
    QLabel* margin_label3_ = nullptr;
    QLineEdit* extend_image_ = nullptr;
    QLabel* unit_label_ = nullptr;
    QGroupBox* GroupBox3_ = nullptr;
    QLabel* Label43_ = nullptr;
    QLineEdit* max_res_ = nullptr;
    QLabel* Label45_ = nullptr;
    QLineEdit* max_quality_ = nullptr;
    QLabel* Canvas1_ = nullptr;
    QLabel* Label46_ = nullptr;
    QComboBox* update_frequency_ = nullptr;
    QTimer* thread_timer_ = nullptr;
    job_runner* write_zaduv_ = nullptr;
    job_runner* write_zaduv_ver_ = nullptr;
    bool closed_ = false;
};

#pragma once
// The "PDF to JPEG" window: the pages, resolution, colour space and destination of the JPEG
// files, and the drop box that takes PDF files and starts the conversion.
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "pdftools/pdf_jpeg_job.h"
#include "widgets/job_runner.h"
#include "widgets/window_parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class page_list;
class pdf_drop_button;

class pdf_jpeg : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one with its opening run.
    static pdf_jpeg* instance();

    // Opens the last JPEG written when Module1::view_imposed is set; replaceable so that
    // tests can watch it instead of starting an application.
    static inline std::function<void(const QFileInfo&)> open_result;
    // Called on the worker as the job reaches each page of a PDF, before it hands the page out to
    // be drawn; replaceable so that tests can act at a known point of a job.
    static inline std::function<void(int page)> on_page_reached;

    QPushButton* help_button() const { return frame_.help_button; }
    QTabWidget* TabPanel1() const { return frame_.tab_panel; }
    QLabel* Canvas1() const { return frame_.canvas; }
    page_list* pg_no() const { return pg_no_; }
    QLineEdit* jpeg_res() const { return jpeg_res_; }
    QComboBox* cspace() const { return cspace_; }
    QRadioButton* folder_choice(int index) const { return folder_choice_[index]; }
    QLineEdit* pdf_file() const { return pdf_file_; }
    pdf_drop_button* action_button() const { return action_button_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* copyright_label() const { return frame_.copyright_label; }

    int fc() const { return fc_; }

    // Runs the conversions on a worker; idle() once a job's end has been shown.
    job_runner* runner() const { return runner_; }

    // What the file dialog and a drop do once they hold files: list them and start converting
    // them. Refused while a job runs.
    void take_files(const QList<QFileInfo>& pdfs);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    pdf_jpeg();
    void build_controls();
    void build_settings(QWidget* tab);
    void build_folder_choice(QWidget* tab);
    void Event_Open();
    void Event_Close();
    void action_button_Action();
    void folder_choice_Action(int index);
    void do_action(const QList<QFileInfo>& pdfs);
    void set_inputs_enabled(bool enabled);
    std::optional<pdf_jpeg_settings> settings_for_job(const QFileInfo& first_pdf);
    void start_job(const pdf_jpeg_settings& settings, const QList<QFileInfo>& pdfs);
    void show_progress(const pdf_jpeg_progress& progress);
    void end_job_display();
    void end_job(const pdf_jpeg_result& result);

    module_frame frame_;
    page_list* pg_no_;
    QLineEdit* jpeg_res_;
    QComboBox* cspace_;
    QRadioButton* folder_choice_[3];
    QLineEdit* pdf_file_;
    pdf_drop_button* action_button_;
    QProgressBar* progress_;

    job_runner* runner_;
    // What the running job leaves, to tell when the window's close stops it.
    std::function<QString()> stopped_job_message_;

    int fc_ = 0;

    static inline QPointer<pdf_jpeg> open_;
};

/*
 * Lets the user choose or drop one PDF, measures it on a worker and shows the report. Both ways in
 * end in take_file(), which records the file and calls analyze(). That claims the runner, disables
 * the inputs and starts the measuring; show_analysis() then enables the inputs again, keeps the
 * results and passes the text on for display.
 */
#include "pdftools/pdf_info.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "pdftools/pdf_info_analysis.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "texts/help_windows.h"
#include "widgets/pdf_drop_button.h"
#include "widgets/place_control.h"
#include "widgets/window_parts.h"

pdf_info* pdf_info::instance() {
    // open_ is a QPointer, so it turns null once the window is deleted and the next call builds a
    // new one.
    if (!open_) open_ = new pdf_info;
    return open_;
}

pdf_info::pdf_info() {
    build_controls();
    Event_Open();
}

void pdf_info::build_controls() {
    frame_ = build_module_frame(this, "pdf_info", "PDF Information", "PDF INFO");
    QWidget* tab = frame_.tab;

    pdf_file_ = add_pdf_file_field(tab, QRect(120, 60, 120, 24), QRect(250, 60, 320, 24));
    // Looked up by object name, so this has to follow the call that adds the field.
    Label1_ = tab->findChild<QLabel*>("Label1");
    PushButton16_ = place<QPushButton>(tab, "PushButton16", QRect(580, 58, 90, 28), "Select");

    action_button_ = place<pdf_drop_button>(tab, "action_button", QRect(202, 100, 396, 78), "Analyze PDF");
    action_button_->setFocusPolicy(Qt::NoFocus);
    Label11_ = add_label(tab, "Label11", "Drop pdf files in the above box or Select pdf files", QRect(150, 184, 500, 20),
                         Qt::AlignHCenter, 10);
    Label14_ = add_label(tab, "Label14", "PDF Properties", QRect(150, 220, 500, 20), Qt::AlignHCenter, 10);

    content_ = place<QTextEdit>(tab, "content", QRect(150, 245, 500, 165));
    content_->setReadOnly(true);
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content_->setFocusPolicy(Qt::NoFocus);
    // The table head has one TAB after "Page", each row two after its number: stops a little
    // narrower than "Page" put the sizes under "Size".
    content_->setTabStopDistance(content_->fontMetrics().horizontalAdvance("Page") - 1);

    runner_ = new job_runner(this);
    connect(frame_.help_button, &QPushButton::clicked, this, &pdf_info::help_button_Action);
    connect(PushButton16_, &QPushButton::clicked, this, &pdf_info::PushButton16_Action);
    connect(action_button_, &pdf_drop_button::pdfs_dropped, this, &pdf_info::action_button_DropObject);
}

void pdf_info::Event_Open() {
    open_module_frame(frame_);
    content_->setVisible(true);
}

void pdf_info::Event_Close() {
    remove_open_window("pdf_info");
    help_pdf_info::close_if_open();
}

// A close during an analysis waits for its end: measuring has no step to stop at.
void pdf_info::closeEvent(QCloseEvent* event) {
    close_with_runner(*runner_, event, [this] { Event_Close(); });
}

void pdf_info::help_button_Action() { help_pdf_info::instance()->exec(); }

void pdf_info::PushButton16_Action() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileTypes1::name_filters(FileTypes1::All()));
    const QStringList chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    // A cancelled dialog forgets the file chosen before and empties its field; a report already
    // shown stays.
    if (chosen.isEmpty()) {
        pdf_in_ = QFileInfo();
        pdf_file_->clear();
        return;
    }
    take_file(QFileInfo(chosen.first()));
}

// Only the first file of a drop is analysed.
void pdf_info::action_button_DropObject(const QList<QFileInfo>& files) {
    // Tested here as well as in take_file(), since otherwise a refused drop would already have
    // wiped the report.
    if (runner_->busy()) return;
    content_->setVisible(true);
    content_->clear();
    take_file(files.first());
}

void pdf_info::take_file(const QFileInfo& file) {
    // Keeps pdf_in_ on the file being measured: show_analysis() takes the report's file name from
    // it when the run ends.
    if (runner_->busy()) return;
    pdf_in_ = file;
    pdf_file_->setText(file.fileName());
    analyze();
}

// The program's one engine measures on the runner's worker; the window's close waits for it.
void pdf_info::analyze() {
    // Claimed before anything changes, so a refusal leaves the inputs and the last results as they
    // were.
    if (!runner_->claim()) return;
    set_inputs_enabled(false);
    results_ = pdf_info_results();
    // Shared by the two steps: the worker fills it and show_analysis() reads it afterwards, so the
    // worker writes to no member of the window. The path is copied into the closure for the same
    // reason.
    auto analysis = std::make_shared<pdf_info_analysis>();
    runner_->start({[analysis, engine = &Module1::engine(), pdf = pdf_in_.filesystemAbsoluteFilePath()] {
                        *analysis = analyze_pdf(*engine, pdf);
                    },
                    {},
                    [this, analysis] { show_analysis(*analysis); }});
}

void pdf_info::show_analysis(const pdf_info_analysis& analysis) {
    set_inputs_enabled(true);
    // For an unreadable file results_ stays as analyze() emptied it, never holding the previous
    // file's values; the text is shown either way.
    if (analysis.readable) results_ = analysis.results;
    display_pages(analysis_text(analysis, pdf_in_.fileName()));
}

// A page table reads better left-aligned; once a window has shown one it stays so.
void pdf_info::display_pages(const QString& text) {
    // Reads results_, which therefore has to be set before this call.
    if (is_mixed(results_)) report_alignment_ = Qt::AlignLeft;
    show_text(text);
}

void pdf_info::show_text(const QString& text) {
    // Each carriage return becomes a line feed of its own, so "\r\n" would give two line ends.
    content_->setPlainText(QString(text).replace('\r', '\n'));
    QTextCursor everything(content_->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(report_alignment_);
    // Alignment belongs to each text block, so it is set over the whole document once the new text
    // is in; merging leaves the blocks' other properties alone.
    everything.mergeBlockFormat(format);
}

// Nothing may start a second analysis while one runs.
void pdf_info::set_inputs_enabled(bool enabled) {
    action_button_->setEnabled(enabled);
    PushButton16_->setEnabled(enabled);
}

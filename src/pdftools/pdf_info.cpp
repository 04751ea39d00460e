#include "pdftools/pdf_info.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "pdftools/pdf_drop_button.h"
#include "pdftools/pdf_info_analysis.h"
#include "pdftools/window_parts.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "texts/help_windows.h"
#include "widgets/place_control.h"

pdf_info* pdf_info::instance() {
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

void pdf_info::closeEvent(QCloseEvent* event) {
    // The analysis runs inside a handler of this window: it must end before the window goes.
    if (busy_) {
        close_requested_ = true;
        event->ignore();
        return;
    }
    Event_Close();
    QWidget::closeEvent(event);
}

void pdf_info::help_button_Action() { help_pdf_info::instance()->exec(); }

void pdf_info::PushButton16_Action() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileTypes1::name_filters(FileTypes1::All()));
    const QStringList chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    if (chosen.isEmpty()) {
        pdf_in_ = QFileInfo();
        pdf_file_->clear();
        return;
    }
    take_file(QFileInfo(chosen.first()));
}

// Only the first file of a drop is analysed.
void pdf_info::action_button_DropObject(const QList<QFileInfo>& files) {
    if (busy_) return;
    content_->setVisible(true);
    content_->clear();
    take_file(files.first());
}

void pdf_info::take_file(const QFileInfo& file) {
    pdf_in_ = file;
    pdf_file_->setText(file.fileName());
    analyze();
}

bool pdf_info::analyze() {
    results_ = pdf_info_results();
    set_busy(true);
    const pdf_info_analysis analysis =
        analyze_pdf(Module1::engine(), pdf_in_.filesystemAbsoluteFilePath(), yield_to_events);
    set_busy(false);
    if (analysis.readable) results_ = analysis.results;
    display_pages(analysis_text(analysis, pdf_in_.fileName()));
    if (close_requested_) close();
    return analysis.readable;
}

// A page table reads better left-aligned; once a window has shown one it stays so.
void pdf_info::display_pages(const QString& text) {
    if (is_mixed(results_)) report_alignment_ = Qt::AlignLeft;
    show_text(text);
}

void pdf_info::show_text(const QString& text) {
    content_->setPlainText(QString(text).replace('\r', '\n'));
    QTextCursor everything(content_->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(report_alignment_);
    everything.mergeBlockFormat(format);
}

// Nothing may start a second analysis on the engine while one runs.
void pdf_info::set_busy(bool busy) {
    busy_ = busy;
    action_button_->setEnabled(!busy);
    PushButton16_->setEnabled(!busy);
}

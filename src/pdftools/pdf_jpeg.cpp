#include "pdftools/pdf_jpeg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

#include "pdf/pdf_engine.h"
#include "pdftools/pdf_jpeg_names.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "widgets/default_application.h"
#include "widgets/page_list.h"
#include "widgets/pdf_drop_button.h"
#include "widgets/place_control.h"
#include "widgets/select_on_focus.h"
#include "widgets/window_parts.h"

namespace {

const QString idle_caption = QStringLiteral("Convert Pages to JPEG");
const QString busy_caption = QStringLiteral("Converting Pages to JPEG");
const QString resolution_message =
    QStringLiteral("JPEG Resolution must be a whole number from 1 to ") + QString::number(max_resolution_dpi);

// Empty when the user cancels.
QFileInfo choose_destination_folder(QWidget* parent, const QFileInfo& first_pdf) {
    QFileDialog dialog(parent, "Destination Folder Selection", first_pdf.absolutePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, "Select as Destination Folder");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFileInfo(dialog.selectedFiles().first());
}

// The job and its result, shared by the worker and the window's end of the job. The program's one
// engine serves it: one module window is open at a time, and its close waits for the worker.
struct conversion {
    conversion(const pdf_jpeg_settings& settings, const QList<QFileInfo>& pdfs)
        : job(Module1::engine(), settings, pdfs) {}
    pdf_jpeg_job job;
    pdf_jpeg_result result;
};

}  // namespace

pdf_jpeg* pdf_jpeg::instance() {
    if (!open_) open_ = new pdf_jpeg;
    return open_;
}

pdf_jpeg::pdf_jpeg() {
    if (!open_result) open_result = open_in_default_application;
    build_controls();
    Event_Open();
}

void pdf_jpeg::build_controls() {
    frame_ = build_module_frame(this, "pdf_jpeg", "Duplicate Page", "PDF TO JPEG");
    QWidget* tab = frame_.tab;

    add_label(tab, "Label12", "Convert pages to JPEG", QRect(200, 20, 400, 22), Qt::AlignHCenter);
    pg_no_ = place<page_list>(tab, "pg_no", QRect(250, 48, 300, 24));
    select_all_on_focus(pg_no_);
    add_label(tab, "Label14", "e.g. 1,5-7,10 or Odd or Even or blank for all pages", QRect(150, 76, 500, 18),
              Qt::AlignHCenter, 10);
    build_settings(tab);
    build_folder_choice(tab);

    pdf_file_ = add_pdf_file_field(tab, QRect(140, 222, 120, 24), QRect(270, 222, 330, 24));

    action_button_ = place<pdf_drop_button>(tab, "action_button", QRect(202, 262, 396, 78), idle_caption);
    progress_ = place<QProgressBar>(action_button_, "progress", QRect(10, 60, 376, 12));
    progress_->setTextVisible(false);
    add_label(tab, "Label11", "Drop pdf files into the above button or Click the button to select pdf files",
              QRect(100, 348, 600, 20), Qt::AlignHCenter, 11);

    runner_ = new job_runner(this);
    connect(action_button_, &QPushButton::clicked, this, &pdf_jpeg::action_button_Action);
    connect(action_button_, &pdf_drop_button::pdfs_dropped, this, &pdf_jpeg::take_files);
}

void pdf_jpeg::build_settings(QWidget* tab) {
    add_label(tab, "Label15", "JPEG Resolution", QRect(200, 110, 140, 24), Qt::AlignRight);
    jpeg_res_ = place<QLineEdit>(tab, "jpeg_res", QRect(350, 110, 80, 24), "200");
    jpeg_res_->setAlignment(Qt::AlignRight);
    add_label(tab, "Label16", "Color Space", QRect(200, 145, 140, 24), Qt::AlignRight);
    cspace_ = place<QComboBox>(tab, "cspace", QRect(350, 145, 120, 24));
    cspace_->addItems({"RGB", "CMYK", "GRAY"});
}

void pdf_jpeg::build_folder_choice(QWidget* tab) {
    const QStringList captions = {"Current Folder", "Default Folder", "Select Folder"};
    auto* group = new QButtonGroup(this);
    for (int index = 0; index < 3; ++index) {
        folder_choice_[index] = place<QRadioButton>(tab, "folder_choice_" + QString::number(index),
                                                    QRect(170 + 160 * index, 185, 150, 24), captions.at(index));
        group->addButton(folder_choice_[index], index);
    }
    connect(group, &QButtonGroup::idClicked, this, &pdf_jpeg::folder_choice_Action);
}

void pdf_jpeg::Event_Open() {
    open_module_frame(frame_);
    progress_->setVisible(false);
    pg_no_->clear();
    folder_choice_[1]->setChecked(true);
    fc_ = 1;
}

void pdf_jpeg::Event_Close() { remove_open_window("pdf_jpeg"); }

// A job stopped by the close tells what it left, as at its end: a folder of the user's filled in
// place holds the earlier run's JPEGs of the pages after the stop.
void pdf_jpeg::closeEvent(QCloseEvent* event) {
    const bool stopping = runner_->working();
    close_with_runner(*runner_, event, [this, stopping] {
        if (stopping && stopped_job_message_)
            if (const QString message = stopped_job_message_(); !message.isEmpty()) Module1::message(message);
        Event_Close();
    });
}

void pdf_jpeg::folder_choice_Action(int index) { fc_ = index; }

void pdf_jpeg::action_button_Action() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QFileDialog dialog(this, "Select PDF files to duplicate pages", desktop);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(FileTypes1::name_filters(FileTypes1::Pdf().Name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QList<QFileInfo> pdfs;
    for (const QString& file : dialog.selectedFiles()) pdfs << QFileInfo(file);
    take_files(pdfs);
}

// From the first file taken to the closing message nothing may start a second job.
void pdf_jpeg::take_files(const QList<QFileInfo>& pdfs) {
    if (!runner_->claim()) return;
    set_inputs_enabled(false);
    Module1::files = pdfs;
    do_action(pdfs);
}

void pdf_jpeg::set_inputs_enabled(bool enabled) {
    const QList<QWidget*> job_inputs{action_button_, pg_no_, jpeg_res_, cspace_,
                                     folder_choice_[0], folder_choice_[1], folder_choice_[2]};
    for (QWidget* control : job_inputs) control->setEnabled(enabled);
}

void pdf_jpeg::do_action(const QList<QFileInfo>& pdfs) {
    const std::optional<pdf_jpeg_settings> settings = pdfs.isEmpty() ? std::nullopt : settings_for_job(pdfs.first());
    if (!settings) {
        set_inputs_enabled(true);
        runner_->release();
        return;
    }
    start_job(*settings, pdfs);
}

// Empty, after telling the user why, when nothing may start.
std::optional<pdf_jpeg_settings> pdf_jpeg::settings_for_job(const QFileInfo& first_pdf) {
    const std::optional<int> resolution = parse_resolution(jpeg_res_->text());
    if (!resolution) {
        Module1::message(resolution_message);
        return std::nullopt;
    }
    pdf_jpeg_settings settings;
    settings.page_selection = pg_no_->text();
    settings.resolution_dpi = *resolution;
    settings.cspace = cspace_->currentText();
    settings.fc = static_cast<destination>(fc_);
    if (settings.fc == destination::select_folder) {
        settings.chosen_folder = choose_destination_folder(this, first_pdf);
        if (settings.chosen_folder.filePath().isEmpty()) return std::nullopt;
    }
    return settings;
}

void pdf_jpeg::start_job(const pdf_jpeg_settings& settings, const QList<QFileInfo>& pdfs) {
    auto task = std::make_shared<conversion>(settings, pdfs);
    task->job.on_progress([this](const pdf_jpeg_progress& progress) {
        if (progress.at == pdf_jpeg_progress::step::page_reached && on_page_reached) on_page_reached(progress.page);
        runner_->relay([this, progress] { show_progress(progress); });
    });
    stopped_job_message_ = [task] { return closing_message(task->result); };
    runner_->start({[task] { task->result = task->job.run(); },
                    [task] { task->job.cancel(); },
                    [this, task] { end_job(task->result); }});
}

void pdf_jpeg::end_job(const pdf_jpeg_result& result) {
    pdf_file_->clear();
    const QString message = closing_message(result);
    if (!message.isEmpty()) Module1::message(message);
    if (Module1::view_imposed && QFileInfo::exists(result.pdf_out.filePath())) open_result(result.pdf_out);
    set_inputs_enabled(true);
}

void pdf_jpeg::show_progress(const pdf_jpeg_progress& progress) {
    using step = pdf_jpeg_progress::step;
    switch (progress.at) {
        case step::pdf_begun: pdf_file_->setText(progress.pdf.fileName()); break;
        case step::pages_counted:
            progress_->setMaximum(progress.page_count);
            progress_->setVisible(true);
            action_button_->setText(busy_caption);
            break;
        case step::page_reached: progress_->setValue(progress.page); break;
        case step::pdf_ended: end_job_display(); break;
    }
}

void pdf_jpeg::end_job_display() {
    action_button_->setText(idle_caption);
    action_button_->set_caption_color(Qt::black);
    progress_->setValue(0);
    progress_->setVisible(false);
}

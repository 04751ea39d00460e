// The "IMPOSE" window's job driver: the size check, the files taken from the file dialog or a
// drop, and the imposition of each file on a worker, shown on the action button's caption.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <memory>

#include "impose/impose_fields.h"
#include "impose/single_copy.h"
#include "impose/single_copy_driver.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "widgets/pdf_drop_button.h"

namespace {

// end_file_display puts this back after progress captions have replaced it.
const QString idle_caption = QStringLiteral("Impose Single Copy");

// The job over its files, taken as one run so that no output replaces a file still to come; a
// percentage that "Fit to" chose carries into the next file as the scale field would. The
// program's one engine serves it: one module window is open at a time, and its close stops the
// job at its next page and waits for the worker.
struct imposition {
    impose_settings settings;
    QList<QFileInfo> pdfs;
    // Written by the worker at the end of its run and read by end_job afterwards.
    impose_result result;
};

std::optional<double> count_of(const QString& text) {
    // An empty field means "not given", which is different from a typed 0. A fraction is cut off,
    // not rounded: 2.9 columns become 2.
    if (text.isEmpty()) return std::nullopt;
    return std::trunc(Module1::val(text));
}

std::optional<scale_field> scale_of(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // Both readings are kept, because whether the number is a percentage or a length depends on
    // the "percent" box, which travels separately in the settings. A typed 50 gives the value 50
    // and also the length of 50 in points.
    return scale_field{Module1::val(text), length_pt(text)};
}

std::optional<double> margin_of(const QString& text) {
    // Centring empties the margin fields, so no text must stay apart from a margin of 0.
    if (text.isEmpty()) return std::nullopt;
    return length_pt(text);
}

rotation_choice rotation_of(const QCheckBox* auto_rotate) {
    if (!auto_rotate->isChecked()) return rotation_choice::none;
    // The caption set by grid_TextChange decides the kind of rotation, so the two texts must agree
    // to the letter. An unticked box means none whatever its caption.
    return auto_rotate->text() == QLatin1String("Auto Rotate") ? rotation_choice::auto_rotate
                                                              : rotation_choice::rotate;
}

}  // namespace

bool single_copy::sizes_given() {
    const sheet_size_texts sizes{field("sh_wd")->text(), field("sh_ht")->text(), field("prt_wd")->text(),
                                 field("prt_ht")->text()};
    // Only missing sizes stop the user at this early stage. Any other problem passes as true and
    // is reported by do_action, which asks size_problem again and shows whatever it returns.
    if (size_problem(sizes) != sizes_missing_message) return true;
    Module1::message(sizes_missing_message);
    return false;
}

void single_copy::action_button_Action() {
    // Tested before the dialog opens, so that nobody picks files for a job that cannot start.
    if (runner_->busy() || !sizes_given()) return;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, "Select PDF files to be imposed for Single Copy", desktop,
        FileTypes1::name_filters(FileTypes1::Pdf().Name).join(QStringLiteral(";;")));
    // A cancelled dialog gives an empty list.
    if (chosen.isEmpty()) return;
    QList<QFileInfo> pdfs;
    for (const QString& file : chosen) pdfs << QFileInfo(file);
    take_files(pdfs);
}

// From the files taken to the closing message the inputs stay disabled, so nothing can start,
// drop into or change a running job.
void single_copy::take_files(const QList<QFileInfo>& pdfs) {
    // Set ahead of the tests, so the caption turns black even when the files are not taken.
    action_button_->set_caption_color(Qt::black);
    // Dropped files do not pass through action_button_Action, so the same conditions are tested
    // again here.
    if (runner_->busy() || !sizes_given() || pdfs.isEmpty()) return;
    Module1::files = pdfs;
    do_action(Module1::files);
}

void single_copy::do_action(const QList<QFileInfo>& pdfs) {
    // The runner is claimed before anything else is looked at. From here on, each way out that
    // starts no job has to release it, or the window would stay busy.
    if (!runner_->claim()) return;
    const QString problem = size_problem({field("sh_wd")->text(), field("sh_ht")->text(), field("prt_wd")->text(),
                                          field("prt_ht")->text()});
    const QList<QFileInfo> run = files_of_run(pdfs);
    // A size problem is reported; a run left with no files ends without a message from here.
    if (!problem.isEmpty() || run.isEmpty()) {
        if (!problem.isEmpty()) Module1::message(problem);
        runner_->release();
        return;
    }
    frame_.tab->setEnabled(false);
    // The fields are read now, before the worker starts, so the worker uses a copy of the settings
    // and touches no control.
    start_job(settings_for_job(), run);
}

impose_settings single_copy::settings_for_job() const {
    impose_settings s;
    s.sheet_width_pt = length_pt(field("sh_wd")->text());
    s.sheet_height_pt = length_pt(field("sh_ht")->text());
    s.print_width_pt = length_pt(field("prt_wd")->text());
    s.print_height_pt = length_pt(field("prt_ht")->text());
    s.size_tol_pt = Module1::size_tol;
    s.cut_marks = box("cut_marks")->isChecked();
    s.bleed_pt = length_pt(field("bleed")->text());
    s.cut_mark_length_pt = length_pt(field("bleed_length")->text());
    // This offset and the spine are read by signed_length_pt, the other lengths by length_pt; keep
    // the two apart when adding a length.
    s.cut_mark_offset_pt = signed_length_pt(field("bleed_offset")->text());
    s.cut_mark_color = field("cut_mark_color")->text();
    s.inner = box("inner")->isChecked();
    s.fold_h = Module1::val(field("fold_h")->text());
    s.fold_v = Module1::val(field("fold_v")->text());
    s.spine_pt = signed_length_pt(field("spine")->text());
    s.xg = gutter_from_text(field("xg")->text());
    s.yg = gutter_from_text(field("yg")->text());
    s.columns = count_of(field("columns")->text());
    s.rows = count_of(field("rows")->text());
    s.auto_rotate = rotation_of(box("auto_rotate"));
    s.fit_to_page = box("fit_to_page")->isChecked();
    s.fit_page = box("fit_page")->isChecked();
    s.no_pg = Module1::val(field("no_pg")->text());
    s.scale_x = scale_of(field("scale_x")->text());
    s.scale_y = scale_of(field("scale_y")->text());
    s.percent = box("percent")->isChecked();
    s.left_margin_pt = margin_of(field("left_margin")->text());
    s.bottom_margin_pt = margin_of(field("bottom_margin")->text());
    s.centre_page = box("centre_page")->isChecked();
    s.equal_margins = box("equal_margins")->isChecked();
    s.duplex = box("duplex")->isChecked();
    // The row number becomes the enum value directly, so the pop-up's rows and the values of
    // repeat_mode must stay in the same order. The same holds for "job_location" below.
    s.repeat = static_cast<repeat_mode>(popup("repeat")->currentIndex());
    s.cut_stack = box("cut_stack")->isChecked();
    s.top_down = box("top_down")->isChecked();
    s.flip_back = box("flip_back")->isChecked();
    s.rotate_alternate = box("rotate_alternate")->isChecked();
    s.place_template = box("place_template")->isChecked();
    s.sheet_centre = box("sheet_centre")->isChecked();
    s.opa = box("opa")->isChecked();
    // The field holds a diameter: 4 is halved to 2 before it is turned into points.
    s.opa_radius_pt = Module1::val(Module1::points(Module1::val(field("opa_dia")->text()) / 2));
    s.s_margin_pt = length_pt(field("s_margin")->text());
    s.t_margin_pt = length_pt(field("t_margin")->text());
    s.w_margin_pt = length_pt(field("w_margin")->text());
    s.job_desc = field("job_desc")->text();
    s.job_desc_size = Module1::val(field("job_desc_size")->text());
    s.job_location = static_cast<description_place>(popup("job_location")->currentIndex());
    // The program's font, as the album window last chose it.
    if (!Module1::default_font.isEmpty()) s.font_name = Module1::default_font;
    return s;
}

void single_copy::start_job(const impose_settings& settings, const QList<QFileInfo>& pdfs) {
    // Shared by the work and the closing step, so settings, files and result live until the last
    // of the two is gone.
    auto task = std::make_shared<imposition>();
    task->settings = settings;
    task->pdfs = pdfs;
    const auto work = [this, task, stopped = runner_->stop_requested()] {
        single_copy_job job(Module1::engine(), task->settings, task->pdfs);
        job.on_stop(stopped);
        job.on_file([this](const QFileInfo& pdf) {
            // This callback runs on the worker, so changes to the controls are handed over by
            // relay. The name is copied because the reference to the file need not last until the
            // relayed step runs.
            runner_->relay([this, name = pdf.fileName()] {
                end_file_display();
                pdf_file_->setText(name);
            });
            return true;
        });
        job.on_progress([this](const impose_progress& p) { runner_->relay([this, p] { show_progress(p); }); });
        task->result = job.run();
        // The callback above clears the display only when a next file begins, so the last file
        // needs its own clearing.
        runner_->relay([this] { end_file_display(); });
    };
    runner_->start({work, {}, [this, task] { end_job(task->result); }});
}

void single_copy::show_progress(const impose_progress& progress) { action_button_->setText(progress.caption); }

void single_copy::end_file_display() {
    action_button_->setText(idle_caption);
    progress_->setValue(0);
    progress_->setVisible(false);
}

void single_copy::end_job(const impose_result& result) {
    // Each percentage overwrites the one before: files fitted at 80 and then 95 leave 95 in
    // "scale_x". The box is ticked with it, so that the number is taken as a percentage and not as
    // a length.
    for (const impose_file_result& file : result.files) {
        if (!file.fit_percent) continue;
        field("scale_x")->setText(QString::number(*file.fit_percent));
        box("percent")->setChecked(true);
    }
    pdf_file_->clear();
    const QString message = closing_message(result);
    if (!message.isEmpty()) Module1::message(message);
    const QFileInfo imposed = result_to_open(result);
    if (Module1::view_imposed && imposed.exists()) open_result(imposed);
    // Undoes the disabling in do_action. It stays last, after the message and the opening of the
    // result, so that no new job starts in between.
    frame_.tab->setEnabled(true);
}

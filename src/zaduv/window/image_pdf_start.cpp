// The album window's job start: the checks, the questions, the album name and the values of the
// description variables, asked with every input of the job locked, before the job is launched.
#include <QPointer>

#include "shared/file_name_check.h"
#include "shared/module1.h"
#include "shared/whole_value.h"
#include "widgets/get_variables.h"
#include "widgets/get_zaduv_name.h"
#include "widgets/job_runner.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/model/album_start_checks.h"
#include "zaduv/model/description_variables.h"
#include "zaduv/model/page_info_edits.h"
#include "zaduv/window/album_job_from_window.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"
#include "zaduv/writer/album_job_start.h"

namespace {

// The job prints what "Select Pages" names, saved by substrate or lamination too, unless it gives
// every album page a sheet of its own for want of an album size.
bool prints_page_selection(const image_pdf& window) {
    const bool sized_by_pictures = window.alb_wd()->text().isEmpty() && window.alb_ht()->text().isEmpty();
    return !sized_by_pictures || (window.repeat_pages()->isChecked() && window.horizontal_album());
}

album_start_input start_input(const image_pdf& window) {
    return {.image_rows = window.file_list()->rowCount(),
            .first_split = cell_text(window.file_list(), 0, split_column),
            .paper = window.data.paper,
            .page_substrates = column_texts(window.var_list(), substrate_column),
            .sheet_width = window.sh_wd()->text(),
            .sheet_height = window.sh_ht()->text(),
            .trans = window.trans()->isChecked(),
            .duplex = window.duplex()->isChecked(),
            .separate_substrate = window.separate_substrate()->isChecked(),
            .group_names = named_groups_with_pages(group_input_of(window)),
            .group_kind = window.separate_substrate()->isChecked() ? "The substrate" : "The lamination",
            .prints_selection = prints_page_selection(window),
            .selection = window.select_pages()->text(),
            .selection_pages = window.select_pages()->pages(window.data.pages.total_pages),
            .total_pages = window.data.pages.total_pages,
            .printed_pages = window.data.pdf_pages_saved};
}

int warning_rows(const QTableWidget* list) {
    int warnings = 0;
    for (int row = 0; row < list->rowCount(); ++row)
        if (warned_row(list, row)) ++warnings;
    return warnings;
}

bool proceed_despite_warnings(const image_pdf& window) {
    const QString question = warning_question(warning_rows(window.file_list()));
    return question.isEmpty() || Module1::confirm(question);
}

// The blank page goes at the end of the list and of the input files, which stay in step; the
// user then checks its page information and starts again.
void add_blank_page(image_pdf& window) {
    if (!Module1::confirm("Number of pages are not even. Add blank page at the end ?")) return;
    QTableWidget* list = window.file_list();
    const int row = list->rowCount();
    insert_row(list, row, blank_row_after(window.data.cor_wd, window.data.cor_ht, row_texts(list, row - 1)));
    window.data.crow = row;
    window.show_pages();
    Module1::files.append(QFileInfo());
    Module1::message("Blank page added. Please check all Page Information and proceed");
}

bool proceed_with_unlisted_pages(const image_pdf& window) {
    const album_group_input input = group_input_of(window);
    const QString question = unlisted_pages_question(input, album_output_groups(input).unlisted);
    return question.isEmpty() || Module1::confirm(question);
}

// A job saved face by face is named after its first picture at the start, before anything is
// asked, so that a name no file may take refuses it at once.
QString name_after_first_picture(const image_pdf& window) {
    if (window.combine_jpegs()->isChecked()) return {};
    Module1::user_input = first_image_album_name(Module1::files);
    return file_name_problem(Module1::user_input, "The album name");
}

// "name~order~customer" in Module1::user_input from the album-name dialog with "Combine Images";
// false when the dialog gave none. A job saved face by face was named at the start.
bool name_the_album(const image_pdf& window) {
    if (!window.combine_jpegs()->isChecked()) return true;
    Module1::user_input.clear();
    get_zaduv_name::instance()->exec();
    return !Module1::user_input.isEmpty();
}

// The user variables of a description text filled in the variables form; a cancelled form
// leaves the text with its variables.
std::optional<QString> filled_in_form(const QString& text, const QString& title) {
    Module1::var_text_template = text;
    Module1::var_text_title = title;
    get_variables::instance()->exec();
    return Module1::var_text_template;
}

}  // namespace

bool image_pdf::action_button_Action() {
    QString refusal = album_start_refusal(start_input(*this));
    if (refusal.isEmpty()) refusal = name_after_first_picture(*this);
    if (refusal.isEmpty()) refusal = job_refusal_of(*this);
    if (!refusal.isEmpty()) {
        Module1::message(refusal);
        return false;
    }
    data.custom_layout = !rows()->text().isEmpty() || !columns()->text().isEmpty();
    return true;
}

bool image_pdf::do_action() {
    if (!proceed_despite_warnings(*this)) return false;
    if (needs_blank_page(duplex()->isChecked(), trans()->isChecked(), whole_value(total()->text()))) {
        add_blank_page(*this);
        return false;
    }
    if (!proceed_with_unlisted_pages(*this) || !name_the_album(*this)) return false;
    // The values typed are this job's: the window and the stored texts keep the variables, so
    // that the next job asks for them again.
    QString job_desc = desc()->text(), job_dp_textf = dp_textf()->text(), job_dp_textb = dp_textb()->text();
    fill_description_variables(job_desc, job_dp_textf, job_dp_textb, filled_in_form);
    return launch_job(job_desc, job_dp_textf, job_dp_textb);
}

void image_pdf::select_pages_TextChange() {
    const QString shown = switched_page_selection(select_pages()->text(), data.pdf_pages_saved.size(),
                                                  data.pages.total_pages);
    if (shown != select_pages()->text()) select_pages()->setText(shown);
}

// From the press to the job's end nothing that could change the job can be used; the window
// stays open to "CANCEL" and to closing.
void image_pdf::press_action_button() {
    if (!runner_->claim()) return;
    lock_job_inputs();
    if (action_button_Action() && do_action()) return;
    unlock_job_inputs();
    runner_->release();
}

void image_pdf::lock_job_inputs() {
    for (int page = 0; page < TabPanel1()->count(); ++page) {
        for (QWidget* control : TabPanel1()->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == PushButton23() || !control->isEnabled()) continue;
            control->setEnabled(false);
            locked_for_job_ << control;
        }
    }
}

// Only what the lock disabled: controls the window had disabled for reasons of its own stay so.
void image_pdf::unlock_job_inputs() {
    for (const QPointer<QWidget>& control : std::exchange(locked_for_job_, {}))
        if (control) control->setEnabled(true);
}

void image_pdf::attach_start_handlers() {
    runner_ = new job_runner(this);
    connect(action_button(), &QPushButton::clicked, this, [this] { press_action_button(); });
    connect(PushButton23(), &QPushButton::clicked, this, [this] { PushButton23_Action(); });
    connect(select_pages(), &QLineEdit::textChanged, this, [this] { select_pages_TextChange(); });
    connect(thread_timer(), &QTimer::timeout, this, [this] { thread_timer_Action(); });
}

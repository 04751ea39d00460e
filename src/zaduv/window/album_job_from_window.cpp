/*
 * Copies the album window's controls, lists and shared state into plain job settings, and decides
 * from such settings whether the job must be refused. The snapshot collects the controls and table
 * columns, and job_settings_of adds the page model, files, output groups, names and folders. The
 * file list, Module1::files and the snapshot's image lists share one index, while the page lists
 * are indexed by page number minus one. The refusal check builds its own settings from the
 * window's present state, so a control changed afterwards is not covered by its answer.
 */
#include "zaduv/window/album_job_from_window.h"

#include <QDir>

#include "shared/image_intake.h"
#include "shared/module1.h"
#include "shared/whole_value.h"
#include "zaduv/model/album_cell_placement.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/model/album_picture_fit.h"
#include "zaduv/model/page_info_edits.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"
#include "zaduv/writer/album_orientation.h"
#include "zaduv/writer/album_writer.h"

namespace {

// Reads the field through Module1::val, the conversion the sheet geometry also applies to its
// texts, so both read a number alike.
double number(const QLineEdit* field) { return Module1::val(field->text()); }
qint64 whole(const QLineEdit* field) { return whole_value(field->text()); }

void take_generate_tab(const image_pdf& w, album_job_snapshot& s) {
    // Sheet and album sizes stay texts because an empty one differs from zero: drawn_page
    // completes an empty album side from the first image.
    s.m_sh_wd = w.sh_wd()->text();
    s.m_sh_ht = w.sh_ht()->text();
    s.m_alb_wd = w.alb_wd()->text();
    s.m_alb_ht = w.alb_ht()->text();
    s.m_auto_rotate = w.auto_rotate()->isChecked();
    s.m_bind_margin = number(w.bind_margin());
    s.m_extend_image = number(w.extend_image());
    s.m_duplex = w.duplex()->isChecked();
    s.m_one_side = w.one_side()->isChecked();
    s.m_running = w.running()->isChecked();
    s.m_combine_jpegs = w.combine_jpegs()->isChecked();
    s.m_hor_ver = w.hor_ver()->currentText();
    s.m_save_split = w.save_split()->isChecked();
    s.m_split_jpeg = w.split_jpeg()->isChecked();
    s.m_trans = w.trans()->isChecked();
    s.m_top_down = w.top_down()->isChecked();
    s.m_cut_marks = w.cut_marks()->isChecked();
    s.m_centre_mark = w.centre_mark()->isChecked();
    s.m_empty = w.empty()->isChecked();
    s.m_even_start = w.even_start()->isChecked();
    // The text as typed is kept beside the pages derived from it. The derived value depends on the
    // page total at this moment, so a snapshot belongs to the page model it was taken with.
    s.m_select_pages_actual = w.select_pages()->text();
    s.m_select_pages = w.select_pages()->pages(w.data.pages.total_pages);
    s.m_check_size = w.check_size()->isChecked();
}

void take_settings_tab(const image_pdf& w, album_job_snapshot& s) {
    s.m_max_quality = whole(w.max_quality());
    s.m_max_res = whole(w.max_res());
    s.m_repeat_pages = w.repeat_pages()->isChecked();
    s.m_auto_fit = w.auto_fit()->isChecked();
    s.m_fit_page = whole(w.fit_page());
    // Counts and the two sheet margins also stay texts: in the vertical sheet geometry an empty
    // count is fitted to the sheet and an empty margin centres the block, whereas a zero margin
    // puts the block at the edge. The gutters have no such empty state and are read as numbers.
    s.m_rows = w.rows()->text();
    s.m_columns = w.columns()->text();
    s.m_gutter_x = number(w.gutter_x());
    s.m_gutter_y = number(w.gutter_y());
    s.m_left_margin = w.left_margin()->text();
    s.m_top_margin = w.top_margin()->text();
    s.m_cut_stack = w.cut_stack()->isChecked();
    s.m_centre_page = w.centre_page()->isChecked();
    s.m_sheet_outline = w.sheet_outline()->isChecked();
    s.m_head = w.head()->isChecked();
    s.m_centre_image = w.centre_image()->isChecked();
    s.m_row_col = w.row_col()->currentText();
    s.m_render = w.render()->currentText();
    s.m_desc = w.desc()->text();
    s.m_desc_margin = number(w.desc_margin());
    s.m_desc_loc = w.desc_loc()->currentText();
    s.m_font_name = w.font_name()->currentText();
    s.m_font_type = w.font_type()->currentText();
    s.m_font_size = number(w.font_size());
    s.m_border_color = w.border_color()->text();
    s.m_border_margin = number(w.border_margin());
    s.m_border_stroke = number(w.border_stroke());
    s.m_shadow = w.shadow()->isChecked();
}

void take_marks_and_defaults(const image_pdf& w, album_job_snapshot& s) {
    s.m_separate_substrate = w.separate_substrate()->isChecked();
    s.m_separate_lamination = w.separate_lamination()->isChecked();
    // This comes from the window's data, not from a control; job_settings_of takes its own
    // opa_mark from the same field.
    s.m_opa_cnc = w.data.opa_mark;
    s.m_opa_dia = number(w.opa_dia());
    s.m_s_margin = number(w.s_margin());
    s.m_t_margin = number(w.t_margin());
    s.m_w_margin = number(w.w_margin());
    s.m_left_right = w.left_right()->currentText();
    s.m_top_bottom = w.top_bottom()->currentText();
    s.m_ex_pages = w.ex_pages()->pages(w.data.pages.total_pages);
    s.m_co_name = w.co_name()->text();
    s.m_dp_textf = w.dp_textf()->text();
    s.m_dp_textb = w.dp_textb()->text();
    s.m_dp_sizef = number(w.dp_sizef());
    s.m_dp_sizeb = number(w.dp_sizeb());
    s.m_bc_w = number(w.bc_w());
    s.m_bc_h = number(w.bc_h());
    s.m_bc_s = number(w.bc_s());
}

// One entry per input file: the list and Module1::files stay in step.
void take_image_rows(const image_pdf& w, album_job_snapshot& s) {
    const QTableWidget* list = w.file_list();
    // The loop is bounded by the files, not by the table's rows, so that entry n of each list
    // describes file n. Every pass appends to all six lists; leaving one out for some row would
    // shift the later entries of that list onto the wrong images.
    for (int row = 0; row < Module1::files.size(); ++row) {
        s.m_width << Module1::val(cell_text(list, row, width_column));
        s.m_height << Module1::val(cell_text(list, row, height_column));
        s.m_res << whole_value(cell_text(list, row, res_column));
        s.m_parts << whole_value(cell_text(list, row, split_column));
        s.m_pages << cell_text(list, row, pages_column);
        s.m_default << cell_text(list, row, mark_column);
    }
}

void take_page_rows(const image_pdf& w, album_job_snapshot& s) {
    // The position in this array ties a table column to its list: column 4 fills m_v4, which
    // drawn_rows reads as the page's fill. If page_info_columns grew beyond the nine entries, the
    // remaining pointers would be null and the loop would write through them.
    QStringList* columns[page_info_columns] = {&s.m_v0, &s.m_v1, &s.m_v2, &s.m_v3, &s.m_v4,
                                              &s.m_v5, &s.m_v6, &s.m_v7, &s.m_v8};
    for (int column = 0; column < page_info_columns; ++column) *columns[column] = column_texts(w.var_list(), column);
}

}  // namespace

album_job_snapshot snapshot_of(const image_pdf& window) {
    // The image rows are appended, so they need a fresh snapshot; filling a used one would double
    // its lists. The five steps set separate fields and do not depend on each other's order.
    album_job_snapshot snapshot;
    take_generate_tab(window, snapshot);
    take_settings_tab(window, snapshot);
    take_marks_and_defaults(window, snapshot);
    take_image_rows(window, snapshot);
    take_page_rows(window, snapshot);
    return snapshot;
}

album_group_input group_input_of(const image_pdf& window) {
    // The three page lists come from the same table, so entry n of each belongs to the same page
    // row. Designated initializers must keep the order in which the struct declares its members.
    return {.separate_substrate = window.separate_substrate()->isChecked(),
            .separate_lamination = window.separate_lamination()->isChecked(),
            .substrate_rows = window.substrate_list()->rowCount(),
            .lamination_rows = window.lamination_list()->rowCount(),
            .paper = window.data.paper,
            .lamination = window.data.lamination,
            .page_texts = column_texts(window.var_list(), page_number_column),
            .page_substrates = column_texts(window.var_list(), substrate_column),
            .page_laminations = column_texts(window.var_list(), lamination_column)};
}

namespace {

QStringList native_paths(const QList<QFileInfo>& files) {
    QStringList paths;
    // Order and number of the files are kept, since the paths are looked up by list row later. The
    // path is taken as the QFileInfo holds it and is not made absolute.
    for (const QFileInfo& file : files) paths << QDir::toNativeSeparators(file.filePath());
    return paths;
}

}  // namespace

album_job_settings job_settings_of(const image_pdf& window) {
    const image_pdf_data& data = window.data;
    album_job_settings settings;
    settings.snapshot = snapshot_of(window);
    settings.pages = data.pages;
    settings.files = native_paths(Module1::files);
    // Only the page selection of the output groups is kept; it is computed from the window again,
    // not from the snapshot above.
    settings.psel = album_output_groups(group_input_of(window)).psel;
    settings.paper = data.paper;
    settings.lamination = data.lamination;
    // Only the album-name dialog joins three fields; an image's name may hold a "~" of its own.
    const QStringList name = window.combine_jpegs()->isChecked() ? Module1::user_input.split('~')
                                                                  : QStringList{Module1::user_input};
    // With "Combine" checked, "Album~12~Client" gives zaduv "Album", order "12" and customer
    // "Client", and anything after a third "~" is dropped. Unchecked, the whole text goes into
    // zaduv. value() gives an empty string for a missing field, so order and customer are then
    // empty.
    settings.zaduv = name.value(0);
    settings.order = name.value(1);
    settings.customer = name.value(2);
    settings.unit = Module1::pref_unit;
    settings.output_folder = data.m_output_folder_name;
    settings.print_folder = data.m_print_folder_name;
    settings.default_folder = data.default_folder;
    settings.opa_mark = data.opa_mark;
    settings.lr = data.lr;
    settings.tb = data.tb;
    settings.colour_names = window.fill_color_picker()->cname;
    settings.colour_values = window.fill_color_picker()->cvalue;
    settings.printed_pages = window.printed_pages_for_job();
    settings.default_font = Module1::default_font;
    return settings;
}

namespace {

// The rows whose pictures the job draws, each with the fills of the pages it gives, as the
// sheet writers read them from the job, and whether the list still shows the row's warning
// that it is out of proportion.
QVector<drawn_picture_row> drawn_rows(const album_job_settings& job, const QTableWidget* list) {
    const album_job_snapshot& s = job.snapshot;
    const album_page_model& pages = job.pages;
    QVector<QStringList> page_fills(job.files.size());
    // Page numbers start at 1 and index pgi directly. The second bound ends the loop early when
    // pgi holds fewer entries than the page total calls for.
    for (qint64 page = 1; page <= pages.total_pages && page < pages.pgi.size(); ++page) {
        const qint64 img = pages.pgi[page];
        // A page whose image number points to no file adds no fill, and this test also keeps
        // page_fills from being indexed out of range.
        if (img < 0 || img >= job.files.size()) continue;
        // Page rows count from 0, so page 3 takes its fill from entry 2 of m_v4; a row that is
        // missing gives an empty text. An image split over two pages collects two fills, in page
        // order.
        page_fills[img] << page_fill_value(s.m_v4.value(page - 1), job.colour_names, job.colour_values);
    }
    QVector<drawn_picture_row> drawn;
    for (int img = 0; img < job.files.size(); ++img) {
        // An image that gives no page is left out before its file is opened, so only pictures that
        // pages refer to are measured.
        if (job.files[img].isEmpty() || page_fills[img].isEmpty()) continue;
        const QFileInfo file(job.files[img]);
        const std::optional<jpeg_picture> picture = measure_upright(file);
        // A picture that could not be measured is still listed, with an invalid QSize in place of
        // its pixels. Parts fall back to 1 when the row has no entry. The row number is stored
        // because skipped images make the position in this result differ from the list row.
        drawn << drawn_picture_row{.row = img,
                                   .name = file.fileName(),
                                   .width = s.m_width.value(img),
                                   .height = s.m_height.value(img),
                                   .res = s.m_res.value(img),
                                   .pixels = picture ? picture->pixels : QSize(),
                                   .parts = static_cast<int>(s.m_parts.value(img, 1)),
                                   .page_fills = page_fills[img],
                                   .warned = warned_out_of_proportion(list, img)};
    }
    return drawn;
}

// The album page the job prints on: one side given alone is completed from the first row, as
// the sheet writers complete it.
drawn_album_page drawn_page(const album_job_settings& job) {
    const album_job_snapshot& s = job.snapshot;
    const bool vertical = is_vertical_job(s.m_hor_ver);
    QString width = s.m_alb_wd, height = s.m_alb_ht;
    // The comparison is true when exactly one side is empty. Two empty sides stay empty, as there
    // is no album size to complete, and two given sides are left alone. The check for a first row
    // must come before front(), which may not be called on an empty list.
    if (width.isEmpty() != height.isEmpty() && !s.m_width.isEmpty())
        album_orientation_of(vertical).fill_album_size(width, height, s.m_width.front(), s.m_height.value(0),
                                                       s.m_parts.value(0, 1));
    return {.width = Module1::val(width), .height = Module1::val(height), .horizontal = !vertical, .unit = job.unit};
}

}  // namespace

QString job_refusal_of(const image_pdf& window) {
    const album_job_settings job = job_settings_of(window);
    // Settings problems are looked for first, so a job refused for one of them does not wait for
    // its picture files to be opened and measured.
    if (const std::optional<QString> problem = album_job_refusal(job)) return *problem;
    const bool check_sizes = job.snapshot.m_check_size;
    // The pictures are read only for the check "Check Sizes" asks for.
    const QVector<drawn_picture_row> rows =
        check_sizes ? drawn_rows(job, window.file_list()) : QVector<drawn_picture_row>();
    // This runs with the check switched off too, then with no rows and the flag false, so its
    // result is the function's answer in both cases.
    return picture_drawing_refusal(rows, drawn_page(job), check_sizes);
}

#include "zaduv/window/album_job_from_window.h"

#include <QDir>
#include <algorithm>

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

double number(const QLineEdit* field) { return Module1::val(field->text()); }
qint64 whole(const QLineEdit* field) { return whole_value(field->text()); }

void take_generate_tab(const image_pdf& w, album_job_snapshot& s) {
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
    s.m_select_pages_actual = w.select_pages()->text();
    s.m_select_pages = w.select_pages()->pages(w.data.pages.total_pages);
}

void take_settings_tab(const image_pdf& w, album_job_snapshot& s) {
    s.m_max_quality = whole(w.max_quality());
    s.m_max_res = whole(w.max_res());
    s.m_repeat_pages = w.repeat_pages()->isChecked();
    s.m_auto_fit = w.auto_fit()->isChecked();
    s.m_fit_page = whole(w.fit_page());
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
    QStringList* columns[page_info_columns] = {&s.m_v0, &s.m_v1, &s.m_v2, &s.m_v3, &s.m_v4,
                                              &s.m_v5, &s.m_v6, &s.m_v7, &s.m_v8};
    for (int column = 0; column < page_info_columns; ++column) *columns[column] = column_texts(w.var_list(), column);
}

}  // namespace

album_job_snapshot snapshot_of(const image_pdf& window) {
    album_job_snapshot snapshot;
    take_generate_tab(window, snapshot);
    take_settings_tab(window, snapshot);
    take_marks_and_defaults(window, snapshot);
    take_image_rows(window, snapshot);
    take_page_rows(window, snapshot);
    return snapshot;
}

album_group_input group_input_of(const image_pdf& window) {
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
    settings.psel = album_output_groups(group_input_of(window)).psel;
    settings.paper = data.paper;
    settings.lamination = data.lamination;
    // Only the album-name dialog joins three fields; an image's name may hold a "~" of its own.
    const QStringList name = window.combine_jpegs()->isChecked() ? Module1::user_input.split('~')
                                                                  : QStringList{Module1::user_input};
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

// The rows that draw a picture, each with the fills of the pages it gives.
QVector<drawn_picture_row> drawn_rows(const image_pdf& window) {
    const QTableWidget* list = window.file_list();
    const album_page_model& pages = window.data.pages;
    QVector<drawn_picture_row> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (cell_text(list, row, path_column).isEmpty()) continue;
        rows << drawn_picture_row{.row = row,
                                  .name = cell_text(list, row, name_column),
                                  .width = Module1::val(cell_text(list, row, width_column)),
                                  .height = Module1::val(cell_text(list, row, height_column)),
                                  .picture_width = Module1::val(cell_text(list, row, initial_width_column)),
                                  .picture_height = Module1::val(cell_text(list, row, initial_height_column)),
                                  .parts = static_cast<int>(whole_value(cell_text(list, row, split_column))),
                                  .page_fills = {}};
    }
    for (qint64 page = 1; page <= pages.total_pages && page < pages.pgi.size(); ++page) {
        const auto drawn = std::find_if(rows.begin(), rows.end(), [&](const drawn_picture_row& r) { return r.row == pages.pgi[page]; });
        if (drawn == rows.end()) continue;
        drawn->page_fills << page_fill_value(cell_text(window.var_list(), int(page - 1), fill_colour_column),
                                             window.fill_color_picker()->cname, window.fill_color_picker()->cvalue);
    }
    return rows;
}

// The album page the job prints on: one side given alone is completed from the first row, as
// the job completes it.
drawn_album_page drawn_page(const image_pdf& window) {
    QString width = window.alb_wd()->text(), height = window.alb_ht()->text();
    const QTableWidget* list = window.file_list();
    if (width.isEmpty() != height.isEmpty() && list->rowCount() > 0)
        album_orientation_of(!window.horizontal_album())
            .fill_album_size(width, height, Module1::val(cell_text(list, 0, width_column)),
                             Module1::val(cell_text(list, 0, height_column)), whole_value(cell_text(list, 0, split_column)));
    return {.width = Module1::val(width),
            .height = Module1::val(height),
            .horizontal = window.horizontal_album(),
            .unit = Module1::pref_unit};
}

}  // namespace

QString job_refusal_of(const image_pdf& window) {
    if (const std::optional<QString> problem = album_job_refusal(job_settings_of(window))) return *problem;
    return picture_drawing_refusal(drawn_rows(window), drawn_page(window), window.data.opf);
}

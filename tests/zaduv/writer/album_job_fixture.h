#pragma once
// The album job the writer's tests and benchmark start from: one picture per album page, each
// listed width x height millimetres at res ppi, album pages of that size laid `columns` to a
// face side by side, the sheet fitted around them without margins, one combined output file.
#include <QStringList>

#include "zaduv/model/album_job_settings.h"

inline album_job_settings picture_album(const QStringList& files, double width_mm, double height_mm, int res,
                                        int columns, const QString& folder) {
    album_job_settings a;
    a.unit = "mm";
    a.zaduv = "Wedding";
    a.default_folder = folder;
    a.files = files;
    a.colour_names = {"Stretch", "Black", "White", "Gray 20", "None"};
    a.colour_values = {"Stretch", "0 0 0 1", "0 0 0 0", "0 0 0 .2", "None"};
    album_job_snapshot& s = a.snapshot;
    s.m_alb_wd = QString::number(width_mm);
    s.m_alb_ht = QString::number(height_mm);
    s.m_auto_fit = true;
    s.m_rows = "1";
    s.m_columns = QString::number(columns);
    s.m_desc_loc = "At Bottom";
    s.m_combine_jpegs = true;
    s.m_max_quality = 90;
    s.m_max_res = 300;
    s.m_render = "Rendering Intent None";
    s.m_select_pages_actual = "All";
    s.m_row_col = "Column";
    s.m_border_color = "0 0 0 1";
    a.pages.pgi = {-1};
    a.pages.pgs = {-1};
    a.pages.pgo = {""};
    QString psel;
    for (int k = 0; k < files.size(); ++k) {
        s.m_width << width_mm;
        s.m_height << height_mm;
        s.m_res << res;
        s.m_parts << 1;
        s.m_default << "";
        a.pages.pgi << k;
        a.pages.pgs << 1;
        a.pages.pgo << (k % 2 == 0 ? "o" : "e");
        s.m_v4 << "";
        s.m_v5 << "";
        psel += QString::number(k + 1) + ' ';
    }
    a.pages.total_pages = files.size();
    a.psel = {psel};
    s.m_select_pages = "," + psel.trimmed().replace(' ', ',') + ",";
    return a;
}

// What a print shop's album carries besides its pictures: cut, centre and registration marks
// (circles of 4 mm, on every sheet), borders, descriptions at top and bottom, and the first page
// shown as the default front page, with a bar code and a QR code.
inline void add_every_decoration(album_job_settings& a) {
    a.default_font = "Nimbus Sans";
    a.opa_mark = 1;
    album_job_snapshot& s = a.snapshot;
    s.m_default[0] = "Defaultf";
    s.m_hor_ver = "Hor";
    s.m_desc_loc = "At Top & Bottom";
    s.m_desc = "Page [page]^[album]^[date]^^^^Sheet [sheet] of [sheets]^^[co_name]";
    s.m_desc_margin = 10;
    s.m_co_name = "Vintrel Lab";
    s.m_font_name = "DejaVu Sans";
    s.m_font_type = "Bold";
    s.m_font_size = 9;
    s.m_dp_textf = "[bc]ALBUM-[page]^^[qr]Order*[album]^[r]Front";  // codes alone in their blocks
    s.m_dp_sizef = 12;
    s.m_bc_w = 30;
    s.m_bc_h = 10;
    s.m_bc_s = 25;
    s.m_cut_marks = true;
    s.m_centre_mark = true;
    s.m_border_stroke = 0.3;
    s.m_border_margin = 1;
    s.m_opa_cnc = 1;
    s.m_ex_pages = s.m_select_pages;
    s.m_opa_dia = 4;
    s.m_s_margin = 3;
    s.m_t_margin = 12.5;
    s.m_w_margin = 1;
}

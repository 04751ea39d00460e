#include "impose/job_description.h"

#include <algorithm>

#include "pdf/pdf_engine.h"

namespace {

// Regular upright text, the style the album decorations call "Normal".
constexpr std::uint32_t regular_style = 1280;
constexpr int unicode_code_page = 39;

}  // namespace

QString expand_job_description(const QString& text, const description_values& v) {
    QString expanded = text;
    expanded.replace(QStringLiteral("[filename]"), v.file_name);
    expanded.replace(QStringLiteral("[date]"), v.date);
    expanded.replace(QStringLiteral("[page]"), QString::number(v.side));
    expanded.replace(QStringLiteral("[pageof]"),
                     QString::number(v.side) + QStringLiteral(" of ") + QString::number(v.sides));
    expanded.replace(QStringLiteral("[stack]"), QString::number(v.file_count));
    expanded.replace(QStringLiteral("[stackpage]"), QString());
    return expanded;
}

double grid_left(const sheet_layout& layout, bool duplex, int side) {
    return duplex && side % 2 == 0 ? layout.plmb : layout.plm;
}

description_origin description_at(const sheet_layout& l, description_place place, double grid_left_pt, double size,
                                  double descent, double text_width) {
    const double right = grid_left_pt + l.ocol * l.cw + l.columns_gaps();
    const double beyond_marks = l.blo + l.bll;
    // Beside or below the marks where the sheet leaves room, else at the sheet's edge: a grid
    // that fills the sheet must not push the description off it. The descent lies on the
    // sheet's side of the baseline away from the letters.
    if (place == description_place::bottom_right)
        return {std::min(right + beyond_marks + size - descent, l.osx + descent),
                l.pbm + beyond_marks + size - descent, true};
    return {std::max(right - beyond_marks - text_width, 0.0),
            std::max(l.pbm - beyond_marks - size + descent, -descent), false};
}

void write_job_description(pdf_engine& e, const sheet_layout& layout, const impose_settings& s,
                           const description_values& v) {
    if (s.job_desc.isEmpty()) return;
    const auto text = expand_job_description(s.job_desc, v).toStdString();
    // A size of 0 or a font the engine cannot find leaves the side without a description, rather
    // than writing it in whatever font an earlier side left active.
    if (!e.set_font(s.font_name.toStdString(), regular_style, s.job_desc_size, true, unicode_code_page)) return;
    e.save_graphic_state();
    const auto origin = description_at(layout, s.job_location, grid_left(layout, s.duplex, v.side), s.job_desc_size,
                                       e.get_descent(), e.get_text_width(text));
    e.translate_coords(origin.x, origin.y);
    if (origin.turned) e.rotate_coords(90, 0, 0);
    e.set_fill_color({0, 0, 0, 1});
    e.write_text(0, 0, text);
    e.restore_graphic_state();
}

#include "zaduv/model/fit_pages.h"

#include <algorithm>

#include "shared/module1.h"
#include "zaduv/model/description_room.h"

namespace {

// A count never needs to go past this: it only bounds a page step that is 0 or less.
constexpr int max_pages_per_side = 10000;
constexpr double scale_step = 0.01;

// Pages of `page` length with `gap` between them and `extra` beside each, that stay short of
// `usable`; at least 1.
int pages_within(double usable, double page, double gap, double extra) {
    for (int c = 1; c < max_pages_per_side; ++c)
        if (c * page + (c - 1) * gap + c * extra >= usable) return std::max(c - 1, 1);
    return max_pages_per_side;
}

// An empty album side comes from the first row: its cell divided by its Split on the side that
// the Split runs along, else the cell as it stands.
std::optional<QString> album_side(const QString& typed, const QList<fit_row>& rows, QString fit_row::*cell,
                                  bool split_side) {
    if (!typed.isEmpty()) return typed;
    if (rows.isEmpty()) return std::nullopt;
    const fit_row& first = rows.first();
    if (!split_side) return first.*cell;
    if (!(first.split > 0)) return std::nullopt;
    return Module1::two_decimal_text(Module1::val(first.*cell) / first.split);
}

std::optional<QString> scaled_if_set(double length, double scale) {
    if (length == 0) return std::nullopt;
    return Module1::two_decimal_text(length * scale);
}

}  // namespace

std::optional<fit_result> fit_in_pages(const fit_request& r) {
    const std::optional<QString> width_text = album_side(r.album_width, r.rows, &fit_row::width, r.horizontal);
    const std::optional<QString> height_text = album_side(r.album_height, r.rows, &fit_row::height, !r.horizontal);
    if (!width_text || !height_text) return std::nullopt;
    const double album_width = Module1::val(*width_text);
    const double album_height = Module1::val(*height_text);

    const description_room room = description_room_for(r.desc_loc, r.desc_margin, r.bind_margin);
    const double page_width = album_width + (r.horizontal ? room.binding : 0);
    const double page_height = album_height + (r.horizontal ? 0 : room.binding);
    const double description = room.below + room.above;
    const int sides = r.duplex && !r.one_side ? 2 : 1;
    const double sheets = Module1::val(r.sheets);
    const double target = r.total_pages / (sheets * sides);
    const double usable_width = r.sheet_width - r.inch;
    const double usable_height = r.sheet_height - r.inch;

    fit_result result;
    // The counts are tested at the top of the next pass, so the scale applied is one step below
    // the one at which they were found.
    while (!(result.columns * result.rows >= target)) {
        result.columns = pages_within(usable_width, page_width * result.scale, r.gutter_x, r.horizontal ? 0 : description);
        result.rows = pages_within(usable_height, page_height * result.scale, r.gutter_y, r.horizontal ? description : 0);
        result.scale -= scale_step;
        if (result.scale <= scale_step) break;
    }
    if (result.rows <= result.columns) {
        if ((result.rows - 1) * result.columns > target) --result.rows;
    } else if ((result.columns - 1) * result.rows > target) {
        --result.columns;
    }
    result.album_width = Module1::two_decimal_text(album_width * result.scale);
    result.album_height = Module1::two_decimal_text(album_height * result.scale);
    result.bind_margin = scaled_if_set(r.bind_margin, result.scale);
    result.extend_image = scaled_if_set(r.extend_image, result.scale);
    return result;
}

fit_row row_size(const QString& album_width, const QString& album_height, double split, bool horizontal) {
    if (horizontal) return {Module1::two_decimal_text(split * Module1::val(album_width)), album_height, split};
    return {album_width, Module1::two_decimal_text(split * Module1::val(album_height)), split};
}

QString sheets_caption(const QString& sheets) { return sheets == "1" ? QStringLiteral("Page") : QStringLiteral("Pages"); }

/*
 * Turns album settings into a block of text lines and back, driven by one ordered table of keys.
 * template_block pairs values with keys purely by position, while template_lines picks one name's
 * lines out of a block and template_key_named finds the table entry that tells how a value is
 * applied. The builder neither escapes nor checks what it is given, so template_name_refusal and
 * keys_with_line_ends have to be consulted before a block is built.
 */
#include "zaduv/model/album_template.h"

#include "shared/module1.h"

namespace {

using enum template_form;
using apply = template_apply;

const QChar line_break(13);

// Later keys may undo what the change handling of earlier ones did (a checked "Centre Page"
// empties the gutters that follow it), so the order is part of what a template gives.
const template_key keys[] = {
    {"output", number, "output", apply::output_choice},
    {"output_folder_name", text, "output_folder_name", apply::output_folder},
    {"print_folder_name", text, "print_folder_name", apply::print_folder},
    {"sh_wd", measurement, "sh_wd", apply::convert},
    {"sh_ht", measurement, "sh_ht", apply::convert},
    {"alb_wd", measurement, "alb_wd", apply::convert},
    {"alb_ht", measurement, "alb_ht", apply::convert},
    {"check_size", flag, "check_size", apply::flag},
    {"trans", flag, "trans", apply::flag},
    {"blanks", row_index, "blanks", apply::row_index},
    {"min_res", text, "min_res", apply::as_stored},
    {"quality", text, "max_res", apply::as_stored, "200"},
    {"jpeg_quality", text, "max_quality", apply::jpeg_quality},
    {"render", row_index, "render", apply::row_index},
    {"even_start", flag, "even_start", apply::flag},
    {"fill_color_picker", row_index, "fill_color_picker", apply::row_index},
    {"split_jpeg", flag, "split_jpeg", apply::flag},
    {"hor_ver", row_index, "hor_ver", apply::row_index},
    {"save_split", flag, "save_split", apply::flag},
    {"combine_jpegs", flag, "combine_jpegs", apply::flag},
    {"desc", text, "desc", apply::as_stored},
    {"font_name", row_text, "font_name", apply::font_name_row},
    {"font_type", row_text, "font_type", apply::font_row},
    {"font_size", text, "font_size", apply::as_stored},
    {"desc_margin", measurement, "desc_margin", apply::convert},
    {"bind_margin", measurement, "bind_margin", apply::convert},
    {"extend_image", measurement, "extend_image", apply::convert},
    {"left_margin", measurement, "left_margin", apply::convert},
    {"top_margin", measurement, "top_margin", apply::convert},
    {"centre_image", flag, "centre_image", apply::flag},
    {"desc_loc", row_index, "desc_loc", apply::row_index},
    {"sheet_outline", flag, "sheet_outline", apply::flag},
    {"head", flag, "head", apply::flag},
    {"row_col", row_index, "row_col", apply::row_index},
    {"centre_page", flag, "centre_page", apply::flag},
    {"cut_stack", flag, "cut_stack", apply::flag},
    {"duplex", flag, "duplex", apply::flag},
    {"one_side", flag, "one_side", apply::flag},
    {"gutter_x", measurement, "gutter_x", apply::convert},
    {"gutter_y", measurement, "gutter_y", apply::convert},
    {"rows", text, "rows", apply::as_stored},
    {"columns", text, "columns", apply::as_stored},
    {"fit_page", text, "fit_page", apply::fit_sheets},
    {"repeat_pages", flag, "repeat_pages", apply::flag},
    {"cut_marks", flag, "cut_marks", apply::flag},
    {"centre_mark", flag, "centre_mark", apply::flag},
    {"border_color", text, "border_color", apply::as_stored},
    // Written without a unit word: the number is taken in whatever unit the user has then.
    {"border_margin", text, "border_margin", apply::convert},
    {"border_stroke", text, "border_stroke", apply::convert},
    {"shadow", flag, "shadow", apply::flag},
    {"empty", flag, "empty", apply::flag},
    {"top_down", flag, "top_down", apply::flag},
    {"running", flag, "running", apply::flag},
    {"separate_substrate", flag, "separate_substrate", apply::flag},
    {"separate_lamination", flag, "separate_lamination", apply::flag},
    {"default_file_front", path, "default_file_front", apply::default_page},
    {"default_file_back", path, "default_file_back", apply::default_page},
    {"dp_textf", text, "dp_textf", apply::as_stored},
    {"dp_sizef", text, "dp_sizef", apply::as_stored},
    {"dp_textb", text, "dp_textb", apply::as_stored},
    {"dp_sizeb", text, "dp_sizeb", apply::as_stored},
    {"bc_w", measurement, "bc_w", apply::convert},
    {"bc_h", measurement, "bc_h", apply::convert},
    {"bc_s", measurement, "bc_s", apply::convert},
};

// Values are matched to keys by index, so a key inserted in the middle shifts the value position
// of every later one. Changing the number of keys stops the build here until this count is changed
// too.
static_assert(std::size(keys) == 64);

// Either character counts, not just the carriage return that template_block joins its lines with.
bool holds_line_end(const QString& text) { return text.contains('\r') || text.contains('\n'); }

}  // namespace

// A view of the static table, not a copy; it stays valid while the program runs.
std::span<const template_key> template_keys() { return keys; }

// The pointer leads into the static table, so the caller must not delete it. The header line's
// "type_format" is not in the table and gives nullptr, which a caller walking template_lines has
// to expect.
const template_key* template_key_named(const QString& key) {
    for (const template_key& entry : keys)
        if (key.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}

QString template_block(const QString& name, const QStringList& values) {
    QString block = name + QStringLiteral("*type_format");
    // The table sets the number of lines, not the list: value(i) gives an empty string past the
    // end of `values`, so a short list still yields a line for each key, and surplus values are
    // dropped. For the name "A" and the single value "1", the header is followed by "A*output*1"
    // and then "A*output_folder_name*".
    for (qsizetype i = 0; i < std::ssize(keys); ++i)
        block += line_break + name + '*' + QLatin1String(keys[i].key) + '*' + values.value(i);
    return block;
}

// The header line belongs to the name as well, so it comes back as the key "type_format" with an
// empty value. Keys are not checked against the table and repeated ones are all kept, in order; a
// name with no lines gives an empty list.
QList<template_line> template_lines(const QString& block, const QString& name) {
    QList<template_line> lines;
    for (const QString& line : Module1::split_line(block)) {
        if (line.section('*', 0, 0).compare(name, Qt::CaseInsensitive) != 0) continue;
        lines << template_line{line.section('*', 1, 1), line.section('*', 2)};
    }
    return lines;
}

// Only these characters are tested: an empty name gets no refusal, and whether the name is already
// in use is not looked at.
QString template_name_refusal(const QString& name) {
    if (name.contains('*') || name.contains('~') || holds_line_end(name))
        return QStringLiteral("A template name cannot hold \"*\", \"~\" or a line end.");
    return {};
}

// Gives the names of the keys, not the values, in table order: a line end in values[20] yields
// "desc". The double bound lets the list be shorter or longer than the table; values past the last
// key are ignored.
QStringList keys_with_line_ends(const QStringList& values) {
    QStringList found;
    for (qsizetype i = 0; i < values.size() && i < std::ssize(keys); ++i)
        if (holds_line_end(values[i])) found << QLatin1String(keys[i].key);
    return found;
}

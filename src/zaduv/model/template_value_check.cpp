/*
 * Decides whether a stored template value may go back into its control, and in which form. Lengths
 * are converted, numbers are held to their key's range and rewritten as typed, and other texts
 * pass unchanged.
 */
#include "zaduv/model/template_value_check.h"

#include "shared/module1.h"
#include "shared/stored_values.h"

namespace {

constexpr int most_pages_or_cells = 10000;
constexpr int highest_resolution_dpi = 10000;
constexpr int most_pop_up_rows = 10000;

bool is_key(const template_key& key, const char* name) { return QLatin1String(key.key) == QLatin1String(name); }

bool is_one_of(const template_key& key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (is_key(key, name)) return true;
    return false;
}

// Whether a non-empty value is a number the key's control takes; none for keys that hold no number.
std::optional<bool> number_usable(const template_key& key, const QString& value) {
    // The way a key is applied is tested before its name, so a pop-up row may be -1 whatever the
    // key is called.
    if (key.apply == template_apply::row_index) return is_whole_within(value, -1, most_pop_up_rows);
    if (is_one_of(key, {"rows", "columns", "fit_page"})) return is_whole_within(value, 1, most_pages_or_cells);
    if (is_key(key, "min_res")) return is_whole_within(value, 0, highest_resolution_dpi);
    if (is_key(key, "quality")) return is_whole_within(value, 1, highest_resolution_dpi);
    if (is_key(key, "jpeg_quality")) return is_whole_within(value, 1, 100);
    if (is_one_of(key, {"font_size", "dp_sizef", "dp_sizeb"})) return is_text_size(value);
    return std::nullopt;
}

}  // namespace

std::optional<QString> template_value_as_typed(const template_key& key, const QString& value) {
    // Lengths leave before the empty test, so stored_length_text also decides on an empty one.
    if (key.apply == template_apply::convert) return stored_length_text(value, Module1::pref_unit);
    if (value.isEmpty()) return value;  // each key's own empty case
    const std::optional<bool> usable = number_usable(key, value);
    if (!usable) return value;
    // No verdict passed the text through above; a false one refuses it, as for "rows" with "0".
    if (!*usable) return std::nullopt;
    return typed_number_text(value);
}

#include "zaduv/model/template_value_check.h"

#include "shared/module1.h"
#include "shared/stored_values.h"

namespace {

constexpr int most_pages_or_cells = 10000;
constexpr int highest_resolution_dpi = 10000;

bool is_key(const template_key& key, const char* name) { return QLatin1String(key.key) == QLatin1String(name); }

bool is_one_of(const template_key& key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (is_key(key, name)) return true;
    return false;
}

}  // namespace

bool template_value_usable(const template_key& key, const QString& value) {
    if (key.apply == template_apply::convert) return is_stored_length(value, Module1::pref_unit);
    if (value.isEmpty()) return true;  // each key's own empty case
    if (is_one_of(key, {"rows", "columns", "fit_page"})) return is_whole_within(value, 1, most_pages_or_cells);
    if (is_key(key, "min_res")) return is_whole_within(value, 0, highest_resolution_dpi);
    if (is_key(key, "quality")) return is_whole_within(value, 1, highest_resolution_dpi);
    if (is_key(key, "jpeg_quality")) return is_whole_within(value, 1, 100);
    if (is_one_of(key, {"font_size", "dp_sizef", "dp_sizeb"})) return is_number_within(value, 1, 1000);
    return true;
}

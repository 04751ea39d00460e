#include "zaduv/model/mark_settings.h"

#include <QStringList>
#include <algorithm>

#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/whole_value.h"
#include "zaduv/model/zaduv_defaults_file.h"

namespace {

constexpr int side_choices = 3;

const QString side = QStringLiteral("Side Margin");
const QString top_bottom = QStringLiteral("Top && Bottom Margin");

int side_index(const QString& field) {
    const int index = whole_value(field);
    return index >= 0 && index < side_choices ? index : 0;
}

// The style shows its built-in sizes, the stored string named whole.
void refuse_every_size(mark_settings& settings) {
    settings.sizes = {};
    settings.refused.fill(true);
    settings.damaged = true;
}

mark_settings damaged_settings() {
    mark_settings settings;
    refuse_every_size(settings);
    return settings;
}

// A size stored as its unit alone, or as nothing: the field would show it empty.
bool is_empty_size(const QString& size) {
    const QString typed = size.trimmed();
    return typed.isEmpty() || Module1::is_unit_name(typed);
}

}  // namespace

const mark_style_texts& mark_style_texts_of(mark_style style) {
    static const mark_style_texts none{};
    static const mark_style_texts texts[] = {
        {{"CIircle Diameter", side, top_bottom, "White Margin"}, {"4.00mm", "3.00mm", "12.50mm", "2.00mm"}},
        {{"L Mark Length", side, top_bottom, "Line Thickness"}, {"4.00mm", "3.00mm", "13.50mm", ".35mm"}},
        {{"PLUS Mark Len", side, top_bottom, "Line Thickness"}, {"4.00mm", "3.00mm", "13.50mm", ".35mm"}},
        {{"Rectangle Size", side, top_bottom, "White Margin"}, {"3.00mm", "3.00mm", "12.50mm", "2.00mm"}},
    };
    const int index = static_cast<int>(style);
    return index >= 1 && index <= 4 ? texts[index - 1] : none;
}

QString mark_settings_string(const mark_settings& settings, const QString& unit) {
    QStringList fields{QStringLiteral("1")};
    for (const QString& size : settings.sizes) fields << size + unit;
    fields << QString::number(settings.left_right) << QString::number(settings.top_bottom);
    return fields.join(',');
}

mark_settings parse_mark_settings(const QString& stored) {
    constexpr qsizetype settings_fields = 7, fields_without_sides = 5;
    const QStringList fields = stored.split(',');
    mark_settings settings;
    // More fields than a save writes (a decimal comma typed in a size) shift every field after it.
    // A line cut after its sizes (an editor or a copy that lost its end) keeps them in place.
    if (fields.size() != settings_fields && fields.size() != fields_without_sides) return damaged_settings();
    for (int i = 0; i < 4; ++i) {
        // The field converts a size with its unit as it is set, once no blank follows the unit.
        const QString size = fields[i + 1].trimmed();
        if (is_stored_length(size, Module1::pref_unit))
            settings.sizes[i] = size;
        else
            settings.refused[i] = true;
    }
    settings.sides_missing = fields.size() == fields_without_sides;
    if (!settings.sides_missing) {
        settings.left_right = side_index(fields[5]);
        settings.top_bottom = side_index(fields[6]);
    }
    // The previous version stored a damaged string back with every size empty ("1,mm,mm,mm,mm,1,2",
    // "1,,,,,1,2"): no mark is drawn of such sizes, so none of them is used; the sides stand in
    // fields of their own and are.
    if (std::all_of(fields.begin() + 1, fields.begin() + 5, is_empty_size)) refuse_every_size(settings);
    return settings;
}

std::array<bool, 4> unsavable_sizes(const mark_sizes& shown, const QString& unit) {
    std::array<bool, 4> unsavable{};
    for (int i = 0; i < 4; ++i) {
        // A "," would end the size's field in the string and shift every field after it.
        const QString stored = shown[i] + unit;
        unsavable[i] = stored.contains(',') || is_empty_size(stored) || !is_stored_length(stored.trimmed(), unit);
    }
    return unsavable;
}

QString opa_pref_text(const opa_preferences& strings) {
    QString text;
    for (const QString& line : strings) text += line + "\n";
    return text;
}

opa_preferences read_opa_pref_text(const QString& text) {
    const QStringList lines = settings_text_lines(text);
    opa_preferences strings;
    for (int i = 0; i < 4; ++i) strings[i] = lines.value(i);
    return strings;
}

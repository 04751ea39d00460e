/*
 * Turns the text lines of stored presets into values for the imposition fields. A name picks a
 * block, each line is split and kept only if it carries the selected name, and lengths are
 * converted using the unit line read before them. Sheet sets come back as a list of assignments,
 * while plate presets are written into the caller's struct. Both work all or nothing: one refused
 * length discards the whole result.
 */
#include "impose/impose_presets.h"

#include <optional>

#include "shared/module1.h"
#include "shared/stored_values.h"

namespace {

struct preset_line {
    QString name, key, value;
};

// value() gives an empty string for a missing part, so a short line yields empty fields instead of
// an out-of-range access.
preset_line split_preset_line(const QString& line) {
    const QStringList fields = line.split(QLatin1Char(':'));
    return {fields.value(0), fields.value(1), fields.value(2)};
}

bool same_text(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The lines of the block of the chosen entry, else of the first entry named `name`; none when it
// has no block.
QStringList block_lines(const QString& name, const QStringList& names, const QStringList& blocks, qsizetype entry) {
    // The two lists run in parallel, so the index found in names also picks the block. A given
    // entry counts only if it is in range and carries the name; otherwise the loop looks for the
    // first match.
    qsizetype found = entry >= 0 && entry < names.size() && same_text(names[entry], name) ? entry : -1;
    for (qsizetype i = 0; found < 0 && i < names.size(); ++i)
        if (same_text(names[i], name)) found = i;
    return found >= 0 && found < blocks.size() ? Module1::split_line(blocks[found]) : QStringList{};
}

// A stored length in the user's unit; none when its field would not take it typed, and then it is
// named in the refused list. The block's unit follows the number as it is read, so a unit written
// after the number too is passed over.
std::optional<QString> preset_length(const preset_line& line, const QString& unit, const preset_choice& choice) {
    QString typed = line.value.trimmed();
    // With no unit at all, an empty value reads as convert_units reads it.
    if (typed.isEmpty() && unit.isEmpty()) return Module1::convert_units(typed);
    // Under a unit line of "mm", "320mm" is cut to "320" before the unit is added again, so it
    // does not become "320mmmm". With no unit line the value keeps its own suffix.
    if (!unit.isEmpty() && Module1::is_unit_name(typed.right(2))) typed.chop(2);
    const std::optional<QString> length = stored_length_text(typed + unit, Module1::pref_unit);
    if (!length && choice.refused) *choice.refused << line.key + QStringLiteral(": ") + value_for_message(line.value + unit);
    return length;
}

const QStringList set_lengths = {"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset"};
const QStringList set_margins = {"left_margin", "bottom_margin"};
const QStringList plate_lengths = {"pl_wd", "pl_ht", "pl_o", "pl_g"};

std::vector<preset_assignment> custom_set() {
    return {{"sh_wd", "320.00mm"},  {"sh_ht", "475.00mm"},   {"prt_wd", "315.00mm"},
            {"prt_ht", "450.00mm"}, {"left_margin", ""},     {"bottom_margin", ""},
            {"bleed", "0.00"},      {"bleed_length", "1.00mm"}, {"bleed_offset", "1.00mm"},
            {"cut_mark_color", "Black"}};
}

// Returns the list's own spelling, so callers can compare exactly even when the stored key differs
// in case. An empty result means the key is unknown.
QString key_in(const QStringList& keys, const QString& key) {
    for (const QString& known : keys)
        if (same_text(known, key)) return known;
    return {};
}

}  // namespace

std::vector<preset_assignment> sheet_set_assignments(const QString& name, const QString& selected,
                                                     const QStringList& names, const QStringList& blocks,
                                                     const preset_choice& choice) {
    // Tested before the lists are searched, so a stored entry of this name is not used.
    if (same_text(name, QStringLiteral("Custom"))) return custom_set();
    std::vector<preset_assignment> fields;
    QString unit;
    // A refused length clears this but the loop goes on, so every bad length in the set is
    // reported, not just the first.
    bool whole = true;
    for (const QString& text : block_lines(name, names, blocks, choice.entry)) {
        const preset_line line = split_preset_line(text);
        if (!same_text(line.name, selected)) continue;
        const QString field = key_in(set_lengths + set_margins, line.key);
        if (same_text(line.key, QStringLiteral("pref_unit"))) {
            unit = line.value.trimmed();
        } else if (set_margins.contains(field) && line.value.trimmed().isEmpty()) {
            // An empty margin is a valid setting and is passed on as empty text, without going
            // through the length check.
            fields.push_back({field, QString()});
        } else if (!field.isEmpty()) {
            const std::optional<QString> length = preset_length(line, unit, choice);
            if (length) fields.push_back({field, *length});
            whole = whole && length;
        } else if (same_text(line.key, QStringLiteral("cut_mark_color"))) {
            fields.push_back({QStringLiteral("cut_mark_color"), line.value});
        }
    }
    return whole ? fields : std::vector<preset_assignment>{};
}

void load_plate_block(const QString& name, const QString& selected, const QStringList& names,
                      const QStringList& blocks, plate_values& plate, const preset_choice& choice) {
    // Working on a copy keeps the old value for any key the preset lacks, and leaves the caller's
    // plate untouched until all lengths are accepted.
    plate_values loaded = plate;
    QString unit;
    QString width_text;
    bool whole = true;
    for (const QString& text : block_lines(name, names, blocks, choice.entry)) {
        const preset_line line = split_preset_line(text);
        if (!same_text(line.name, selected)) continue;
        if (same_text(line.key, QStringLiteral("pref_unit"))) {
            unit = line.value.trimmed();
            continue;
        }
        const QString key = key_in(plate_lengths, line.key);
        if (key.isEmpty()) continue;
        const std::optional<QString> length = preset_length(line, unit, choice);
        whole = whole && length;
        if (!length) continue;
        const double value = Module1::val(*length);
        if (key == QLatin1String("pl_wd")) {
            width_text = *length;
            loaded.pl_x = value;
        } else if (key == QLatin1String("pl_ht")) {
            // The label joins the width text kept from the pl_wd line, so that line has to come
            // first: texts 650 and then 550 give "650x550".
            loaded.label = width_text + QLatin1Char('x') + *length;
            loaded.pl_y = value;
        } else if (key == QLatin1String("pl_o")) {
            loaded.pl_o = value;
        } else {
            // Only pl_g can reach this branch, since key_in lets through just the four plate keys.
            loaded.pl_g = value;
        }
    }
    if (whole) plate = loaded;
}

// The old unit is appended so the number is read in it: "10" with "mm" is converted as "10mm".
QString re_expressed(const QString& text, const QString& previous_unit) {
    return Module1::convert_units(text + previous_unit);
}

#include "zaduv/model/zaduv_defaults_file.h"

#include <QDir>
#include <algorithm>

#include "shared/module1.h"
#include "shared/stored_values.h"

namespace {

const QChar template_line_break(13);

QString item(const QString& key, const QString& value) { return key + "~" + value + "\n"; }

QString size_item(const QString& key, const QString& size, const QString& unit) { return item(key, size + unit); }

// The key is the text before the first "~"; the value runs to the line's end, so that a text
// holding "~" comes back whole. A line without "~" is its key alone, with the empty value.
struct key_line {
    QString key;
    QString value;
    bool separated = false;  // the line holds its "~"
};

key_line split_key_line(const QString& line) {
    const qsizetype tilde = line.indexOf('~');
    if (tilde < 0) return {line, {}, false};
    return {line.left(tilde), line.mid(tilde + 1), true};
}

// Names up to the first empty piece, without blanks at their ends.
QStringList list_names(const QString& value) {
    QStringList names;
    for (const QString& piece : value.split('^')) {
        if (piece.isEmpty()) break;
        names << piece.trimmed();
    }
    return names;
}

bool is_size_key(const QString& key) { return key == "bc_w" || key == "bc_h" || key == "bc_s"; }
bool is_text_size_key(const QString& key) { return key == "dp_sizef" || key == "dp_sizeb" || key == "dp_text_size"; }

// The barcode and QR sizes and the default pages' text sizes, as their fields take them typed;
// none when the field would not take the value.
std::optional<QString> usable_value(const QString& key, const QString& value) {
    if (is_size_key(key)) return stored_length_text(value, Module1::pref_unit);
    if (is_text_size_key(key)) return is_text_size(value) ? std::optional(typed_number_text(value)) : std::nullopt;
    return value;
}

// Consecutive template lines of one name (letter case ignored) form one template.
class template_grouping {
public:
    explicit template_grouping(defaults_read& read) : read_(read) {}

    void add(const QString& line) {
        const QString name = line.section('*', 0, 0);
        if (collecting_ && name.compare(read_.template_names.back(), Qt::CaseInsensitive) == 0) {
            block_ += template_line_break + line;
            return;
        }
        finish();
        read_.template_names << name;
        block_ = line;
        collecting_ = true;
    }

    void finish() {
        if (collecting_) read_.template_blocks << block_;
        collecting_ = false;
    }

private:
    defaults_read& read_;
    QString block_;
    bool collecting_ = false;
};

// A line read past (a logo line, an empty default-page line) is a line of the form that sets
// nothing.
enum class key_line_use { value_set, read_past, refused, template_line };

// The values of the older keys "dp_text" and "dp_text_size", which stand for the front default
// page's text and size where the file holds no line of the current key: a file written by this
// version and extended by an older one (or by hand) holds both, and the current key is the one
// the next save writes.
struct older_keys {
    std::optional<QString> dp_text;
    std::optional<QString> dp_text_size;

    void apply_to(defaults_read& read) const {
        if (!read.dp_textf) read.dp_textf = dp_text;
        if (!read.dp_sizef) read.dp_sizef = dp_text_size;
    }
};

// Applies a key line; a key that is none of the form's makes the line a template line.
key_line_use apply_key_line(const key_line& line, defaults_form form, defaults_read& read, older_keys& older) {
    const QString key = line.key.toLower();
    const bool settings = form == defaults_form::settings_file;
    const std::optional<QString> usable = usable_value(key, line.value);
    if (!usable) return key_line_use::refused;
    const QString& value = *usable;
    bool sets_a_value = true;
    if (key == "co_name") read.co_name = value;
    else if (key == "dp_textf") read.dp_textf = value;
    else if (key == "dp_text") older.dp_text = value;
    else if (key == "dp_sizef") read.dp_sizef = value;
    else if (key == "dp_text_size") older.dp_text_size = value;
    else if (key == "dp_textb") read.dp_textb = value;
    else if (key == "dp_sizeb") read.dp_sizeb = value;
    else if (key == "bc_w") read.bc_w = value;
    else if (key == "bc_h") read.bc_h = value;
    else if (key == "bc_s") read.bc_s = value;
    else if (key == "substrate") read.substrate = list_names(value);
    else if (key == "lamination") read.lamination = list_names(value);
    else if (key == "desc") read.desc = value;
    else if (settings && key == "default_file_front" && !value.isEmpty()) read.default_file_front = value;
    else if (settings && key == "default_file_back" && !value.isEmpty()) read.default_file_back = value;
    // Lines of older or other files, and default-page lines that name no file, are read past.
    else if (key == "logo_file" || key == "default_file" || key == "default_file_front" || key == "default_file_back")
        sets_a_value = false;
    else
        return key_line_use::template_line;
    read.known_key_seen = true;
    return sets_a_value ? key_line_use::value_set : key_line_use::read_past;
}

// A template line is "Name*key*value" (or the header "Name*type_format"; older files wrote ":");
// a line with none of "*", ":" and "~" has lost its separator, and a blank line holds nothing.
bool is_template_line(const QString& line) { return line.contains('*') || line.contains(':') || line.contains('~'); }

// The settings file once stored templates with ":" between name, key and value.
QString template_line(const QString& line, defaults_form form) {
    if (form != defaults_form::settings_file || line.contains('*') || !line.contains(':')) return line;
    QString rewritten = line;
    return rewritten.replace(':', '*');
}

// A line end ends the item.
bool breaks_its_line(const QString& value) { return value.contains('\n') || value.contains('\r'); }

void note_value(QStringList& problems, const QString& field, const QString& value) {
    if (breaks_its_line(value)) problems << field + " holds a line end";
}

void note_names(QStringList& problems, const QString& list, const QStringList& names) {
    for (const QString& name : names)
        if (name.isEmpty() || name.contains('^') || name != name.trimmed() || breaks_its_line(name))
            problems << list + " name \"" + name + "\" is empty, holds \"^\" or a line end, or starts or ends with a blank";
}

// Blank lines hold nothing to read; a line of control characters alone is damaged, not blank.
bool holds_something(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString& line) { return holds_unreadable_text(line) || !line.trimmed().isEmpty(); });
}

}  // namespace

QStringList settings_text_lines(const QString& text) {
    QStringList lines = Module1::split_line(text);
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QString defaults_text(const zaduv_defaults& d, const QStringList& template_blocks, const QString& unit,
                      defaults_form form) {
    const bool settings = form == defaults_form::settings_file;
    QString text = item("co_name", d.co_name);
    if (settings) text += item("logo_file", {}) + item("default_file_front", d.default_file_front);
    text += item("dp_textf", d.dp_textf) + item("dp_sizef", d.dp_sizef);
    if (settings) text += item("default_file_back", d.default_file_back);
    text += item("dp_textb", d.dp_textb) + item("dp_sizeb", d.dp_sizeb);
    text += size_item("bc_w", d.bc_w, unit) + size_item("bc_h", d.bc_h, unit) + size_item("bc_s", d.bc_s, unit);
    const QString lists = item("substrate", d.substrate.join('^')) + item("lamination", d.lamination.join('^'));
    text += settings ? item("Desc", d.desc) + lists : lists + item("Desc", d.desc);
    for (const QString& block : template_blocks) text += block + "\n";
    return text;
}

QStringList unstorable_values(const zaduv_defaults& d) {
    QStringList problems;
    const std::pair<const char*, const QString*> fields[] = {
        {"Company name", &d.co_name},    {"Front page file", &d.default_file_front},
        {"Front page text", &d.dp_textf}, {"Front text size", &d.dp_sizef},
        {"Back page file", &d.default_file_back}, {"Back page text", &d.dp_textb},
        {"Back text size", &d.dp_sizeb},  {"Barcode width", &d.bc_w},
        {"Barcode height", &d.bc_h},      {"QR code size", &d.bc_s},
        {"Description", &d.desc},
    };
    for (const auto& [field, value] : fields) note_value(problems, field, *value);
    note_names(problems, "Substrate", d.substrate);
    note_names(problems, "Lamination", d.lamination);
    return problems;
}

QString unstorable_message(const zaduv_defaults& defaults, const QString& not_done) {
    const QStringList unstorable = unstorable_values(defaults);
    if (unstorable.isEmpty()) return {};
    return QStringLiteral("The album defaults were not %1. These values cannot be stored:\n").arg(not_done) +
           unstorable.join(QLatin1Char('\n'));
}

defaults_read read_defaults_text(const QString& text, defaults_form form) {
    defaults_read read;
    older_keys older;
    template_grouping templates(read);
    const QStringList lines = settings_text_lines(text);
    bool value_read = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        // A damaged line is neither a value nor a template of its own, and ends no template.
        if (holds_unreadable_text(lines[i])) {
            read.skipped_lines << number;
            read.company_lines << lines[i];
            continue;
        }
        const key_line split = split_key_line(lines[i]);
        const key_line_use use = apply_key_line(split, form, read, older);
        // A key that lost its "~" sets the empty value, which is no value the file gave.
        if (use == key_line_use::value_set) value_read = value_read || split.separated;
        if (use != key_line_use::template_line) read.company_lines << lines[i];
        if (use == key_line_use::value_set || use == key_line_use::read_past) continue;
        if (use == key_line_use::refused) {
            read.refused_values << QStringLiteral("Line %1, %2: %3").arg(number).arg(split.key, value_for_message(split.value));
            continue;
        }
        const QString line = template_line(lines[i], form);
        if (is_template_line(line)) {
            templates.add(line);
            value_read = true;
            continue;
        }
        read.company_lines << lines[i];
        if (!lines[i].trimmed().isEmpty()) read.skipped_lines << number;
    }
    templates.finish();
    older.apply_to(read);
    read.no_line_readable = !value_read && holds_something(lines);
    return read;
}

QString with_template_blocks(const defaults_read& read, const QStringList& template_blocks) {
    QString written;
    for (const QString& line : read.company_lines) written += line + "\n";
    for (const QString& block : template_blocks) written += block + "\n";
    return written;
}

bool is_defaults_file(const defaults_read& read) {
    if (read.no_line_readable) return false;
    if (read.known_key_seen) return true;
    for (const QString& block : read.template_blocks)
        if (block.section(template_line_break, 0, 0).endsWith("*type_format", Qt::CaseInsensitive)) return true;
    return false;
}

QString refused_values_message(const QString& path, const QStringList& refused) {
    if (refused.isEmpty()) return {};
    return QStringLiteral("%1 holds values that their fields do not take; they were not used:\n%2")
        .arg(QDir::toNativeSeparators(path), refused.join(QLatin1Char('\n')));
}

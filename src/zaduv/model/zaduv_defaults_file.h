#pragma once
// The album window's stored defaults as text: "zaduv_format.txt" in the settings folder and the
// export file the user names. Plain functions over plain values; the window fills its controls
// from what is read and gives the field texts to the writer.
//
// Both files are lines of key "~" value; a list is its names joined by "^"; every album template
// is one item, its lines joined by a carriage return. A carriage return, a line feed or both end
// a line when reading.
#include <QString>
#include <QStringList>
#include <optional>

enum class defaults_form {
    settings_file,  // "zaduv_format.txt": with the logo and default-page lines
    export_file,    // the export: no logo or default-page lines, "Desc" after the lists
};

// The lines of a settings text: a carriage return, a line feed or both end a line; nothing
// follows the last line end.
QStringList settings_text_lines(const QString& text);

// The DEFAULTS tab's values and the description template, as their fields show them.
struct zaduv_defaults {
    QString co_name;
    QString default_file_front;  // native path; empty when none is set
    QString dp_textf;
    QString dp_sizef;
    QString default_file_back;
    QString dp_textb;
    QString dp_sizeb;
    QString bc_w;  // lengths in the user's unit, without the unit
    QString bc_h;
    QString bc_s;
    QString desc;
    QStringList substrate;
    QStringList lamination;
};

// The whole file: each item followed by "\n", the template blocks last. `unit` follows the
// barcode and QR sizes.
QString defaults_text(const zaduv_defaults& defaults, const QStringList& template_blocks, const QString& unit,
                      defaults_form form);

// The values that the form cannot give back as they are (a line end in a value, a list name
// that is empty, holds "^" or has blanks at its ends), each named for the user; empty when
// everything can be stored.
QStringList unstorable_values(const zaduv_defaults& defaults);
// The message that refuses to store the defaults and names those values, `not_done` saying what
// did not happen ("saved", "exported"); empty when everything can be stored.
QString unstorable_message(const zaduv_defaults& defaults, const QString& not_done);

// What a file sets. A field is set only when a line of its key was read, to the value of the
// last such line (for the front default page, of the last line of the current key, else of the
// older key); the sizes are converted into the user's current unit (Module1::pref_unit).
struct defaults_read {
    std::optional<QString> co_name;
    std::optional<QString> default_file_front;  // only a line with a value sets it
    std::optional<QString> dp_textf;
    std::optional<QString> dp_sizef;
    std::optional<QString> default_file_back;
    std::optional<QString> dp_textb;
    std::optional<QString> dp_sizeb;
    std::optional<QString> bc_w;
    std::optional<QString> bc_h;
    std::optional<QString> bc_s;
    std::optional<QString> desc;
    std::optional<QStringList> substrate;
    std::optional<QStringList> lamination;
    QStringList template_names;   // one per block, as written in its first line
    QStringList template_blocks;  // lines joined by a carriage return
    bool known_key_seen = false;  // a line of one of the form's keys
    // Lines counted from 1 that were skipped: a line that has lost its "~" (neither a value nor a
    // template line), or that holds control characters or bytes that were no text.
    QList<int> skipped_lines;
    // The file holds lines, but not one of them gave a value or a template: each was skipped,
    // refused, read past ("logo_file~", "default_file_front~") or a key that lost its "~". A save
    // would write the built-in values over every line of it.
    bool no_line_readable = false;
    // "Line <n>, <key>: <value>" for each size its field would not take typed ("1e308mm", "inf").
    QStringList refused_values;
    // Every line that is no template line, as it stands, in file order: what "Save" stored.
    QStringList company_lines;
};

// The message that names the refused values of `path`; empty when there are none.
QString refused_values_message(const QString& path, const QStringList& refused);

// The settings file and the export share the reading; they differ in the keys they take: both
// take the older keys "dp_text" and "dp_text_size" as the front default page's where no line of
// the current key "dp_textf" or "dp_sizef" stands, wherever that line stands; the export never
// takes the default pages, and only the settings file rewrites a template line "Name:key" with no
// "*" as "Name*key". Numbers are read as their fields take them typed (blanks around, a decimal
// comma).
defaults_read read_defaults_text(const QString& text, defaults_form form);

// The settings file, as read, with its templates replaced by `template_blocks`: every other line
// stays as it stands, in its order, and the blocks follow, so that a template saved or deleted
// leaves the company defaults as "Save" last stored them.
QString with_template_blocks(const defaults_read& read, const QStringList& template_blocks);

// True when the text looks like a file of the form: a line of a known key or a template header
// ("*type_format"), and a line that gave a value or a template. Anything else is not offered to
// the window: keys that lost their "~", or default-page lines naming no file, would empty every
// field and template.
bool is_defaults_file(const defaults_read& read);

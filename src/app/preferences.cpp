#include "app/preferences.h"

#include <QStringList>

#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/text_lines.h"

namespace {

bool is_key(const QString& key, QLatin1StringView name) { return key.compare(name, Qt::CaseInsensitive) == 0; }

// True when the field is one of the file's keys.
bool apply_field(const QString& field, preferences_read& read) {
    preferences& prefs = read.prefs;
    const QStringList parts = field.split(QLatin1Char('~'));
    const QString key = parts.value(0);
    const QString value = parts.value(1);
    if (is_key(key, QLatin1String("ignore_bookmarks"))) {
        prefs.ignore_bookmarks = Module1::true_false(value);
        return true;
    }
    if (is_key(key, QLatin1String("view_imposed"))) {
        prefs.view_imposed = Module1::true_false(value);
        return true;
    }
    if (!is_key(key, QLatin1String("pref_unit"))) return false;
    if (value.isEmpty()) return true;
    // Every length of the program is shown and stored in this unit: one it cannot convert
    // would empty them all, and the next save would store them empty.
    const QString unit = value.trimmed();
    if (Module1::is_unit_name(unit)) {
        prefs.pref_unit = unit;
        read.refused_unit.clear();
    } else {
        prefs.pref_unit = QStringLiteral("mm");
        read.refused_unit = value;
    }
    return true;
}

}  // namespace

preferences_read read_preferences(const QString& path) {
    preferences_read read;
    const settings_file_read file = read_settings_file(path);
    read.found = file.found;
    read.error = file.error;
    const QString line = Module1::split_line(file.text).value(0);
    bool key_read = false;
    for (const QString& field : line.split(QLatin1Char('|'))) key_read = apply_field(field, read) || key_read;
    // Characters that are no text and not one key: nothing of the line could be read, and the
    // save at close would write over all of it.
    if (!key_read && holds_unreadable_text(line)) {
        count_as_unread(path);
        read.error = QStringLiteral("its line holds characters that are no text.");
    }
    return read;
}

QString preferences_line(const preferences& prefs) {
    return QStringLiteral("ignore_bookmarks~") + Module1::one_zero(prefs.ignore_bookmarks) +
           QStringLiteral("|pref_unit~") + prefs.pref_unit +
           QStringLiteral("|view_imposed~") + Module1::one_zero(prefs.view_imposed);
}

QString write_preferences(const QString& path, const preferences& prefs) {
    return replace_settings_file(path, preferences_line(prefs) + QLatin1Char('\n'));
}

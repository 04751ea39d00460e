#include "app/preferences.h"

#include <QStringList>

#include "shared/module1.h"
#include "shared/text_lines.h"

namespace {

void apply_field(const QString& field, preferences_read& read) {
    preferences& prefs = read.prefs;
    const QStringList parts = field.split(QLatin1Char('~'));
    const QString key = parts.value(0);
    const QString value = parts.value(1);
    if (key.compare(QLatin1String("ignore_bookmarks"), Qt::CaseInsensitive) == 0) {
        prefs.ignore_bookmarks = Module1::true_false(value);
    } else if (key.compare(QLatin1String("view_imposed"), Qt::CaseInsensitive) == 0) {
        prefs.view_imposed = Module1::true_false(value);
    } else if (key.compare(QLatin1String("pref_unit"), Qt::CaseInsensitive) == 0 && !value.isEmpty()) {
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
    }
}

}  // namespace

preferences_read read_preferences(const QString& path) {
    preferences_read read;
    const settings_file_read file = read_settings_file(path);
    read.found = file.found;
    read.error = file.error;
    const QString line = Module1::split_line(file.text).value(0);
    for (const QString& field : line.split(QLatin1Char('|'))) apply_field(field, read);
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

#include "app/preferences.h"

#include <QStringList>

#include "shared/module1.h"
#include "shared/text_lines.h"

namespace {

void apply_field(const QString& field, preferences& prefs) {
    const QStringList parts = field.split(QLatin1Char('~'));
    const QString key = parts.value(0);
    const QString value = parts.value(1);
    if (key.compare(QLatin1String("ignore_bookmarks"), Qt::CaseInsensitive) == 0)
        prefs.ignore_bookmarks = Module1::true_false(value);
    else if (key.compare(QLatin1String("view_imposed"), Qt::CaseInsensitive) == 0)
        prefs.view_imposed = Module1::true_false(value);
    else if (key.compare(QLatin1String("pref_unit"), Qt::CaseInsensitive) == 0 && !value.isEmpty())
        prefs.pref_unit = value;
}

}  // namespace

preferences read_preferences(const QString& path) {
    preferences prefs;
    const QString line = first_lines(path, 1).value(0);
    for (const QString& field : line.split(QLatin1Char('|'))) apply_field(field, prefs);
    return prefs;
}

QString preferences_line(const preferences& prefs) {
    return QStringLiteral("ignore_bookmarks~") + Module1::one_zero(prefs.ignore_bookmarks) +
           QStringLiteral("|pref_unit~") + prefs.pref_unit +
           QStringLiteral("|view_imposed~") + Module1::one_zero(prefs.view_imposed);
}

bool write_preferences(const QString& path, const preferences& prefs) {
    return replace_text_file(path, preferences_line(prefs) + QLatin1Char('\n')).isEmpty();
}

#pragma once
// "pref.txt": one line of fields joined by "|", each a key, "~" and a value.
#include <QString>

struct preferences {
    bool ignore_bookmarks = false;
    QString pref_unit = QStringLiteral("mm");
    bool view_imposed = false;
};

// The preferences of the file's first line. Keys are compared without regard to case, unknown
// keys are ignored, a key given twice counts with its last field, and an empty unit leaves "mm".
// A file that cannot be opened reads like an empty one.
preferences read_preferences(const QString& path);

// "ignore_bookmarks~0|pref_unit~in|view_imposed~0"
QString preferences_line(const preferences& prefs);

// Rewrites the file whole with the line and one line end, through a temporary file renamed over
// it, so a failed save keeps the previous preferences. False when it could not be written.
bool write_preferences(const QString& path, const preferences& prefs);

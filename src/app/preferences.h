#pragma once
// "pref.txt": one line of fields joined by "|", each a key, "~" and a value.
#include <QString>

struct preferences {
    bool ignore_bookmarks = false;
    QString pref_unit = QStringLiteral("mm");
    bool view_imposed = false;
};

// What the file gave, and what of it could not be used.
struct preferences_read {
    preferences prefs;
    bool found = false;      // something stands at the path
    QString error;           // why the file could not be read; empty when read or missing
    QString refused_unit;    // a stored unit other than "mm", "cm" and "in": "mm" is used instead
};

// The preferences of the file's first line. Keys are compared without regard to case, unknown
// keys are ignored, a key given twice counts with its last field, and an empty unit leaves "mm".
// A unit is taken without the blanks at its ends, as written otherwise; a file that cannot be
// read reads like an empty one, and so does a line of characters that are no text without a key,
// which counts as a file whose reading failed.
preferences_read read_preferences(const QString& path);

// "ignore_bookmarks~0|pref_unit~in|view_imposed~0"
QString preferences_line(const preferences& prefs);

// Rewrites the file whole with the line and one line end, through a temporary file renamed over
// it, so a failed save keeps the previous preferences; a file that could not be read is not
// written over. Empty when written, else the reason.
QString write_preferences(const QString& path, const preferences& prefs);

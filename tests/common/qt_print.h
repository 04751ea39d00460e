#pragma once
// Lets GoogleTest show Qt texts as text in failure reports.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(texts[i], out);
    }
    *out << '}';
}

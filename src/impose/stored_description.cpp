/*
 * Stores four texts as four lines of a settings file and reads them back by position, so saving
 * and loading must keep the same order. Escaping makes each text fill exactly one line, and
 * unescaping reverses it after the file is split.
 */
#include "impose/stored_description.h"

#include <QStringList>

#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/text_lines.h"

namespace {

// One text a line: a description edited in the text-input dialog may hold line breaks.
QString escaped(QString text) {
    // Backslashes are doubled first; done later, this would also double the ones added for line
    // breaks.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

QString unescaped(const QString& line) {
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (line[i] != QLatin1Char('\\') || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const QChar next = line[++i];
        // Any other escaped character stands for itself, so a doubled backslash becomes one.
        text += next == QLatin1Char('n') ? QChar('\n') : next == QLatin1Char('r') ? QChar('\r') : next;
    }
    return text;
}

}  // namespace

std::optional<QString> save_description(const QString& path, const stored_description& d) {
    const QStringList lines = {escaped(d.job_desc), escaped(d.job_desc_size), escaped(d.plate_desc),
                               escaped(d.plate_desc_size)};
    const QString problem = replace_settings_file(path, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (problem.isEmpty()) return std::nullopt;
    return problem;
}

description_read load_description(const QString& path) {
    const settings_file_read read = read_settings_file(path);
    if (!read.found) return {};
    if (!read.error.isEmpty()) return {std::nullopt, read.error, {}};
    const QStringList lines = Module1::split_line(read.text);
    // The description is refused whole, so "Save Desc." must not write over what was not shown.
    for (qsizetype i = 0; i < 4; ++i)
        if (holds_unreadable_text(lines.value(i))) {
            count_as_unread(path);
            return {std::nullopt, QStringLiteral("line %1 holds characters that are no text.").arg(i + 1), {}};
        }
    return {stored_description{unescaped(lines.value(0)), unescaped(lines.value(1)), unescaped(lines.value(2)),
                               unescaped(lines.value(3))},
            {},
            read.damaged_lines};
}

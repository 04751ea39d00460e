#include "shared/file_name_check.h"

namespace {

bool is_control(QChar c) { return c.category() == QChar::Other_Control; }

// Control characters are shown by their code, so the message itself stays readable.
QString shown(const QString& name) {
    QString text;
    for (QChar c : name) text += is_control(c) ? QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0')) : QString(c);
    return text;
}

}  // namespace

QString file_name_problem(const QString& name, const QString& what) {
    if (name.trimmed().isEmpty()) return what + " may not be empty.";
    const QString quoted = "\"" + shown(name) + "\"";
    if (name == "." || name == "..") return what + " " + quoted + " may not be \".\" or \"..\".";
    for (QChar c : name) {
        if (c == '/' || c == '\\' || c == ':' || is_control(c))
            return what + " " + quoted + " may not contain \"/\", \"\\\", \":\" or control characters.";
    }
    return {};
}

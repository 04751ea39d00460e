#include "pdftools/read_notes.h"

#include <QStringList>
#include <algorithm>

namespace {

// A badly damaged file gives a warning per broken object: the first few tell what happened.
constexpr int shown_warnings = 5;

}  // namespace

QString repair_note(const QString& pdf_name, const std::vector<std::string>& warnings) {
    if (warnings.empty()) return {};
    QStringList lines{pdf_name + " was damaged and repaired on reading:"};
    const int count = static_cast<int>(warnings.size());
    for (int i = 0; i < std::min(count, shown_warnings); ++i) lines << QString::fromStdString(warnings[i]);
    if (count > shown_warnings) lines << "and " + QString::number(count - shown_warnings) + " more warnings";
    return lines.join('\n');
}

#include "pdftools/pdf_jpeg_names.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "shared/module1.h"

namespace {

QString pdf_name_stem(const QString& name) {
    const qsizetype at = name.indexOf(".pdf", 0, Qt::CaseInsensitive);
    return at < 0 ? name : name.left(at);
}

// The page number written over a mask of zeros as long as the page count has digits.
QString padded_page_number(int page, int page_count) {
    const QString mask = Module1::replicate("0", static_cast<int>(QString::number(page_count).size()));
    const QString digits = QString::number(page);
    return digits.size() >= mask.size() ? digits : mask.left(mask.size() - digits.size()) + digits;
}

}  // namespace

QString jpegs_folder_name(const QFileInfo& pdf) { return "JPEGS from " + pdf.completeBaseName(); }

QString jpeg_file_name(const QFileInfo& pdf, int page, int page_count) {
    return pdf_name_stem(pdf.fileName()) + "_" + padded_page_number(page, page_count) + ".jpg";
}

std::optional<int> page_of_jpeg_name(const QString& name, const QFileInfo& pdf) {
    const QString stem = pdf_name_stem(pdf.fileName()) + "_";
    if (!name.startsWith(stem) || !name.endsWith(".jpg")) return std::nullopt;
    const QStringView digits = QStringView(name).mid(stem.size(), name.size() - stem.size() - 4);
    const bool all_digits =
        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    bool number = false;
    const int page = all_digits ? digits.toInt(&number) : 0;
    if (!number) return std::nullopt;
    return page;
}

QString page_ranges(const QList<int>& pages) {
    QStringList runs;
    for (qsizetype first = 0; first < pages.size();) {
        qsizetype last = first;
        while (last + 1 < pages.size() && pages[last + 1] == pages[last] + 1) ++last;
        runs << (last == first ? QString::number(pages[first])
                               : QString::number(pages[first]) + QChar(0x2013) + QString::number(pages[last]));
        first = last + 1;
    }
    if (runs.size() < 2) return runs.join(QString());
    const QString final_run = runs.takeLast();
    return runs.join(", ") + " and " + final_run;
}

std::optional<int> parse_resolution(const QString& typed) {
    static const QRegularExpression whole_number(QStringLiteral("^\\d{1,9}$"));
    const QString text = typed.trimmed();
    if (!whole_number.match(text).hasMatch()) return std::nullopt;
    const int dpi = text.toInt();
    if (dpi < 1 || dpi > max_resolution_dpi) return std::nullopt;
    return dpi;
}

std::optional<int> pixel_format_for(const QString& cspace) {
    if (cspace == "RGB") return 2;
    if (cspace == "CMYK") return 9;
    if (cspace == "GRAY") return 1;
    return std::nullopt;
}

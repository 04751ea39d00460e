/*
 * Turns typed page selections into page-list text and reads that text back into page numbers. The
 * whole text is matched against the keywords before it is split, so "Right,Left" is not taken for
 * two entries. The list starts with one comma and each addition ends with one, which frames every
 * entry for the search in selected_pages.
 */
#include "shared/page_selection.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "shared/module1.h"

namespace {

void append_pages(QString& list, qint64 first, qint64 last, qint64 step) {
    // A last page below the first adds nothing: "5-3" leaves the list as it was.
    for (qint64 page = first; page <= std::min(last, max_listed_page); page += step) {
        list += QString::number(page) + ',';
    }
}

// A range end: its leading number cut toward zero. Clamping just past the bound keeps huge
// ends (beyond 64 bits even) finite while a first page above the bound still lists nothing.
qint64 range_end(const QString& part) {
    const double value = std::trunc(Module1::val(part));
    // For "200000-300000" both ends become 100001, one past the last page append_pages lists.
    return static_cast<qint64>(std::clamp(value, 0.0, static_cast<double>(max_listed_page + 1)));
}

void append_entry(QString& list, const QString& entry) {
    if (!entry.contains('-')) {
        list += entry + ',';
        return;
    }
    // A dash guarantees at least two parts; further ones are ignored, so "2-4-9" lists 2, 3 and 4.
    const QStringList ends = entry.split('-');
    append_pages(list, range_end(ends[0]), range_end(ends[1]), 1);
}

bool is_keyword(const QString& text, const char* keyword) {
    return text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool means_every_page(const QString& text) {
    return text.isEmpty() || is_keyword(text, "All") || is_keyword(text, "Others") ||
           is_keyword(text, "Right,Left") || is_keyword(text, "Bottom,Top");
}

}  // namespace

QString expand_page_selection(const QString& selection, qint64 page_count) {
    const QString text = QString(selection).remove(' ');
    QString list = ",";
    if (is_keyword(text, "Odd")) {
        append_pages(list, 1, page_count, 2);
    } else if (is_keyword(text, "Even")) {
        append_pages(list, 2, page_count, 2);
    } else if (means_every_page(text)) {
        append_pages(list, 1, page_count, 1);
    } else {
        for (const QString& entry : text.split(',')) append_entry(list, entry);
    }
    return list;
}

QString expand_album_page_selection(const QString& selection, qint64 page_count) {
    // Tested here because expand_page_selection takes an empty text for every page.
    if (QString(selection).remove(' ').isEmpty()) return {};
    return expand_page_selection(QString(selection).replace(':', '-'), page_count);
}

std::vector<int> selected_pages(const QString& expanded_selection, int page_count) {
    std::vector<int> pages;
    for (int page = 1; page <= page_count; ++page)
        if (expanded_selection.contains("," + QString::number(page) + ",")) pages.push_back(page);
    return pages;
}

/*
 * Turns page texts into the sheet faces of an output group. Pages are handled as texts throughout,
 * and group_page_list writes each number in one plain form, so that the set and hash lookups of
 * the other functions match equal pages. sheet_page_order first lengthens the caller's list to
 * whole faces or sheets, then hands face_text a rule that says which list entry goes into which
 * cell. face_pages turns such a face text back into numbers.
 */
#include "zaduv/writer/album_page_order.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

#include "shared/whole_value.h"

QStringList group_page_list(const QString& comma_list, qint64 total_pages) {
    QStringList pages;
    for (const QString& item : comma_list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 page = item.trimmed().toLongLong(&ok);
        // Writing the number anew makes " 07" and "7" the same text, which the comparisons by text
        // elsewhere rely on.
        if (ok && page >= 1 && page <= total_pages) pages << QString::number(page);
    }
    return pages;
}

QStringList selected_group_pages(const QString& selection, const QString& group_pages, qint64 total_pages) {
    // The blanks become commas so that both lists pass through the same filter and compare equal.
    const QStringList in_group = group_page_list(QString(group_pages).replace(QLatin1Char(' '), QLatin1Char(',')), total_pages);
    const QSet<QString> group(in_group.begin(), in_group.end());
    QStringList pages;
    for (const QString& page : group_page_list(selection, total_pages))
        if (group.contains(page)) pages << page;
    return pages;
}

// Each entry of `printed` takes out the first page of its number still in `pages`; counted, so
// that an album of thousands of pages is not searched once per printed page.
void leave_out_printed(QStringList& pages, const QStringList& printed) {
    QHash<QString, int> to_leave_out;
    for (const QString& page : printed) ++to_leave_out[page];
    QStringList kept;
    // With 3, 3, 5 in the list and 3 printed once, the first 3 goes and 3, 5 stay in their order.
    for (const QString& page : pages) {
        auto left = to_leave_out.find(page);
        if (left != to_leave_out.end() && left.value() > 0)
            --left.value();
        else
            kept << page;
    }
    pages = kept;
}

QString record_printed(const QStringList& pages, QStringList& printed) {
    // Two sets are kept because `known` grows during the loop. With 4 in the memory and pages 4,
    // 6, 6, the answer is "4" and the memory becomes 4, 6: the second 6 is neither recorded twice
    // nor reported.
    const QSet<QString> printed_before(printed.begin(), printed.end());
    QSet<QString> known = printed_before;
    QStringList again;
    for (const QString& page : pages) {
        if (printed_before.contains(page)) {
            if (!again.contains(page)) again << page;
        } else if (!known.contains(page)) {
            printed << page;
            known.insert(page);
        }
    }
    return again.join(QLatin1Char(','));
}

QString already_printed_question(const QString& pages) {
    return pages + QStringLiteral(" already printed. Continue with the Job ?");
}

bool double_sided_order(bool duplex, bool one_side, const QString& group_name) {
    return duplex && !one_side && group_name.compare(QLatin1String("Transparent"), Qt::CaseInsensitive) != 0;
}

namespace {

// Fills the list up to whole sheets: blanks, or pages repeated from the list as it was.
void fill_up(QStringList& pages, int per_face, int faces_per_sheet, const sheet_order_options& o) {
    const QStringList given = pages;
    const qsizetype n = given.size();
    // Pages 1, 2 on four cells become 1, 1, 1, 1, 2, 2, 2, 2 when each page is repeated, otherwise
    // 1, 2, 1, 2, exactly one face. The modulo needs a list that is not empty, which
    // sheet_page_order has checked.
    if (o.repeat_pages && faces_per_sheet == 1) {
        pages.clear();
        if (o.repeat_each_page) {
            for (const QString& page : given) pages << QStringList(per_face, page);
        } else {
            for (int k = 0; k < per_face; ++k) pages << given[k % n];
        }
        return;
    }
    // Five pages on two-sided sheets of four cells a face need three fillers to reach eight: "0"
    // three times, or pages 1, 2, 3 when pages repeat.
    const qsizetype per_sheet = static_cast<qsizetype>(per_face) * faces_per_sheet;
    if (n % per_sheet == 0) return;
    for (qsizetype k = 0; k < per_sheet - n % per_sheet; ++k)
        pages << (o.repeat_pages ? given[k % n] : QStringLiteral("0"));
}

// Entry indexes of a face's cells in placement order mapped to fields: a back face writes each
// row from right to left, so each page lies behind its partner on the front.
QString face_text(const QStringList& pages, const sheet_order_options& o, bool back,
                  const std::function<qsizetype(int)>& entry_of_cell) {
    std::vector<QString> fields(static_cast<size_t>(o.rows) * o.columns);
    int k = 0;
    for (int r = 1; r <= o.rows; ++r) {
        for (int c = 1; c <= o.columns; ++c, ++k) {
            // With three columns, the first cell of a back row is written into column 3 and the
            // last into column 1.
            const int column = back ? o.columns + 1 - c : c;
            fields[static_cast<size_t>((r - 1) * o.columns + column - 1)] = pages[entry_of_cell(k)];
        }
    }
    return QStringList(fields.begin(), fields.end()).join(QLatin1Char(' '));
}

}  // namespace

QStringList sheet_page_order(QStringList& pages, const sheet_order_options& o) {
    if (o.rows < 1 || o.columns < 1 || pages.isEmpty()) return {};
    const int per_face = o.rows * o.columns;
    // Only the first page is printed here, once in every cell, and the caller's list is left as it
    // was.
    if (o.repeat_pages && !o.combine) return {QStringList(per_face, pages.front()).join(QLatin1Char(' '))};
    const int faces_per_sheet = o.double_sided ? 2 : 1;
    fill_up(pages, per_face, faces_per_sheet, o);
    const qsizetype faces = pages.size() / per_face;

    QStringList order;
    // Cell k takes the entry k * faces further on, so each cut stack holds pages that follow one
    // another. Eight pages on two one-sided faces of four cells give "1 3 5 7" and "2 4 6 8".
    if (o.cut_stack) {
        for (qsizetype f = 0; f < faces; ++f) {
            const bool back = o.double_sided && f % 2 == 1;
            order << face_text(pages, o, back, [&](int k) { return f + k * faces; });
        }
        return order;
    }
    const qsizetype sheets = (faces + faces_per_sheet - 1) / faces_per_sheet;
    for (qsizetype s = 0; s < sheets; ++s) {
        // `b` is the sheet's first entry. On two-sided sheets front and back take entries in turn:
        // four pages in one row of two columns give the front "1 3" and the mirrored back "4 2",
        // so 2 lies behind 1.
        const qsizetype b = s * per_face * faces_per_sheet;
        order << face_text(pages, o, false, [&](int k) { return b + k * faces_per_sheet; });
        if (o.double_sided) order << face_text(pages, o, true, [&](int k) { return b + 1 + k * faces_per_sheet; });
    }
    return order;
}

std::vector<int> face_pages(const QString& face) {
    std::vector<int> pages;
    // The split keeps empty fields, so a number's index stays the index of its cell.
    for (const QStringView field : QStringView(face).split(QLatin1Char(' ')))
        pages.push_back(static_cast<int>(whole_value(field.toString())));
    return pages;
}

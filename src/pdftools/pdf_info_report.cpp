#include "pdftools/pdf_info_report.h"

#include <algorithm>

#include "shared/module1.h"

namespace {

constexpr QChar cr = u'\r';
constexpr QChar tab = u'\t';

// Rounded to two decimals by the unit conversion, then written with three, so the third
// decimal is always 0: 595.28 pt shows as 210.000 mm.
QString length(double points) { return QString::number(Module1::pref_units(points), 'f', 3); }

QString size(double width_pt, double height_pt) { return length(width_pt) + " x " + length(height_pt); }

QString uniform_report(const pdf_info_results& r) {
    return "Page Size : " + size(r.max_wd, r.max_ht) + " " + Module1::pref_unit + cr + cr +
           "Page Count : " + QString::number(r.page_count);
}

QString page_row(const pdf_info_results& r, qsizetype i) {
    QString row = QString::number(i + 1) + tab + tab + size(r.pg_w.at(i), r.pg_h.at(i));
    if (r.diff_rot) row += tab + QString::number(r.pg_r.at(i));
    return row + cr;
}

QString mixed_report(const pdf_info_results& r) {
    const QString& unit = Module1::pref_unit;
    QString text = "Paper Size - Min. : " + size(r.min_wd, r.min_ht) + " " + unit + "     Max. : " +
                   size(r.max_wd, r.max_ht) + " " + unit + cr;
    text += "Page Count : " + QString::number(r.page_count);
    if (r.diff_rot) text += "     Different Page Orientation";
    text += QString(cr) + cr + "Page" + tab + "Size";
    if (r.diff_rot) text += " & Orientation";
    text += cr;
    for (qsizetype i = 0; i < r.pg_w.size(); ++i) text += page_row(r, i);
    return text;
}

void widen_extremes(pdf_info_results& r, const page_measure& page) {
    r.max_wd = std::max(r.max_wd, page.width_pt);
    r.max_ht = std::max(r.max_ht, page.height_pt);
    r.min_wd = std::min(r.min_wd, page.width_pt);
    r.min_ht = std::min(r.min_ht, page.height_pt);
}

}  // namespace

pdf_info_results summarize_pages(const std::vector<page_measure>& pages) {
    pdf_info_results r;
    r.page_count = static_cast<qint64>(pages.size());
    if (pages.empty()) return r;
    const page_measure& first = pages.front();
    r.max_wd = r.min_wd = first.width_pt;
    r.max_ht = r.min_ht = first.height_pt;
    for (const page_measure& page : pages) {
        r.pg_w << page.width_pt;
        r.pg_h << page.height_pt;
        r.pg_r << page.orientation;
        r.diff_size = r.diff_size || page.width_pt != first.width_pt || page.height_pt != first.height_pt;
        r.diff_rot = r.diff_rot || page.orientation != first.orientation;
        widen_extremes(r, page);
    }
    return r;
}

bool is_mixed(const pdf_info_results& results) { return results.diff_size || results.diff_rot; }

QString pdf_info_report(const pdf_info_results& results) {
    return is_mixed(results) ? mixed_report(results) : uniform_report(results);
}

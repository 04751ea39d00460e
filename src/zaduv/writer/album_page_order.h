#pragma once
// Which album pages an output group prints and on which face and cell each goes: the page
// selection against the printed-pages memory, then the sheet page order (single- or
// double-sided, repeated pages, cut and stack).
#include <QString>
#include <QStringList>
#include <vector>

// The pages of a group in the comma form (",3,4,9,") as a list; page numbers outside
// 1..total_pages and non-numbers are dropped, since the page model has no entry for them.
QStringList group_page_list(const QString& comma_list, qint64 total_pages);

// The pages of a group saved by substrate or lamination (its page texts separated by blanks) that
// the job's selection (comma form) names, in the selection's order, a page named twice twice; as
// group_page_list, pages outside 1..total_pages are dropped.
QStringList selected_group_pages(const QString& selection, const QString& group_pages, qint64 total_pages);

// "Others": the first entry equal to each page of the memory is left out.
void leave_out_printed(QStringList& pages, const QStringList& printed);

// Records the pages in the memory (each page once) and returns the pages it held already, each
// once, joined by "," (empty when none): the printed-pages question lists them. A page chosen
// twice in `pages` is not one printed before.
QString record_printed(const QStringList& pages, QStringList& printed);

// The question asked about pages printed before.
QString already_printed_question(const QString& pages);

struct sheet_order_options {
    int rows = 1, columns = 1;
    bool double_sided = false;  // duplex, not "One Side", not the "Transparent" group
    bool repeat_pages = false;
    bool combine = true;        // one output file for the group
    bool cut_stack = false;
    // Repeating on one-sided sheets: every page fills a side of its own (1, 1, 2, 2), the
    // vertical album's order, instead of one side taking the pages in turn (1, 2, 1, 2).
    bool repeat_each_page = false;
};

// The sheet faces of a group in output order, each the page texts of its cells joined by
// blanks, row by row, "0" for a blank cell; `pages` is filled up with the filler entries
// first. Rows or columns below 1, or an empty page list, give no face.
QStringList sheet_page_order(QStringList& pages, const sheet_order_options& o);

// The blank-separated fields of a face as page numbers, in placement order, read in one pass
// (a face may hold tens of thousands of cells).
std::vector<int> face_pages(const QString& face);

// Whether the group's "Transparent" substrate or lamination, or "One Side", makes a duplex
// job's order single-sided.
bool double_sided_order(bool duplex, bool one_side, const QString& group_name);

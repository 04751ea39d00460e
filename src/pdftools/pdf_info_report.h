#pragma once
// What the PDF INFO module learns of a file's pages, and the report it shows.
#include <QList>
#include <QString>
#include <vector>

struct page_measure {
    double width_pt = 0;
    double height_pt = 0;
    int orientation = 0;  // the page's /Rotate as the engine reports it: 0, 90, 180, 270
};

struct pdf_info_results {
    // Each extreme is taken over one dimension alone, so a min or max pair need not be any
    // one page's size.
    double max_wd = 0;
    double max_ht = 0;
    double min_wd = 0;
    double min_ht = 0;
    bool diff_rot = false;   // some page's orientation differs from page 1's
    bool diff_size = false;  // some page's width or height differs from page 1's
    qint64 page_count = 0;
    QList<double> pg_w;  // points, page order
    QList<double> pg_h;
    QList<double> pg_r;
};

// Sizes are compared exactly as measured: 612 and 612.1 points are different sizes.
pdf_info_results summarize_pages(const std::vector<page_measure>& pages);

// A mixed report lists every page; a uniform one gives one size.
bool is_mixed(const pdf_info_results& results);

// The report in the user's unit (Module1::pref_unit), lines ended by a carriage return.
QString pdf_info_report(const pdf_info_results& results);

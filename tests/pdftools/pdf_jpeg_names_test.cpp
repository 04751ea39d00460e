#include <gtest/gtest.h>

#include "pdftools/pdf_jpeg_names.h"

namespace {

struct name_case {
    const char* pdf;
    int page;
    int page_count;
    const char* jpeg;
};

const name_case name_cases[] = {
    {"/w/report.pdf", 9, 9, "report_9.jpg"},           // one digit for up to 9 pages
    {"/w/report.pdf", 1, 12, "report_01.jpg"},         // two digits for 10 to 99
    {"/w/report.pdf", 120, 120, "report_120.jpg"},     // three digits for 100 to 999
    {"/w/report.pdf", 7, 120, "report_007.jpg"},
    {"/w/a.pdf.copy.pdf", 1, 3, "a_1.jpg"},            // the name ends before the first ".pdf"
    {"/w/SCAN.PDF", 2, 2, "SCAN_2.jpg"},               // ".pdf" in any letter case
    {"/w/no_extension", 1, 1, "no_extension_1.jpg"},  // no ".pdf": the whole name
};

TEST(pdf_jpeg_names, jpeg_file_names_are_padded_to_the_page_count) {
    for (const name_case& c : name_cases)
        EXPECT_EQ(jpeg_file_name(QFileInfo(c.pdf), c.page, c.page_count), c.jpeg) << c.pdf << " page " << c.page;
}

TEST(pdf_jpeg_names, folder_drops_only_the_last_extension) {
    EXPECT_EQ(jpegs_folder_name(QFileInfo("/w/report.pdf")), "JPEGS from report");
    EXPECT_EQ(jpegs_folder_name(QFileInfo("/w/a.pdf.copy.pdf")), "JPEGS from a.pdf.copy");
    EXPECT_EQ(jpegs_folder_name(QFileInfo("/w/plain")), "JPEGS from plain");
}

struct ranges_case {
    QList<int> pages;
    const char* written;
};

const ranges_case ranges_cases[] = {
    {{6}, "6"},
    {{5, 6}, "5–6"},                       // two following pages are a run too
    {{5, 22, 23, 40}, "5, 22–23 and 40"},  // the last item after "and"
    {{1, 2, 3, 5, 7, 8, 9}, "1–3, 5 and 7–9"},
    {{}, ""},
};

TEST(pdf_jpeg_names, page_ranges_join_following_pages) {
    for (const ranges_case& c : ranges_cases) EXPECT_EQ(page_ranges(c.pages), QString::fromUtf8(c.written)) << c.written;
}

struct resolution_case {
    const char* typed;
    std::optional<int> dpi;
};

const resolution_case resolution_cases[] = {
    {"200", 200},   {" 300 ", 300}, {"1", 1},         {"2400", 2400},
    {"0", {}},      {"2401", {}},   {"-200", {}},     // a negative number is no resolution
    {"", {}},       {"72.5", {}},   {"300dpi", {}},   {"99999999999", {}},
};

TEST(pdf_jpeg_names, resolution_is_a_whole_number_from_1_to_2400) {
    for (const resolution_case& c : resolution_cases) EXPECT_EQ(parse_resolution(c.typed), c.dpi) << c.typed;
}

TEST(pdf_jpeg_names, colour_space_to_engine_pixel_format) {
    EXPECT_EQ(pixel_format_for("RGB"), 2);
    EXPECT_EQ(pixel_format_for("CMYK"), 9);
    EXPECT_EQ(pixel_format_for("GRAY"), 1);
    EXPECT_EQ(pixel_format_for("Lab"), std::nullopt);
}

}  // namespace

#pragma once
// Input PDFs for the imposition tests, built with qpdf: every page filled with its own colour,
// a black bleed band outside its trim box, and a magenta square in the top-left corner of its
// trim area (as stored, before /Rotate).
#include <filesystem>
#include <vector>

#include "common/pdf_test_support.h"

namespace impose_test {

struct coloured_page {
    double w = 100, h = 150;  // the trim size as stored
    double bleed = 0;         // the crop box extends this far beyond the trim box
    int rotate = 0;
    bool crop = true;  // without it the media box alone gives the size
};

void write_coloured_pages(const std::filesystem::path& file, const std::vector<coloured_page>& pages);
std::vector<coloured_page> pages_of(int count, coloured_page page = {});

// The fill of page k (from 1); pages repeat the eight colours.
pdf_test::rgb page_colour(int page);
// The page whose colour the pixel shows, 0 for white, -1 for anything else.
int page_shown(pdf_test::rgb pixel);
bool is_black(pdf_test::rgb pixel);

}  // namespace impose_test

#include "impose_fixtures.h"


#include <cstdlib>
#include <sstream>

namespace impose_test {
namespace {

const pdf_test::rgb colours[] = {{255, 0, 0},   {0, 160, 0},   {0, 0, 255},     {255, 255, 0},
                                 {0, 255, 255}, {255, 128, 0}, {128, 128, 128}, {128, 64, 0}};
constexpr int colour_count = sizeof colours / sizeof colours[0];

std::string fill(const pdf_test::rgb& c) {
    std::ostringstream s;
    s << c.r / 255.0 << " " << c.g / 255.0 << " " << c.b / 255.0 << " rg ";
    return s.str();
}

std::string rect(double x, double y, double w, double h) {
    std::ostringstream s;
    s << x << " " << y << " " << w << " " << h << " re f\n";
    return s.str();
}

std::string content(const coloured_page& p, int number) {
    const double side = std::min(p.w, p.h) / 5;
    return "0 0 0 rg " + rect(0, 0, p.w + 2 * p.bleed, p.h + 2 * p.bleed) + fill(page_colour(number)) +
           rect(p.bleed, p.bleed, p.w, p.h) + "1 0 1 rg " + rect(p.bleed, p.bleed + p.h - side, side, side);
}

}  // namespace

void write_coloured_pages(const std::filesystem::path& file, const std::vector<coloured_page>& pages) {
    std::vector<pdf_test::fixture_page> fixture;
    int number = 0;
    for (const auto& p : pages) {
        const double w = p.w + 2 * p.bleed, h = p.h + 2 * p.bleed;
        pdf_test::fixture_page page;
        // A media box larger than the crop box, so the crop box has to be the one measured.
        const double margin = p.crop ? 30 : 0;
        page.media = {0, 0, w + margin, h + margin};
        if (p.crop) page.crop = pdf_rect{0, 0, w, h};
        page.trim = pdf_rect{p.bleed, p.bleed, p.bleed + p.w, p.bleed + p.h};
        page.rotate = p.rotate;
        page.content = content(p, ++number);
        fixture.push_back(page);
    }
    pdf_test::write_fixture(file, fixture);
}

std::vector<coloured_page> pages_of(int count, coloured_page page) { return std::vector<coloured_page>(count, page); }

pdf_test::rgb page_colour(int page) { return colours[(page - 1) % colour_count]; }

int page_shown(pdf_test::rgb pixel) {
    const auto near = [](int a, int b) { return std::abs(a - b) < 40; };
    if (pixel.r > 240 && pixel.g > 240 && pixel.b > 240) return 0;
    for (int i = 0; i < colour_count; ++i)
        if (near(pixel.r, colours[i].r) && near(pixel.g, colours[i].g) && near(pixel.b, colours[i].b)) return i + 1;
    return -1;
}

bool is_black(pdf_test::rgb pixel) { return pixel.r < 60 && pixel.g < 60 && pixel.b < 60; }

}  // namespace impose_test

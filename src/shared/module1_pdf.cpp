// The page helpers: turning the page's coordinates and the CMYK colour-control strip.
#include <QCoreApplication>
#include <cmath>
#include <vector>

#include "shared/module1.h"

namespace Module1 {

namespace {

const char* const registration_color = "1 1 1 1";

// Both sides of the strip repeat these from the target outwards.
const char* const patch_colors[] = {
    "1 0 0 0", "0 1 0 0", ".65 .57 .5 0", "0 0 0 .7", "0 0 1 0", "0 0 0 1",
    ".5 0 0 0", "0 .5 0 0", ".27 .20 .18 0", "0 0 0 .3", "0 0 .5 0", "0 0 0 .5",
};
constexpr int patch_color_count = sizeof patch_colors / sizeof patch_colors[0];

std::vector<double> cmyk_fractions(const QString& text) {
    std::vector<double> fractions;
    for (const auto& field : text.split(QLatin1Char(' '))) fractions.push_back(val(field));
    fractions.resize(4, 0.0);
    return fractions;
}

struct strip_sizes {
    double patch_side = val(mm(4));
    double first_left_edge = val(smm(-9));
    double first_right_edge = val(smm(5));
    double patch_bottom = val(smm(-2));
    double target_radius = val(mm(1.5));
    double cross_arm = val(mm(2));
};

void draw_patch(pdf_engine& e, const strip_sizes& size, double left_edge, int color_index) {
    e.set_fill_color(cmyk_fractions(QString::fromLatin1(patch_colors[color_index])));
    e.rectangle(left_edge, size.patch_bottom, size.patch_side, size.patch_side, 3);
    yield_to_framework();
}

// A stroked circle with a cross: mode 4 strokes only, so the cross stays visible.
void draw_target(pdf_engine& e, const strip_sizes& size) {
    e.set_stroke_color(cmyk_fractions(QString::fromLatin1(registration_color)));
    e.set_line_width(0.25);
    e.draw_circle(0, 0, size.target_radius, 4);
    e.move_to(-size.cross_arm, 0);
    e.line_to(size.cross_arm, 0);
    e.move_to(0, -size.cross_arm);
    e.line_to(0, size.cross_arm);
    e.stroke_path();
}

}  // namespace

void page_rotate(pdf_engine& e, int angle, double w, double h) {
    switch (angle) {
    case 90: e.rotate_coords(90, h, 0); break;
    case 180: e.rotate_coords(180, w, h); break;
    case 270: e.rotate_coords(270, 0, w); break;
    default: break;
    }
}

void page_rotate(int angle, double w, double h) { page_rotate(*pdfo, angle, w, h); }

void cmyk_strip(pdf_engine& e, double x, double y, double angle, double margin) {
    const strip_sizes size;
    const double half_length = x - margin;
    e.save_graphic_state();
    e.translate_coords(x, y);
    if (angle != 0) e.rotate_coords(angle, 0, 0);
    const int saved_space = e.get_color_space();
    if (saved_space != 1) e.set_color_space(1);
    draw_target(e, size);
    int index = 0;
    for (double left = size.first_left_edge; std::abs(left) <= half_length; left -= size.patch_side) {
        draw_patch(e, size, left, index);
        index = (index + 1) % patch_color_count;
    }
    index = 0;
    for (double left = size.first_right_edge; std::abs(left + size.patch_side) <= half_length;
         left += size.patch_side) {
        draw_patch(e, size, left, index);
        index = (index + 1) % patch_color_count;
    }
    e.set_color_space(saved_space);
    e.restore_graphic_state();
}

void cmyk_strip(double x, double y, double angle, double margin) { cmyk_strip(*pdfo, x, y, angle, margin); }

pdf_engine& engine() {
    if (!pdfo) {
        pdfo = std::make_unique<pdf_engine>();
        // The engine's documents close while the PDF library's own objects still live: with the
        // application object at the end of the run, not among the static objects after it, some
        // of which the library made after this engine and so destroys before it.
        [[maybe_unused]] static const bool released_with_the_application = [] {
            qAddPostRoutine([] { pdfo.reset(); });
            return true;
        }();
    }
    return *pdfo;
}

}  // namespace Module1

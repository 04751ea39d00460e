// The page helpers on the shared engine: turning coordinates and the CMYK colour strip.
#include <functional>

#include "common/pdf_test_support.h"
#include "shared/module1.h"

namespace {

using pdf_test::content_operator;
using pdf_test::fixture_page;

// The engine is made after the base set-up and released before the base tear-down, so its life
// lies inside the base fixture's.
class page_helpers : public pdf_test::pdf_files {
protected:
    void SetUp() override {
        pdf_files::SetUp();
        Module1::pdfo = std::make_unique<pdf_engine>();
    }
    void TearDown() override {
        Module1::pdfo.reset();
        pdf_files::TearDown();
    }

    // One page of w x h drawn by `draw`; the operators of its content.
    std::vector<content_operator> draw_page(double w, double h, const std::function<void()>& draw) {
        out_ = file("page.pdf");
        return pdf_test::draw_one_page(*Module1::pdfo, out_, w, h, draw);
    }
    std::filesystem::path out_;
};

using pdf_test::written;

std::vector<std::string> written_named(const std::vector<content_operator>& ops, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& op : ops)
        if (op.name == name) found.push_back(written(op));
    return found;
}

TEST_F(page_helpers, page_rotate_makes_one_turn_or_none) {
    // For a page of 100 x 200 the turn by 90 maps (x, y) to (200 - y, x): the offset 200 brings
    // the turned page back to x >= 0, so it fills 200 x 100 from the origin. 270 gives (y, 100 -
    // x) and 180 gives (100 - x, 200 - y).
    const std::pair<int, std::vector<std::string>> cases[] = {
        {90, {"0 1 -1 0 200 0 cm"}},
        {180, {"-1 0 0 -1 100 200 cm"}},
        {270, {"0 -1 1 0 0 100 cm"}},
        {0, {}},
        {45, {}},
        {-90, {}},
    };
    for (const auto& [angle, expected] : cases) {
        auto ops = draw_page(300, 300, [&] { Module1::page_rotate(angle, 100, 200); });
        EXPECT_EQ(written_named(ops, "cm"), expected) << angle;
        // The matrix must be the sole operator, and for 0, 45 and -90 the page stays empty.
        EXPECT_EQ(ops.size(), expected.size()) << angle;
    }
}

// The imposition's use: the page turned into its cell, compared with a viewer showing the page
// with the opposite /Rotate (which turns clockwise).
TEST_F(page_helpers, a_turned_page_lands_in_its_cell_in_the_right_quadrant) {
    const fixture_page page{{0, 0, 100, 150}, {}, {}, 0, false};
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {page});
    for (int angle : {90, 180, 270}) {
        fixture_page viewer_turned = page;
        viewer_turned.rotate = 360 - angle;
        auto shown = file("shown.pdf");
        pdf_test::write_fixture(shown, {viewer_turned});
        auto viewer = pdf_test::render_page(shown);
        auto expected = pdf_test::mark_quadrant(viewer, {0, 0, viewer.width - 1, viewer.height - 1});

        auto& e = *Module1::pdfo;
        // The translation comes before the turn, so the cell's lower left corner stays at (40, 30)
        // for each angle; turned first, the offset would be rotated too.
        draw_page(300, 300, [&] {
            ASSERT_GE(e.open_import_file(in, 0, ""), 0);
            auto t = e.import_page(1);
            e.save_graphic_state();
            e.translate_coords(40, 30);
            Module1::page_rotate(angle, 100, 150);
            EXPECT_TRUE(e.place_template_ex(t, 0, 0, 100, 150));
            e.restore_graphic_state();
        });
        auto img = pdf_test::render_page(out_);
        auto inked = pdf_test::box_of(img, pdf_test::is_inked);
        // A quarter turn swaps the sides. Image rows count from the top while the page counts from
        // the bottom: at 90 the ink runs from column 40 to 189 and from row 300 - 30 - 100 = 170
        // to 269.
        int cell_w = angle == 180 ? 100 : 150, cell_h = angle == 180 ? 150 : 100;
        EXPECT_EQ(inked.left, 40) << angle;
        EXPECT_EQ(inked.right, 40 + cell_w - 1) << angle;
        EXPECT_EQ(inked.top, 300 - 30 - cell_h) << angle;
        EXPECT_EQ(inked.bottom, 300 - 30 - 1) << angle;
        // 90 and 270 fill the same box, so the place of the mark is what tells them apart.
        EXPECT_EQ(pdf_test::mark_quadrant(img, inked), expected) << angle;
    }
}

struct patch {
    double left;
    std::string color;
};

// The patches in drawing order: each rectangle's left edge with the fill colour set before it.
std::vector<patch> patches(const std::vector<content_operator>& ops) {
    std::vector<patch> found;
    std::string color;
    // A colour stays in force until the next `k`; a rectangle before the first one gets an empty
    // colour, which matches no entry of strip_colors.
    for (const auto& op : ops) {
        if (op.name == "k") color = written(op);
        if (op.name == "re") found.push_back({std::stod(op.operands[0]), color});
    }
    return found;
}

// Fill colours counted outwards from the target; the thirteenth patch on a side starts the list
// again.
const std::vector<std::string> strip_colors = {
    "1 0 0 0 k", "0 1 0 0 k", "0.65 0.57 0.5 0 k", "0 0 0 0.7 k", "0 0 1 0 k", "0 0 0 1 k",
    "0.5 0 0 0 k", "0 0.5 0 0 k", "0.27 0.2 0.18 0 k", "0 0 0 0.3 k", "0 0 0.5 0 k", "0 0 0 0.5 k",
};

struct strip_case {
    const char* name;
    double half_length;
    int per_side;
};

TEST_F(page_helpers, the_strip_has_as_many_patches_per_side_as_fit_in_the_half_length) {
    // The first patch on the right begins 14.17 from the centre and takes 11.34, so it needs 14.17
    // + 11.34 = 25.51. For 425.2, (425.2 - 14.17) / 11.34 = 36.2, which leaves 36 whole patches.
    const strip_case cases[] = {
        {"just below one patch", 25.5, 0},
        {"exactly one patch", 25.51, 1},
        {"320 mm sheet with 10 mm margins", 425.2, 36},
    };
    for (const auto& c : cases) {
        // Margin 0: the centre is the half-length itself, with no rounding in the subtraction.
        auto ops = draw_page(2 * c.half_length, 100, [&] { Module1::cmyk_strip(c.half_length, 50, 0, 0); });
        std::vector<std::string> left_colors, right_colors;
        double next_left = -25.51, next_right = 14.17;
        for (const auto& p : patches(ops)) {
            if (p.left < 0) {
                EXPECT_NEAR(p.left, next_left, 1e-3) << c.name;
                next_left -= 11.34;
                left_colors.push_back(p.color);
            } else {
                EXPECT_NEAR(p.left, next_right, 1e-3) << c.name;
                next_right += 11.34;
                right_colors.push_back(p.color);
            }
        }
        std::vector<std::string> expected;
        for (int i = 0; i < c.per_side; ++i) expected.push_back(strip_colors[i % 12]);
        EXPECT_EQ(left_colors, expected) << c.name;
        EXPECT_EQ(right_colors, expected) << c.name;
    }
}

TEST_F(page_helpers, the_target_is_a_stroked_circle_with_a_cross_in_registration_colour) {
    // The last argument leaves a half-length of 100 - 90 = 10, less than the 25.51 one patch
    // needs, so the target is drawn alone.
    auto ops = draw_page(200, 100, [] { Module1::cmyk_strip(100, 50, 0, 90); });
    auto names = pdf_test::operator_names(ops);
    // The four curves are the circle of radius 4.25; the two m/l pairs are the cross, whose arms
    // reach 5.67 and so stick out of the circle.
    const std::vector<std::string> expected{"q", "cm", "K", "w", "m", "c", "c", "c", "c", "h", "S",
                                            "m", "l", "m", "l", "S", "Q"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(written(ops[1]), "1 0 0 1 100 50 cm");
    EXPECT_EQ(written(ops[2]), "1 1 1 1 K");
    EXPECT_EQ(written(ops[3]), "0.25 w");
    EXPECT_EQ(written(ops[4]), "4.25 0 m");
    EXPECT_EQ(written(ops[11]), "-5.67 0 m");
    EXPECT_EQ(written(ops[14]), "0 5.67 l");
}

TEST_F(page_helpers, the_strip_leaves_the_colour_space_as_it_found_it) {
    for (int space : {0, 1, 2}) {
        auto& e = *Module1::pdfo;
        auto ops = draw_page(300, 100, [&] {
            e.set_color_space(space);
            Module1::cmyk_strip(150, 50, 0, 100);
            EXPECT_EQ(e.get_color_space(), space);
            // A fill set after the strip shows the space in the written page as well as in the
            // getter: the operator for 0, 1 and 2 must be rg, k and g.
            e.set_fill_color({1, 1, 1, 1});
        });
        EXPECT_EQ(ops.front().name, "q");
        const char* after[] = {"rg", "k", "g"};
        EXPECT_EQ(ops.back().name, after[space]) << space;
    }
}

TEST_F(page_helpers, the_strip_renders_its_patches_beside_the_target) {
    // The first patch on the left covers x from 74.49 to 85.83 and the second from 63.15 to 74.49,
    // so the columns 80 and 69 probed below lie well inside them.
    draw_page(200, 60, [] { Module1::cmyk_strip(100, 30, 0, 40); });
    auto img = pdf_test::render_page(out_);
    auto cyan = [](pdf_test::rgb p) { return p.r < 80 && p.g > 150 && p.b > 150; };
    // Rows count from the top: the strip's axis is row 30, the patches span rows 25 to 35.
    EXPECT_TRUE(cyan(img.at(100 - 20, 30))) << "first patch left of the target";
    EXPECT_TRUE(cyan(img.at(100 + 20, 30))) << "first patch right of the target";
    EXPECT_TRUE(pdf_test::is_mark(img.at(100 - 31, 30))) << "magenta next on the left";
    // The cross runs along x = 100 and y = 30, on the border between pixels, so its ink may fall
    // on either side.
    EXPECT_TRUE(pdf_test::is_inked(img.at(99, 29)) || pdf_test::is_inked(img.at(100, 30))) << "the cross";
    EXPECT_FALSE(pdf_test::is_inked(img.at(101, 29)) || pdf_test::is_inked(img.at(99, 31))) << "the target is not filled";
}

// A job drawing on its own engine gets what the shared engine gets, and never touches `pdfo`.
TEST_F(page_helpers, the_helpers_draw_on_the_engine_they_are_given) {
    const auto shared_ops = written(draw_page(300, 300, [] {
        Module1::page_rotate(270, 100, 200);
        Module1::cmyk_strip(150, 50, 0, 60);
    }));
    Module1::pdfo.reset();
    pdf_engine own;
    const auto own_ops = written(pdf_test::draw_one_page(own, file("own.pdf"), 300, 300, [&] {
        Module1::page_rotate(own, 270, 100, 200);
        Module1::cmyk_strip(own, 150, 50, 0, 60);
    }));
    EXPECT_FALSE(Module1::pdfo);
    EXPECT_EQ(own_ops, shared_ops);
    // Two empty lists would compare equal too; the known first operator shows that something was
    // drawn.
    EXPECT_EQ(own_ops.front(), "0 -1 1 0 0 100 cm");
}

}  // namespace

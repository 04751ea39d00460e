// Graphics state, colours and paths: the operators written, read back with qpdf and rendered.
#include <qpdf/QPDF.hh>

#include <functional>
#include <thread>

#include "common/pdf_test_support.h"

namespace {

using pdf_test::content_operator;
using pdf_test::pdf_files;

// Holds the path of the page drawn last, so a test can render or check the file after draw_page
// has returned its operators.
class drawing : public pdf_files {
protected:
    // Draws one 100 x 100 page with `draw` and returns what its content holds.
    std::vector<content_operator> draw_page(const std::function<void(pdf_engine&)>& draw) {
        // The path is stored before drawing because some tests open the finished file again. A
        // second call in one test uses the same name, so out_ then stands for the later page.
        out_ = file("drawn.pdf");
        pdf_engine e;
        return pdf_test::draw_one_page(e, out_, 100, 100, [&] { draw(e); });
    }
    std::filesystem::path out_;
};

using pdf_test::written;

// The same numbers in `given` go to both the fill and the stroke colour; `fill` and `stroke` are
// the complete operators expected, operands included.
struct color_case {
    const char* name;
    int space;
    std::vector<double> given;
    const char* fill;
    const char* stroke;
};

TEST_F(drawing, colour_operators_follow_the_active_space) {
    // Components are limited to 0..1, so 1.5 becomes 1 and -0.2 becomes 0. Their count is fitted
    // to the space: {1} in CMYK is padded to 1 0 0 0, and four numbers in RGB lose the fourth.
    const color_case cases[] = {
        {"cmyk", 1, {1, 0, 0.5, 0.25}, "1 0 0.5 0.25 k", "1 0 0.5 0.25 K"},
        {"rgb", 0, {0.5, 0.25, 1}, "0.5 0.25 1 rg", "0.5 0.25 1 RG"},
        {"gray", 2, {0.3}, "0.3 g", "0.3 G"},
        {"clamped", 1, {1.5, -0.2, 0.5, 0}, "1 0 0.5 0 k", "1 0 0.5 0 K"},
        {"missing are 0", 1, {1}, "1 0 0 0 k", "1 0 0 0 K"},
        {"extra are dropped", 0, {1, 0, 0, 1}, "1 0 0 rg", "1 0 0 RG"},
    };
    for (const auto& c : cases) {
        auto ops = draw_page([&](pdf_engine& e) {
            // The space comes before the colours because it decides how many numbers are used and
            // which operator is written: 0 gives rg, 1 gives k, 2 gives g.
            EXPECT_TRUE(e.set_color_space(c.space));
            EXPECT_TRUE(e.set_fill_color(c.given));
            EXPECT_TRUE(e.set_stroke_color(c.given));
        });
        EXPECT_EQ(written(ops), (std::vector<std::string>{c.fill, c.stroke})) << c.name;
    }
}

TEST_F(drawing, the_colour_space_is_engine_state_saved_with_the_graphics_state) {
    pdf_engine e;
    // An unknown space is refused even with no document open.
    EXPECT_FALSE(e.set_color_space(3));
    ASSERT_TRUE(e.create_new_pdf());
    EXPECT_EQ(e.get_color_space(), 0) << "a new document starts in RGB";
    ASSERT_TRUE(e.append());
    // The save records space 0, so the restore has to undo the change to 1 made in between.
    ASSERT_TRUE(e.save_graphic_state());
    ASSERT_TRUE(e.set_color_space(1));
    ASSERT_TRUE(e.restore_graphic_state());
    EXPECT_EQ(e.get_color_space(), 0);
    // Set with no saved state open, so the page change has nothing to restore and 2 stays in
    // force. A new document resets it to 0.
    ASSERT_TRUE(e.set_color_space(2));
    ASSERT_TRUE(e.append());
    EXPECT_EQ(e.get_color_space(), 2) << "carries over to the next page";
    ASSERT_TRUE(e.create_new_pdf());
    EXPECT_EQ(e.get_color_space(), 0);
}

TEST_F(drawing, a_line_width_set_while_a_path_is_built_lands_before_the_path) {
    // PDF does not allow state operators between the segments of a path. The engine therefore
    // holds the path back until it is painted, and the width and colour set halfway through come
    // out ahead of the first m. Both subpaths then share one S.
    auto ops = draw_page([](pdf_engine& e) {
        e.move_to(10, 10);
        e.line_to(90, 10);
        e.set_line_width(0.5);
        e.set_stroke_color({0, 1, 1, 0});
        e.move_to(10, 20);
        e.line_to(10, 20);  // zero length is still stroked
        EXPECT_TRUE(e.stroke_path());
        // The first stroke used up the path; the second returns false and adds no further S to the
        // expected list.
        EXPECT_FALSE(e.stroke_path()) << "nothing left to stroke";
    });
    EXPECT_EQ(written(ops), (std::vector<std::string>{"0.5 w", "0 1 1 RG", "10 10 m", "90 10 l", "10 20 m",
                                                      "10 20 l", "S"}));
}

TEST_F(drawing, a_pending_path_is_dropped_before_the_coordinates_change) {
    // A cm may not stand inside a path, so the first path is ended with n, which paints nothing,
    // before the matrix is written. The second path is still pending when the page ends and leaves
    // no operators behind.
    auto ops = draw_page([](pdf_engine& e) {
        e.move_to(0, 0);
        e.line_to(5, 5);
        e.translate_coords(10, 10);
        e.move_to(0, 0);
        e.line_to(5, 5);
    });
    EXPECT_EQ(written(ops), (std::vector<std::string>{"0 0 m", "5 5 l", "n", "1 0 0 1 10 10 cm"}))
        << "the unpainted path at the page end is dropped too";
}

TEST_F(drawing, graphics_states_left_open_are_closed_at_the_page_end) {
    out_ = file("open.pdf");
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(out_));
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.save_graphic_state());
    ASSERT_TRUE(e.save_graphic_state());
    // Changed after both saves, so both saved states hold space 0, and closing them at the page
    // change brings 0 back.
    ASSERT_TRUE(e.set_color_space(1));
    ASSERT_TRUE(e.append());
    EXPECT_EQ(e.get_color_space(), 0) << "the closing restores the saved state";
    EXPECT_FALSE(e.restore_graphic_state()) << "a new page has nothing saved";
    // Left open on purpose on the second page, so that closing the file, and not just a page
    // change, has to balance it.
    ASSERT_TRUE(e.save_graphic_state());
    ASSERT_TRUE(e.close_file());
    EXPECT_EQ(pdf_test::operator_names(pdf_test::page_operators(out_, 1)), (std::vector<std::string>{"q", "q", "Q", "Q"}));
    EXPECT_EQ(pdf_test::content_problems(out_), std::vector<std::string>{});
}

TEST_F(drawing, numbers_are_plain_decimals) {
    // PDF has no exponent notation, so numbers are written with at most four decimals and no
    // trailing zeros. 0.00005 rounds up to 0.0001, 2.5e-5 rounds to 0, 1/3 becomes 0.3333, and
    // -1e-9 has to appear as 0 without a minus sign.
    auto ops = draw_page([](pdf_engine& e) {
        e.translate_coords(1e-7, 123456789.123456);
        e.rectangle(-1e-9, 0.00005, 2.5e-5, 1.0 / 3.0, 3);
    });
    EXPECT_EQ(written(ops), (std::vector<std::string>{"1 0 0 1 0 123456789.1235 cm", "0 0.0001 0 0.3333 re", "f"}));
}

// The angle is in degrees, ox and oy give the new origin, and the matrix is the whole cm operator
// as text.
struct turn_case {
    double angle, ox, oy;
    const char* matrix;
};

TEST_F(drawing, turns_are_counter_clockwise_about_the_new_origin_with_exact_quarter_turns) {
    // The operands are cos, sin, -sin, cos, ox, oy. For 30 degrees that is 0.866 0.5 -0.5 0.866;
    // 450 is a full turn plus 90 and matches 90. The comparison is by text, so a quarter turn has
    // to give plain 0, 1 and -1.
    const turn_case cases[] = {
        {90, 30, 0, "0 1 -1 0 30 0 cm"},        {180, 20, 30, "-1 0 0 -1 20 30 cm"},
        {270, 0, 20, "0 -1 1 0 0 20 cm"},       {-90, 0, 0, "0 -1 1 0 0 0 cm"},
        {30, 1, 2, "0.866 0.5 -0.5 0.866 1 2 cm"}, {450, 0, 0, "0 1 -1 0 0 0 cm"},
    };
    for (const auto& c : cases) {
        auto ops = draw_page([&](pdf_engine& e) { EXPECT_TRUE(e.rotate_coords(c.angle, c.ox, c.oy)); });
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(written(ops[0]), c.matrix) << c.angle;
    }
}

TEST_F(drawing, fill_modes_map_to_paint_operators) {
    // Modes 3 to 5 fill, stroke, or do both with the nonzero winding rule; 6 and 7 are fill and
    // fill with stroke under the even-odd rule.
    const std::pair<int, const char*> modes[] = {{3, "f"}, {4, "S"}, {5, "B"}, {6, "f*"}, {7, "B*"}};
    for (auto [mode, paint] : modes) {
        auto ops = draw_page([&](pdf_engine& e) {
            EXPECT_TRUE(e.rectangle(10, 10, -5, 20, mode));
            EXPECT_TRUE(e.draw_circle(50, 50, 10, mode));
        });
        // The rectangle takes two operators, re and paint. The circle takes seven: m, four
        // segments, h and paint. It starts at its rightmost point, 50 + 10 = 60, hence "60 50 m".
        ASSERT_EQ(ops.size(), 9u);
        EXPECT_EQ(written(ops[0]), "10 10 -5 20 re") << "negative sides drawn as given";
        EXPECT_EQ(ops[1].name, paint);
        EXPECT_EQ(written(ops[2]), "60 50 m");
        EXPECT_EQ(ops[7].name, "h");
        EXPECT_EQ(ops[8].name, paint);
    }
    // 0 and 8 lie outside the modes 3..7 and are refused by both shapes.
    draw_page([](pdf_engine& e) {
        EXPECT_FALSE(e.rectangle(0, 0, 1, 1, 0));
        EXPECT_FALSE(e.draw_circle(0, 0, 1, 8));
    });
}

TEST_F(drawing, extended_graphics_states_are_shared_by_content_and_named_on_the_page) {
    out_ = file("gs.pdf");
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(out_));
    // The first member selects the rendering intent, where 1 becomes /Perceptual; the other two
    // are opacities. A member left empty is not set.
    pdf_ext_gstate perceptual{1, {}, {}};
    auto a = e.create_ext_gstate(perceptual);
    // Equal content returns the existing handle, so a repeated request does not add a second
    // state.
    EXPECT_EQ(e.create_ext_gstate(perceptual), a);
    auto opaque = e.create_ext_gstate({{}, 1.0, 1.0});
    // Intent 4 is accepted but writes no /RI entry, as the last check shows, while 9 is out of
    // range and yields -1.
    auto none = e.create_ext_gstate({4, {}, {}});
    EXPECT_NE(opaque, a);
    EXPECT_EQ(e.create_ext_gstate({9, {}, {}}), -1);
    ASSERT_TRUE(e.append());
    EXPECT_TRUE(e.set_ext_gstate(a));
    EXPECT_TRUE(e.set_ext_gstate(opaque));
    // Using a state again repeats its name: the third operator is /GS1 once more, and the next new
    // state becomes /GS3. The refused handle 17 writes nothing.
    EXPECT_TRUE(e.set_ext_gstate(a));
    EXPECT_TRUE(e.set_ext_gstate(none));
    EXPECT_FALSE(e.set_ext_gstate(17));
    ASSERT_TRUE(e.close_file());
    EXPECT_EQ(written(pdf_test::page_operators(out_, 1)), (std::vector<std::string>{"/GS1 gs", "/GS2 gs", "/GS1 gs", "/GS3 gs"}));
    EXPECT_EQ(pdf_test::content_problems(out_), std::vector<std::string>{});
    QPDF pdf;
    pdf.processFile(out_.string().c_str());
    auto pages = pdf.getAllPages();
    auto states = pages[0].getKey("/Resources").getKey("/ExtGState");
    EXPECT_EQ(states.getKey("/GS1").getKey("/RI").getName(), "/Perceptual");
    EXPECT_EQ(states.getKey("/GS2").getKey("/ca").getNumericValue(), 1);
    EXPECT_EQ(states.getKey("/GS2").getKey("/CA").getNumericValue(), 1);
    EXPECT_FALSE(states.getKey("/GS3").hasKey("/RI"));
}

TEST_F(drawing, shapes_land_where_the_composed_coordinates_put_them) {
    draw_page([](pdf_engine& e) {
        e.set_color_space(1);
        e.set_fill_color({0, 1, 0, 0});
        e.save_graphic_state();
        e.translate_coords(50, 50);
        e.rotate_coords(90, 0, 0);
        // With the origin at (50, 50) and a quarter turn, a point (x, y) lands at (50 - y, 50 +
        // x), so the corner (30, 10) goes to (40, 80).
        e.rectangle(0, 0, 30, 10, 3);  // turned: x 40..50, y 50..80 on the page
        e.restore_graphic_state();
    });
    auto img = pdf_test::render_page(out_);
    auto mark = pdf_test::box_of(img, pdf_test::is_mark);
    // Image rows count down from the top, so page y 80 is row 20. Right and bottom name the last
    // marked pixel: x 40..50 fills columns 40 to 49, and y 50 ends at row 49.
    EXPECT_NEAR(mark.left, 40, 1);
    EXPECT_NEAR(mark.right, 49, 1);
    EXPECT_NEAR(mark.top, 100 - 80, 1);
    EXPECT_NEAR(mark.bottom, 100 - 51, 1);
}

TEST_F(drawing, a_clip_bounds_what_is_drawn_until_the_state_is_restored) {
    auto ops = draw_page([](pdf_engine& e) {
        e.set_color_space(1);
        e.set_fill_color({0, 1, 0, 0});
        e.save_graphic_state();
        e.translate_coords(10, 10);
        EXPECT_TRUE(e.clip_rectangle(10, 10, 30, -20));  // x 20..50, y 0..20 on the page
        // Covers the whole page from (0, 0) to (100, 100), so anything missing from the image was
        // cut away by the clip.
        e.rectangle(-10, -10, 100, 100, 3);
        e.restore_graphic_state();
        e.rectangle(70, 70, 10, 10, 3);  // after the restore: unclipped
    });
    EXPECT_EQ(pdf_test::operator_names(ops),
              (std::vector<std::string>{"k", "q", "cm", "re", "W", "n", "re", "f", "Q", "re", "f"}));
    auto img = pdf_test::render_page(out_);
    auto clipped = pdf_test::box_of(img, pdf_test::is_mark);
    // The box spans both shapes: left and bottom come from the clipped area, right and top from
    // the square at 70..80.
    EXPECT_NEAR(clipped.left, 20, 1);
    EXPECT_NEAR(clipped.right, 79, 1) << "the square drawn after the restore";
    EXPECT_NEAR(clipped.top, 100 - 80, 1);
    EXPECT_NEAR(clipped.bottom, 99, 1);
    // Row 90 is about y 10, inside the clip; row 75 is about y 25, above its upper edge at 20.
    EXPECT_TRUE(pdf_test::is_mark(img.at(35, 90)));
    EXPECT_FALSE(pdf_test::is_inked(img.at(35, 75))) << "above the clip";
    EXPECT_FALSE(pdf_test::is_inked(img.at(60, 90))) << "right of the clip";
    EXPECT_FALSE(pdf_test::is_inked(img.at(15, 90))) << "left of the clip";
    // This replaces the page in out_, so the check that follows is about the page with the dropped
    // path.
    draw_page([](pdf_engine& e) {
        e.move_to(0, 0);
        e.line_to(10, 10);
        EXPECT_TRUE(e.clip_rectangle(0, 0, 5, 5)) << "a path left unpainted is dropped first";
    });
    EXPECT_EQ(pdf_test::content_problems(out_), std::vector<std::string>{});
}

TEST_F(drawing, calls_from_two_threads_are_serialised) {
    constexpr int per_thread = 300;
    auto ops = draw_page([](pdf_engine& e) {
        // The threads share one engine and its one pending path, and their calls may interleave.
        // One stroke can take segments from both threads, so strokes are not counted; a rectangle
        // writes its re and f within one call, which makes 600 of each certain.
        auto draw = [&e] {
            for (int i = 0; i < per_thread; ++i) {
                e.move_to(i % 100, 0);
                e.line_to(i % 100, 100);
                e.stroke_path();
                e.rectangle(i % 100, 0, 1, 1, 3);
            }
        };
        std::thread worker(draw);
        draw();
        // The worker must finish before the lambda returns, because draw_page goes on to use the
        // engine and then destroys it.
        worker.join();
    });
    auto names = pdf_test::operator_names(ops);
    EXPECT_EQ(std::count(names.begin(), names.end(), "re"), 2 * per_thread);
    EXPECT_EQ(std::count(names.begin(), names.end(), "f"), 2 * per_thread);
}

}  // namespace

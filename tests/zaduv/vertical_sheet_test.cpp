/*
 * Checks the sums that lay out a sheet of a vertical album: cell size, grid and its place, the box
 * of an image part, the strips around it, the outline and the conversion to points, and also the
 * filling of variables in descriptions. Nothing is rendered; the functions are called with plain
 * values and their results compared. Some results feed the next step: an image box goes into the
 * page drawing, and the left edge of the block into the outline. The geometry call and the
 * variables call also write into the texts they are given.
 */
#include <gtest/gtest.h>

#include <QSize>

#include "shared/split_parts.h"
#include "zaduv/vertical_sheet.h"

namespace {

// ---- Sheet geometry ----

struct geometry_case {
    const char* name;
    sheet_texts texts;
    grid_settings grid;
    const char* desc_loc;
    double desc_margin, bind_margin;
    first_image first;
    // The call rewrites its texts in place, so a full set is expected: values typed and kept next
    // to values worked out.
    sheet_texts expected_texts;
    // ps_w and ps_h are one cell, the album page plus its margins; g_x and g_y are the gaps
    // between cells; block_x and block_y are the distance of the whole grid from the sheet's left
    // and lower edge.
    double ps_w, ps_h, g_x, g_y, block_x, block_y;
};

grid_settings gutters(double x, double y) {
    grid_settings g;
    g.gutter_x = x;
    g.gutter_y = y;
    return g;
}

// Auto rotate compares how many cells fit in both directions of the sheet. A 100 x 65 cell with
// gaps of 4 fits 2 x 2 on 300 x 200 and 1 x 4 on 200 x 300; four against four is enough to turn
// it.
grid_settings rotating(grid_settings g) {
    g.auto_rotate = true;
    return g;
}

// Centre page replaces the typed gutters. Three columns of 90 on a width of 300 leave 30, so each
// gap is 10 and half a gap, 5, stays at either edge. With a single column the gap is 0 and the
// cell is simply centred.
grid_settings centred(grid_settings g) {
    g.centre_page = true;
    return g;
}

// An empty margin text means none was typed, and the grid is centred in that direction. With
// auto_fit a margin counts on both sides: 2 x 100 + 4 + 2 x 10 = 224 wide and 3 x 65 + 2 x 4 + 2 x
// 5 = 213 high.
grid_settings with_margins(grid_settings g, const char* left, const char* top, bool auto_fit = false) {
    g.left_margin = left;
    g.top_margin = top;
    g.auto_fit = auto_fit;
    return g;
}

TEST(VerticalSheetGeometry, WorkedExamples) {
    // The first case step by step: the cell is 90 + 10 by 60 + 5. With gaps of 4, two columns take
    // 204 of 300 and three would need 308; two rows take 134 of 200 and three would need 203. The
    // free space is halved, (300 - 204) / 2 = 48 and (200 - 134) / 2 = 33. A top margin of 10
    // leaves 200 - 10 - 134 = 56 below the grid instead.
    const geometry_case cases[] = {
        {"binding margin adds to the height, the description to the width",
         {"90", "60", "300", "200", "", ""}, gutters(4, 4), "At Bottom", 10, 5, {},
         {"90", "60", "300", "200", "2", "2"}, 100, 65, 4, 4, 48, 33},
        {"auto rotate turns on a tie and replaces the counts",
         {"90", "60", "300", "200", "", ""}, rotating(gutters(4, 4)), "At Bottom", 10, 5, {},
         {"90", "60", "200", "300", "1", "4"}, 100, 65, 4, 4, 50, 14},
        {"description on both sides of the page widens the cell",
         {"90", "60", "300", "200", "1", "1"}, {}, "At Top & Bottom", 8, 0, {},
         {"90", "60", "300", "200", "1", "1"}, 106, 60, 0, 0, 97, 70},
        {"album height from the first image: one of its two parts",
         {"90", "", "300", "200", "1", "1"}, {}, "At Bottom", 0, 0, {90, 200, 2},
         {"90", "100.00", "300", "200", "1", "1"}, 90, 100, 0, 0, 105, 50},
        {"album width from the first image: its whole width",
         {"", "50", "300", "200", "1", "1"}, {}, "At Bottom", 0, 0, {120, 100, 2},
         {"120.00", "50", "300", "200", "1", "1"}, 120, 50, 0, 0, 90, 75},
        {"no sheet size: one cell, the block at the sheet's corner",
         {"90", "60", "", "", "", ""}, {}, "At Bottom", 10, 5, {},
         {"90", "60", "100.00", "65.00", "1", "1"}, 100, 65, 0, 0, 0, 0},
        {"a cell of finer size than the sheet texts still fits its own sheet",
         {"90", "60", "", "", "", ""}, {}, "At Bottom", 3.173, 0, {},
         {"90", "60", "93.17", "60.00", "1", "1"}, 93.173, 60, 0, 0, -0.0015, 0},
        {"centre page shares the free space among three columns",
         {"90", "60", "300", "200", "3", "2"}, centred(gutters(7, 7)), "At Bottom", 0, 0, {},
         {"90", "60", "300", "200", "3", "2"}, 90, 60, 10, 40, 5, 20},
        {"centre page with one column keeps no gutter",
         {"90", "60", "300", "200", "1", "1"}, centred(gutters(7, 7)), "At Bottom", 0, 0, {},
         {"90", "60", "300", "200", "1", "1"}, 90, 60, 0, 0, 105, 70},
        {"top margin puts the highest row that far below the sheet's top",
         {"100", "65", "300", "200", "1", "2"}, with_margins(gutters(4, 4), "", "10"), "At Bottom", 0, 0, {},
         {"100", "65", "300", "200", "1", "2"}, 100, 65, 4, 4, 100, 56},
        {"auto fit sizes the sheet around the typed grid and margins",
         {"100", "65", "", "", "2", "3"}, with_margins(gutters(4, 4), "10", "5", true), "At Bottom", 0, 0, {},
         {"100", "65", "224.00", "213.00", "2", "3"}, 100, 65, 4, 4, 10, 5},
    };
    for (const geometry_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the call overwrites the texts and the table is const.
        sheet_texts texts = c.texts;
        const vertical_geometry g =
            vertical_sheet_geometry(texts, c.grid, c.desc_loc, c.desc_margin, c.bind_margin, c.first);
        EXPECT_FALSE(g.no_album_size);
        // Compared as text, so the form counts too: a typed 60 stays "60", while a size worked out
        // gets two decimals, as in "100.00".
        EXPECT_EQ(texts.alb_wd, c.expected_texts.alb_wd);
        EXPECT_EQ(texts.alb_ht, c.expected_texts.alb_ht);
        EXPECT_EQ(texts.sh_wd, c.expected_texts.sh_wd);
        EXPECT_EQ(texts.sh_ht, c.expected_texts.sh_ht);
        EXPECT_EQ(texts.columns, c.expected_texts.columns);
        EXPECT_EQ(texts.rows, c.expected_texts.rows);
        EXPECT_DOUBLE_EQ(g.ps_w, c.ps_w);
        EXPECT_DOUBLE_EQ(g.ps_h, c.ps_h);
        EXPECT_DOUBLE_EQ(g.g_x, c.g_x);
        EXPECT_DOUBLE_EQ(g.g_y, c.g_y);
        // The offsets need a tolerance because subtraction leaves binary rounding: (93.17 -
        // 93.173) / 2 is only nearly -0.0015. That offset is negative because the sheet text is
        // rounded to two decimals and the cell is not.
        EXPECT_NEAR(g.block_x, c.block_x, 1e-9);
        EXPECT_NEAR(g.block_y, c.block_y, 1e-9);
    }
}

// dm takes the description margin at the bottom and tdm at the top. In the binding margin both are
// 0 and bm is the larger of the two widths, so the description shares that space instead of adding
// to it.
TEST(VerticalSheetGeometry, DescriptionPlaceSetsTheMargins) {
    struct margin_case {
        const char* desc_loc;
        double desc_margin, bind_margin;
        double dm, tdm, bm;
    };
    const margin_case cases[] = {
        {"At Bottom", 10, 5, 10, 0, 5},
        {"At Top", 10, 5, 0, 10, 5},
        {"At Top & Bottom", 8, 5, 8, 8, 5},
        {"In Binding Margin", 12, 5, 0, 0, 12},   // the description needs the wider margin
        {"In Binding Margin", 12, 15, 0, 0, 15},  // the binding margin is wide enough already
    };
    for (const margin_case& c : cases) {
        SCOPED_TRACE(std::string(c.desc_loc) + " " + std::to_string(c.bind_margin));
        const page_margins m = description_margins(c.desc_loc, c.desc_margin, c.bind_margin);
        EXPECT_EQ(m.dm, c.dm);
        EXPECT_EQ(m.tdm, c.tdm);
        EXPECT_EQ(m.bm, c.bm);
    }
}

// With both album sizes blank the first image does not supply them, as it does when one is blank.
// The typed 2 x 3 grid becomes 1 x 1 and the other texts stay, so no_album_size is what tells the
// caller.
TEST(VerticalSheetGeometry, NoAlbumSizeMakesOneSheetPerPage) {
    sheet_texts texts{"", "", "300", "200", "2", "3"};
    const vertical_geometry g = vertical_sheet_geometry(texts, {}, "At Bottom", 10, 5, {200, 300, 2});
    EXPECT_TRUE(g.no_album_size);
    EXPECT_EQ(texts.rows, "1");
    EXPECT_EQ(texts.columns, "1");
    EXPECT_EQ(texts.alb_wd, "");
    EXPECT_EQ(texts.sh_wd, "300");
    // The numbers are parts per image: 1 + 2 + 1 gives pages 1 to 4.
    EXPECT_EQ(one_page_per_sheet({1, 2, 1}), QStringList({"1", "2", "3", "4"}));
}

// ---- Sheet composition: the vertical repeat order ----

TEST(VerticalSheetComposition, OneSidedRepeatGivesEveryPageASideOfItsOwn) {
    // Copies of a page stand side by side, 1 1 2 2 and not 1 2 1 2.
    EXPECT_EQ(repeat_each_page({"1", "2"}, 2), QStringList({"1", "1", "2", "2"}));
    EXPECT_EQ(repeat_each_page({"5", "6", "7"}, 1), QStringList({"5", "6", "7"}));
    EXPECT_TRUE(repeat_each_page({}, 4).isEmpty());
}

// ---- Cell image: box and split cut ----

TEST(VerticalSheetImage, BoxOfAPageInItsAlbumPage) {
    struct box_case {
        const char* name;
        bool stretched;
        qint64 parts;
        bool odd_page;
        // The order is width, height, side margin, lower margin, upper margin. One of two parts is
        // 432 / 2 = 216 high, which leaves 720 - 216 = 504 on one side: above it on an e page,
        // below it on an o page.
        image_box expected;
    };
    // Unit "in": a 4 x 6 inch image on an 8 x 10 inch album page, 576 x 720 points.
    const box_case cases[] = {
        {"whole image with a fill is centred", false, 1, true, {288, 432, 144, 144, 144}},
        {"split part on an e page touches the lower edge", false, 2, false, {288, 216, 144, 0, 504}},
        {"split part on an o page touches the upper edge", false, 2, true, {288, 216, 144, 504, 0}},
        {"stretched split part covers the page", true, 2, true, {576, 720, 0, 0, 0}},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vertical_image_box(576, 720, c.stretched, 288, 432, c.parts, c.odd_page), c.expected);
    }
}

// An extension of 0.1 inch is 30 pixels at 300 ppi and 7.2 points. Each half of the 2000 pixel
// height is 1000, so part 1 covers 0 to 1030 and part 2 starts at 970; the two overlap by 60
// pixels around the middle.
TEST(VerticalSheetImage, SplitRunsAlongTheHeight) {
    struct cut_case {
        const char* name;
        double extend_in;
        int part;
        QRect expected;
        double extension_pt;
    };
    const cut_case cases[] = {
        {"upper half reaches 30 pixels below the middle", 0.1, 1, {0, 0, 1500, 1030}, 7.2},
        {"lower half reaches 30 pixels above the middle", 0.1, 2, {0, 970, 1500, 1030}, 7.2},
        {"no extension: exact upper half", 0, 1, {0, 0, 1500, 1000}, 0},
        {"no extension: exact lower half", 0, 2, {0, 1000, 1500, 1000}, 0},
    };
    const unit_points pt{"in"};
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension is counted at the image's own resolution (300 ppi).
        const double overlap = overlap_px(c.extend_in, "in", 300);
        EXPECT_EQ(part_geometry(QSize(1500, 2000), 2, c.part, overlap, false), c.expected);
        EXPECT_DOUBLE_EQ(pt(c.extend_in), c.extension_pt);
    }
}

// ---- Page fill and image placement ----

TEST(VerticalSheetFill, StripsKeepToTheBindingSide) {
    // The worked example: album page 500 x 300, image part 480 x 280 with a 10 point extension,
    // the page 20 points from the cell's left edge; the "e" page's binding margin is 15 points.
    const image_box odd = vertical_image_box(500, 300, false, 480, 560, 2, true);
    // The part is 560 / 2 = 280 high, so 20 points stay free below it and 10 at each side. The
    // image starts at 20 + 10 = 30 and is 280 + 10 high. Image and side strips end at 310, 10
    // points above the page. The upper margin is 0, so there is no fourth strip.
    const page_drawing o = vertical_page_drawing(odd, true, 20, 15, 500, 300, 10);
    EXPECT_EQ(o.strips, (std::vector<pt_rect>{{20, 0, 10, 310}, {510, 0, 10, 310}, {20, 0, 500, 20}}));
    EXPECT_EQ(o.image, (pt_rect{30, 20, 480, 290}));
    EXPECT_EQ(o.album_page, (pt_rect{20, 0, 500, 300}));

    const image_box even = vertical_image_box(500, 300, false, 480, 560, 2, false);
    // The e page is raised by the binding margin of 15, and its extension goes down instead: image
    // and side strips start at 15 - 10 = 5. The free 20 points are at the top, from 15 + 300 - 20
    // = 295.
    const page_drawing e = vertical_page_drawing(even, false, 20, 15, 500, 300, 10);
    EXPECT_EQ(e.strips, (std::vector<pt_rect>{{20, 5, 10, 310}, {510, 5, 10, 310}, {20, 295, 500, 20}}));
    EXPECT_EQ(e.image, (pt_rect{30, 5, 480, 290}));
    EXPECT_EQ(e.album_page, (pt_rect{20, 15, 500, 300}));
}

TEST(VerticalSheetFill, StripCases) {
    struct strip_case {
        const char* name;
        double image_w, image_h;
        size_t strips;
    };
    const strip_case cases[] = {
        {"an image of the page's size leaves no strip", 500, 300, 0},
        {"a smaller whole image gets four strips", 400, 200, 4},
        {"a wider image still gets its side strips, outside the page", 600, 300, 2},
    };
    for (const strip_case& c : cases) {
        SCOPED_TRACE(c.name);
        const image_box box = vertical_image_box(500, 300, false, c.image_w, c.image_h, 1, true);
        const page_drawing d = vertical_page_drawing(box, true, 0, 0, 500, 300, 0);
        // ASSERT stops the test on a wrong count, because the indexes below would otherwise run
        // past the end of the vector. The order is left, right, bottom, top.
        ASSERT_EQ(d.strips.size(), c.strips);
        if (c.strips == 4) {
            EXPECT_EQ(d.strips[2], (pt_rect{0, 0, 500, 50}));    // bottom: the page's whole width
            EXPECT_EQ(d.strips[3], (pt_rect{0, 250, 500, 50}));  // top
        }
        // The side margin is (500 - 600) / 2 = -50, and the strip keeps that negative width, so it
        // runs left from the page's edge. A strip is left out when its margin is zero, not when it
        // is negative.
        if (c.image_w > 500) {
            EXPECT_EQ(d.strips[0], (pt_rect{0, 0, -50, 300}));
        }
    }
}

// ---- Sheet outline ----

TEST(VerticalSheetOutline, LinesInTheMiddleOfTheGaps) {
    const unit_points pt{"mm"};
    outline_grid g;
    g.left = 10;
    g.bottom = 20;
    g.columns = 3;
    g.rows = 2;
    g.ps_w = 100;
    g.ps_h = 150;
    g.g_x = 5;
    g.g_y = 4;
    const std::vector<pt_line> lines = sheet_outline(g, pt);
    // The upright lines come first, one more than the columns, then the level ones, one more than
    // the rows. Index 4 is therefore the lowest level line, half a gap below the block at 20 - 2 =
    // 18 mm.
    ASSERT_EQ(lines.size(), 4u + 3u);
    EXPECT_DOUBLE_EQ(lines[0].x1, 21.26);  // ps(7.5)
    // The next line is one cell and one gap further: 100 + 5 = 105 mm, or 297.64 points.
    EXPECT_DOUBLE_EQ(lines[1].x1, 21.26 + 297.64);
    EXPECT_DOUBLE_EQ(lines[4].y1, pt.signed_pt(18));

    // A block at the sheet's edge puts its first line at -3 mm. The sign has to survive the
    // conversion, or the line would land inside the sheet.
    g.left = 0;
    g.g_x = 6;
    const std::vector<pt_line> outside = sheet_outline(g, pt);
    EXPECT_DOUBLE_EQ(outside[0].x1, -8.5);  // half a gap left of the sheet
    EXPECT_DOUBLE_EQ(outside[1].x1, -8.5 + pt(106));
}

TEST(VerticalSheetOutline, BackSideOutlineIsMirrored) {
    // Sheet 330 mm, 3 columns of 100 mm with 5 mm gaps, block 5 mm from the edge.
    const double left = block_left(true, 330, 5, 3, 100, 5);
    EXPECT_DOUBLE_EQ(left, 15);
    EXPECT_DOUBLE_EQ(block_left(false, 330, 5, 3, 100, 5), 5);
    outline_grid g;
    g.left = left;
    g.columns = 3;
    g.ps_w = 100;
    g.g_x = 5;
    g.ps_h = 100;
    EXPECT_DOUBLE_EQ(sheet_outline(g, unit_points{"mm"}).front().x1, 35.43);
}

// A direction with a single cell gets no lines; otherwise it gets one more than its cells. So 1 x
// 3 has 0 + 4 and 1 x 1 has none.
TEST(VerticalSheetOutline, LineCountsByGrid) {
    struct count_case {
        int columns, rows;
        size_t lines;
    };
    const count_case cases[] = {{3, 2, 7}, {1, 3, 4}, {1, 1, 0}, {3, 1, 4}};
    for (const count_case& c : cases) {
        outline_grid g;
        g.columns = c.columns;
        g.rows = c.rows;
        g.ps_w = g.ps_h = 50;
        EXPECT_EQ(sheet_outline(g, unit_points{"mm"}).size(), c.lines) << c.columns << " x " << c.rows;
    }
}

// The plain call drops the sign, so positions that may be negative need signed_pt. Unit names
// match in capitals too, and a unit it does not know, here "pt", gives 0 instead of the value
// unchanged.
TEST(VerticalSheetUnits, PointsKeepTwoDecimals) {
    EXPECT_DOUBLE_EQ(unit_points{"mm"}(2), 5.67);
    EXPECT_DOUBLE_EQ(unit_points{"mm"}(-3), 8.5);
    EXPECT_DOUBLE_EQ(unit_points{"mm"}.signed_pt(-3), -8.5);
    EXPECT_DOUBLE_EQ(unit_points{"cm"}(1), 28.35);
    EXPECT_DOUBLE_EQ(unit_points{"IN"}(1), 72);
    EXPECT_DOUBLE_EQ(unit_points{"pt"}(1), 0);
}

// ---- Description variables per output group ----

struct recorded_form {
    QStringList titles;
    // Stands in for the user: a text is the form's result, and nullopt means that the window was
    // closed.
    std::function<std::optional<QString>(const QString&)> answer;
    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // in place.
    variables_form form() {
        return [this](const QString& text, const QString& title) {
            titles << title;
            return answer(text);
        };
    }
};

// An opening brace alone decides whether a text is asked about: "only}" is passed over, while
// "{name" is asked about although it is never closed. The titles recorded show which texts were
// asked about and in which order.
TEST(VerticalSheetVariables, OnlyTextsWithABraceAreAsked) {
    recorded_form form;
    form.answer = [](const QString& text) { return QString(text).replace("{name}", "Ann"); };

    description_texts none{"plain", "text", "only}"};
    EXPECT_TRUE(fill_description_variables(none, form.form()));
    EXPECT_TRUE(form.titles.isEmpty());

    description_texts back_only{"plain", "text", "for {name}"};
    EXPECT_TRUE(fill_description_variables(back_only, form.form()));
    EXPECT_EQ(form.titles, QStringList({"Data for Default Page Back"}));
    EXPECT_EQ(back_only.dp_textb, "for Ann");

    form.titles.clear();
    description_texts all{"{name}", "{name}", "{name"};
    EXPECT_TRUE(fill_description_variables(all, form.form()));
    EXPECT_EQ(form.titles, QStringList({"Data for Job Description", "Data for Default Page Front",
                                        "Data for Default Page Back"}));
}

// Cancel hands the text back unchanged and still counts as success, so the brace stays and the
// next call asks again. A closed window returns false at once: the second text is neither asked
// about nor changed.
TEST(VerticalSheetVariables, CancelKeepsTheTextAndAClosedWindowStopsTheJob) {
    recorded_form cancelled;
    cancelled.answer = [](const QString& text) { return text; };
    description_texts texts{"{album}", "", ""};
    EXPECT_TRUE(fill_description_variables(texts, cancelled.form()));
    EXPECT_EQ(texts.desc, "{album}");  // asked again at the next output group
    EXPECT_TRUE(fill_description_variables(texts, cancelled.form()));
    EXPECT_EQ(cancelled.titles.size(), 2);

    recorded_form closed;
    closed.answer = [](const QString&) { return std::nullopt; };
    description_texts left{"{a}", "{b}", ""};
    EXPECT_FALSE(fill_description_variables(left, closed.form()));
    EXPECT_EQ(closed.titles.size(), 1);
    EXPECT_EQ(left.dp_textf, "{b}");
}

}  // namespace

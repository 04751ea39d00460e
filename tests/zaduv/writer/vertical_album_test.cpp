/*
 * Checks a vertical album's layout calculations against numbers worked out by hand, going from the
 * whole sheet to the order of its pages, the image within a page, the split cut, the cell
 * positions and the description texts. A typical test fills a table of small cases, passes each
 * one to a single calculation and compares the result, with the case's name traced so that a
 * failure tells which row it was. The tests share just two constant orientation objects, so they
 * can run in any order. Page and cell positions count upwards from the lower edge, while the split
 * cut counts pixel rows down from the top of the image.
 */
#include <gtest/gtest.h>

#include <QSize>

#include "common/qt_print.h"
#include "shared/module1.h"
#include "shared/split_parts.h"
#include "zaduv/model/album_cell_placement.h"
#include "zaduv/model/description_variables.h"
#include "zaduv/writer/album_orientation.h"
#include "zaduv/writer/album_page_order.h"
#include "zaduv/writer/album_sheet_geometry.h"

// What a vertical album computes: the facing pages lie one above the other, so the binding adds
// to a cell's height, an image is split along its height, and a split part lies against the
// binding edge of its page. Where the horizontal album differs, both are tested side by side.

namespace {

// The case tables further down keep references to this pair instead of copies, so both must live
// as long as the tests do.
const vertical_album vertical;
const horizontal_album horizontal;

// ---- Sheet geometry ----

struct layout_texts {
    // Sizes and counts are texts because an empty one has a meaning of its own: it leaves the
    // value to the calculation, which writes its answer back in the same form. That is why a
    // computed 100 is expected as "100.00" while a typed "90" stays "90".
    const char* alb_wd;
    const char* alb_ht;
    const char* sh_wd;
    const char* sh_ht;
    const char* columns;
    const char* rows;
};

// One row holds what goes in and what must come out. The given texts and the expected ones have
// the same shape since the calculation fills in the snapshot it is handed.
struct geometry_case {
    const char* name;
    layout_texts given;
    double gutter_x, gutter_y;
    const char* left_margin;
    const char* top_margin;
    bool auto_fit, auto_rotate, centre_page;
    const char* desc_loc;
    double desc_margin, bind_margin;
    layout_texts expected;
    // Width and height of one cell with its margins, the gaps between cells, and the lower left
    // corner of the block of cells on the sheet.
    double ps_w, ps_h, g_x, g_y, block_x, block_y;
};

// Each snapshot has one image, 90 wide and 200 high in two parts. Those numbers count only where
// an album size is left empty: the height then becomes 200 / 2 = 100 and the width stays 90.
album_job_snapshot snapshot_of(const geometry_case& c) {
    album_job_snapshot s;
    s.m_alb_wd = c.given.alb_wd;
    s.m_alb_ht = c.given.alb_ht;
    s.m_sh_wd = c.given.sh_wd;
    s.m_sh_ht = c.given.sh_ht;
    s.m_columns = c.given.columns;
    s.m_rows = c.given.rows;
    s.m_gutter_x = c.gutter_x;
    s.m_gutter_y = c.gutter_y;
    s.m_left_margin = c.left_margin;
    s.m_top_margin = c.top_margin;
    s.m_auto_fit = c.auto_fit;
    s.m_auto_rotate = c.auto_rotate;
    s.m_centre_page = c.centre_page;
    s.m_desc_loc = c.desc_loc;
    s.m_desc_margin = c.desc_margin;
    s.m_bind_margin = c.bind_margin;
    s.m_width = {90};
    s.m_height = {200};
    s.m_parts = {2};
    return s;
}

TEST(vertical_album_geometry, worked_examples) {
    // In the first row a cell is 90 + 10 = 100 wide and 60 + 5 = 65 high. Two columns take 2 * 100
    // + 4 = 204 of 300, and a third would need 308; two rows take 134 of 200, and a third would
    // need 203. Centring leaves (300 - 204) / 2 = 48 and (200 - 134) / 2 = 33. Turned to 200 x
    // 300, the sheet holds one column of four rows, again four cells, and the tie goes to the
    // turned sheet.
    const geometry_case cases[] = {
        {"the binding margin adds to the height, the description to the width",
         {"90", "60", "300", "200", "", ""}, 4, 4, "", "", false, false, false, "At Bottom", 10, 5,
         {"90", "60", "300", "200", "2", "2"}, 100, 65, 4, 4, 48, 33},
        {"auto rotate turns the sheet on a tie and replaces the counts",
         {"90", "60", "300", "200", "", ""}, 4, 4, "", "", false, true, false, "At Bottom", 10, 5,
         {"90", "60", "200", "300", "1", "4"}, 100, 65, 4, 4, 50, 14},
        {"descriptions on both sides of the page widen the cell",
         {"90", "60", "300", "200", "1", "1"}, 0, 0, "", "", false, false, false, "At Top & Bottom", 8, 0,
         {"90", "60", "300", "200", "1", "1"}, 106, 60, 0, 0, 97, 70},
        {"an empty album height is one of the first image's two parts",
         {"90", "", "300", "200", "1", "1"}, 0, 0, "", "", false, false, false, "At Bottom", 0, 0,
         {"90", "100.00", "300", "200", "1", "1"}, 90, 100, 0, 0, 105, 50},
        {"an empty album width is the first image's whole width",
         {"", "50", "300", "200", "1", "1"}, 0, 0, "", "", false, false, false, "At Bottom", 0, 0,
         {"90.00", "50", "300", "200", "1", "1"}, 90, 50, 0, 0, 105, 75},
        {"no sheet size: a sheet of one cell, the block at its corner",
         {"90", "60", "", "", "", ""}, 0, 0, "", "", false, false, false, "At Bottom", 10, 5,
         {"90", "60", "100.00", "65.00", "1", "1"}, 100, 65, 0, 0, 0, 0},
        {"centre page shares the free space among three columns",
         {"90", "60", "300", "200", "3", "2"}, 7, 7, "", "", false, false, true, "At Bottom", 0, 0,
         {"90", "60", "300", "200", "3", "2"}, 90, 60, 10, 40, 5, 20},
        {"centre page with one column keeps no gutter",
         {"90", "60", "300", "200", "1", "1"}, 7, 7, "", "", false, false, true, "At Bottom", 0, 0,
         {"90", "60", "300", "200", "1", "1"}, 90, 60, 0, 0, 105, 70},
        {"a top margin puts the highest row that far below the sheet's top",
         {"100", "65", "300", "200", "1", "2"}, 4, 4, "", "10", false, false, false, "At Bottom", 0, 0,
         {"100", "65", "300", "200", "1", "2"}, 100, 65, 4, 4, 100, 56},
        {"auto fit sizes the sheet around the typed grid and margins",
         {"100", "65", "", "", "2", "3"}, 4, 4, "10", "5", true, false, false, "At Bottom", 0, 0,
         {"100", "65", "224.00", "213.00", "2", "3"}, 100, 65, 4, 4, 10, 5},
    };
    for (const geometry_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh snapshot for each case, because the call below overwrites its empty sizes and
        // counts and, with auto rotate, the sheet size too.
        album_job_snapshot s = snapshot_of(c);
        const album_sheet_geometry g = compute_sheet_geometry(s, vertical, true);
        // Every case in the table gives at least one album dimension, so the fallback to a sheet
        // for each page must stay off.
        EXPECT_FALSE(g.one_page_per_sheet);
        EXPECT_EQ(s.m_alb_wd, c.expected.alb_wd);
        EXPECT_EQ(s.m_alb_ht, c.expected.alb_ht);
        EXPECT_EQ(s.m_sh_wd, c.expected.sh_wd);
        EXPECT_EQ(s.m_sh_ht, c.expected.sh_ht);
        EXPECT_EQ(s.m_columns, c.expected.columns);
        EXPECT_EQ(s.m_rows, c.expected.rows);
        // With auto fit these cells give the sheet its size: 2 * 100 + 4 + 2 * 10 = 224 wide and 3
        // * 65 + 2 * 4 + 2 * 5 = 213 high.
        EXPECT_DOUBLE_EQ(g.ps_w, c.ps_w);
        EXPECT_DOUBLE_EQ(g.ps_h, c.ps_h);
        EXPECT_DOUBLE_EQ(g.g_x, c.g_x);
        EXPECT_DOUBLE_EQ(g.g_y, c.g_y);
        // Centre page replaces the typed gaps: 300 - 3 * 90 = 30 free makes gaps of 10 and half a
        // gap, 5, at the edge. With a top margin the corner is counted from above instead: 200 -
        // 10 - 2 * 65 - 4 = 56.
        EXPECT_NEAR(g.grid_left, c.block_x, 1e-9);
        EXPECT_NEAR(g.grid_bottom, c.block_y, 1e-9);
    }
}

TEST(vertical_album_geometry, description_place_sets_the_margins) {
    struct margin_case {
        const char* desc_loc;
        double desc_margin, bind_margin;
        double dm, tdm, bm;
    };
    // A description above or below its page gets a margin of its own, while one in the binding
    // margin takes no extra space but raises that margin to the larger of the two values: 12
    // against 5 gives 12, 12 against 15 gives 15.
    const margin_case cases[] = {
        {"At Bottom", 10, 5, 10, 0, 5},
        {"At Top", 10, 5, 0, 10, 5},
        {"At Top & Bottom", 8, 5, 8, 8, 5},
        {"In Binding Margin", 12, 5, 0, 0, 12},   // the description needs the wider margin
        {"In Binding Margin", 12, 15, 0, 0, 15},  // the binding margin is wide enough already
    };
    for (const margin_case& c : cases) {
        SCOPED_TRACE(std::string(c.desc_loc) + " " + std::to_string(c.bind_margin));
        album_job_snapshot s;
        s.m_alb_wd = "90";
        s.m_alb_ht = "60";
        s.m_desc_loc = c.desc_loc;
        s.m_desc_margin = c.desc_margin;
        s.m_bind_margin = c.bind_margin;
        const album_sheet_geometry g = compute_sheet_geometry(s, vertical, true);
        EXPECT_EQ(g.dm, c.dm);
        EXPECT_EQ(g.tdm, c.tdm);
        EXPECT_EQ(g.bm, c.bm);
        // Both description margins widen the cell and the binding margin heightens it, so a
        // description moved into the binding leaves the cell 90 wide and makes it 60 + 12 = 72
        // high.
        EXPECT_DOUBLE_EQ(g.ps_w, 90 + c.dm + c.tdm);
        EXPECT_DOUBLE_EQ(g.ps_h, 60 + c.bm);
    }
}

// The same margins make a different cell in each orientation, and an empty album size comes
// from a different share of the first image.
TEST(vertical_album_geometry, cell_and_album_size_in_each_orientation) {
    // The arguments after the page size are the binding margin and the two description margins.
    // Vertical gives 90 + 10 + 2 by 60 + 5, horizontal 90 + 5 by 60 + 10 + 2.
    EXPECT_EQ(vertical.cell_size({90, 60}, 5, 10, 2), QSizeF(102, 65));
    EXPECT_EQ(horizontal.cell_size({90, 60}, 5, 10, 2), QSizeF(95, 72));

    QString wd, ht;
    vertical.fill_album_size(wd, ht, 300, 200, 2);
    EXPECT_EQ(wd, "300.00");
    EXPECT_EQ(ht, "100.00");
    // Both texts are emptied so that the horizontal album starts from missing sizes, just as the
    // vertical one did.
    wd.clear();
    ht.clear();
    horizontal.fill_album_size(wd, ht, 300, 200, 2);
    EXPECT_EQ(wd, "150.00");
    // The undivided height comes back without decimals here, whereas the vertical album writes
    // both of its sizes with two.
    EXPECT_EQ(ht, "200");
}

// Without an album size a vertical album lays every page on a sheet of its own even when pages
// are repeated; a horizontal one then takes the first image's size.
TEST(vertical_album_geometry, no_album_size_in_each_orientation) {
    struct size_case {
        bool vertical;
        bool repeat;
        bool one_page_per_sheet;
    };
    const size_case cases[] = {{true, false, true}, {true, true, true}, {false, false, true}, {false, true, false}};
    for (const size_case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + (c.repeat ? ", repeated" : ""));
        album_job_snapshot s;
        s.m_repeat_pages = c.repeat;
        // Counts other than one are typed on purpose, so that the reset to a single cell shows in
        // the snapshot.
        s.m_rows = "2";
        s.m_columns = "3";
        s.m_width = {300};
        s.m_height = {200};
        s.m_parts = {2};
        const album_writer_policy policy = c.vertical ? vertical_policy() : horizontal_policy();
        // The two classes have no common type that the conditional operator could find by itself.
        // Casting one side to the base makes the result a reference to it, so neither object is
        // copied or sliced.
        const album_orientation& o = c.vertical ? static_cast<const album_orientation&>(vertical) : horizontal;
        const album_sheet_geometry g = compute_sheet_geometry(s, o, policy.one_page_per_sheet_when_repeating);
        EXPECT_EQ(g.one_page_per_sheet, c.one_page_per_sheet);
        if (g.one_page_per_sheet) {
            EXPECT_EQ(s.m_rows, "1");
            EXPECT_EQ(s.m_columns, "1");
        }
    }
    // Page numbers run on across the images: 1 + 2 + 1 parts make four faces of one page each.
    EXPECT_EQ(one_page_per_sheet_faces({1, 2, 1}), QStringList({"1", "2", "3", "4"}));
}

// ---- Sheet composition ----

QStringList pages(int first, int last) {
    // Both ends are included, and a last number below the first gives an empty list.
    QStringList p;
    for (int k = first; k <= last; ++k) p << QString::number(k);
    return p;
}

TEST(vertical_album_composition, worked_examples) {
    struct order_case {
        const char* name;
        int rows, columns;
        bool two_sided, repeat, combine, cut_stack;
        QStringList pages;
        QStringList faces;
    };
    // Each face is one text, its cells read row by row, with 0 for an empty cell. A back has its
    // rows mirrored, so that page 2 lies behind page 1: front "1 3 5 7", back "4 2 8 6". Cut and
    // stack steps by the number of sheets: ten pages on four cells need three sheets, so the first
    // side holds 1, 4, 7 and 10. Repeated two-sided pages are taken in turn, 1 2 3 1, which gives
    // front "1 3" and mirrored back "1 2".
    const order_case cases[] = {
        {"one-sided", 2, 2, false, false, true, false, pages(1, 5), {"1 2 3 4", "5 0 0 0"}},
        {"two-sided", 2, 2, true, false, true, false, pages(1, 10), {"1 3 5 7", "4 2 8 6", "9 0 0 0", "0 10 0 0"}},
        {"two-sided, a back without a page", 2, 2, true, false, true, false, pages(1, 9),
         {"1 3 5 7", "4 2 8 6", "9 0 0 0", "0 0 0 0"}},
        {"two-sided, one row of three", 1, 3, true, false, true, false, pages(1, 4), {"1 3 0", "0 4 2"}},
        {"cut and stack, one-sided", 2, 2, false, false, true, true, pages(1, 10), {"1 4 7 10", "2 5 8 0", "3 6 9 0"}},
        {"cut and stack, two-sided, one row of two", 1, 2, true, false, true, true, pages(1, 6),
         {"1 5", "6 2", "3 0", "0 4"}},
        {"cut and stack, two-sided", 2, 2, true, false, true, true, pages(1, 9),
         {"1 5 9 0", "6 2 0 0", "3 7 0 0", "8 4 0 0"}},
        {"repeated, combined, one-sided: each page a side of its own", 2, 1, false, true, true, false, pages(1, 2),
         {"1 1", "2 2"}},
        {"repeated, combined, two-sided", 1, 2, true, true, true, false, pages(1, 3), {"1 3", "1 2"}},
        {"repeated, not combined: one side of the first page", 2, 2, false, true, false, false, pages(5, 7),
         {"5 5 5 5"}},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet_order_options o;
        o.rows = c.rows;
        o.columns = c.columns;
        o.double_sided = c.two_sided;
        o.repeat_pages = c.repeat;
        o.repeat_each_page = vertical_policy().repeat_each_page;
        o.combine = c.combine;
        o.cut_stack = c.cut_stack;
        // The order function takes a list it may change, as the next test shows, so it gets a copy
        // and the table stays as written.
        QStringList list = c.pages;
        EXPECT_EQ(sheet_page_order(list, o), c.faces);
    }
}

// "Repeat Pages" on one-sided sheets: every page gets a side of its own in a vertical album;
// a horizontal one fills one side with the pages in turn.
TEST(vertical_album_composition, one_sided_repeat_order_in_each_orientation) {
    sheet_order_options o;
    o.rows = 2;
    o.columns = 1;
    o.repeat_pages = true;
    o.repeat_each_page = vertical_policy().repeat_each_page;
    QStringList vertical_pages = pages(1, 2);
    EXPECT_EQ(sheet_page_order(vertical_pages, o), QStringList({"1 1", "2 2"}));
    // The caller's list is expanded as well, to one entry for each filled cell, so code that uses
    // it afterwards no longer sees the two original pages.
    EXPECT_EQ(vertical_pages, QStringList({"1", "1", "2", "2"}));

    o.repeat_each_page = horizontal_policy().repeat_each_page;
    QStringList horizontal_pages = pages(1, 2);
    EXPECT_EQ(sheet_page_order(horizontal_pages, o), QStringList({"1 2"}));
}

// ---- The image box and the fill strips ----

cell_page_input page_input(bool side_o, QSizeF album, QSizeF image, int parts, double overlap, double binding = 0,
                           double desc = 0) {
    // Sizes and margins are all in one unit, here points. The defaults of zero put the album page
    // at the cell's corner, so tests that leave them out can read positions straight off the page.
    cell_page_input in;
    in.side_o = side_o;
    in.binding = binding;
    in.desc_bottom = desc;
    in.album = album;
    in.image = image;
    in.parts = parts;
    in.overlap = overlap;
    return in;
}

// Unit "in": a 4 x 6 inch image on an 8 x 10 inch album page, 576 x 720 points.
TEST(vertical_album_page, image_box_in_its_album_page) {
    struct box_case {
        const char* name;
        bool side_o;
        int parts;
        QRectF image;
    };
    // The y of a box is its lower edge. The whole image leaves (576 - 288) / 2 = 144 at the sides
    // and (720 - 432) / 2 = 144 above and below. A part is 216 high and moves to the binding
    // instead: 0 on an e page, 720 - 216 = 504 on an o page.
    const box_case cases[] = {
        {"a whole image with a fill is centred both ways", true, 1, {144, 144, 288, 432}},
        {"a split part on an e page touches the page's lower edge", false, 2, {144, 0, 288, 216}},
        {"a split part on an o page touches the page's upper edge", true, 2, {144, 504, 288, 216}},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is first cut to one part's share, 432 / 2 = 216 high, because the layout expects
        // the size of the part and not of the whole image.
        const QSizeF box = vertical.part_box({288, 432}, c.parts);
        EXPECT_EQ(vertical.layout_page(page_input(c.side_o, {576, 720}, box, c.parts, 0)).image, c.image);
    }
    // No fill ("Stretch"): each part is stretched over the whole page.
    const cell_page_layout stretched = vertical.layout_page(page_input(true, {576, 720}, {576, 720}, 2, 0));
    EXPECT_EQ(stretched.image, QRectF(0, 0, 576, 720));
    EXPECT_TRUE(stretched.strips.empty());
}

TEST(vertical_album_page, strips_keep_to_the_binding_side) {
    // Album page 500 x 300, image part 480 x 280 reaching 10 points into the binding, the page
    // 20 points from the cell's left edge; the binding margin of 15 points lies below an e page.
    const cell_page_layout o = vertical.layout_page(page_input(true, {500, 300}, {480, 280}, 2, 10, 15, 20));
    // The image starts at 20 + (500 - 480) / 2 = 30 and is 280 + 10 = 290 high, from 20 up to 310.
    // The side strips follow it past the page into the binding, and the one cross strip fills the
    // 20 points at the far edge. None lies on the binding side, where the image touches the page.
    EXPECT_EQ(o.strips, (std::vector<QRectF>{{20, 0, 10, 310}, {510, 0, 10, 310}, {20, 0, 500, 20}}));
    EXPECT_EQ(o.image, QRectF(30, 20, 480, 290));
    EXPECT_EQ(o.page, QRectF(20, 0, 500, 300));

    const cell_page_layout e = vertical.layout_page(page_input(false, {500, 300}, {480, 280}, 2, 10, 15, 20));
    // The page now begins above the binding margin, at 15, and the image 10 lower, at 5. It ends
    // at 295, so the cross strip fills from there to the page's upper edge at 315.
    EXPECT_EQ(e.strips, (std::vector<QRectF>{{20, 5, 10, 310}, {510, 5, 10, 310}, {20, 295, 500, 20}}));
    EXPECT_EQ(e.image, QRectF(30, 5, 480, 290));
    EXPECT_EQ(e.page, QRectF(20, 15, 500, 300));
}

TEST(vertical_album_page, strip_cases_in_each_orientation) {
    struct strip_case {
        const char* name;
        QSizeF image;
        std::vector<QRectF> vertical_strips;
        std::size_t horizontal_strips;
    };
    const strip_case cases[] = {
        {"an image of the page's size leaves no strip", {500, 300}, {}, 0},
        {"a smaller image: side strips, then bottom and top strips over the page's whole width",
         {400, 200},
         {{0, 0, 50, 300}, {450, 0, 50, 300}, {0, 0, 500, 50}, {0, 250, 500, 50}},
         4},
        {"a wider image keeps its side strips, of negative width, outside the page",
         {600, 300},
         {{0, 0, -50, 300}, {550, 0, -50, 300}},
         0},
    };
    for (const strip_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are compared in order, sides before bottom and top, so a change in the order
        // of the strips fails here too. The horizontal album is held to the number of strips
        // alone.
        EXPECT_EQ(vertical.layout_page(page_input(true, {500, 300}, c.image, 1, 0)).strips, c.vertical_strips);
        EXPECT_EQ(horizontal.layout_page(page_input(true, {500, 300}, c.image, 1, 0)).strips.size(),
                  c.horizontal_strips);
    }
}

// What a page may cover of its cell: the album page with its binding margin, or with the overlap
// of a split part where that reaches further.
TEST(vertical_album_page, bounds_are_the_page_with_its_binding_margin_or_overlap) {
    struct bounds_case {
        const char* name;
        // A reference, since the cases mix both orientations behind their common base and a member
        // held by value would lose the derived behaviour.
        const album_orientation& orientation;
        bool side_o;
        double binding, overlap;
        QRectF bounds;
    };
    // The binding side reaches as far as the larger of margin and overlap. On a vertical e page
    // with binding 5 the page begins at 5, and an overlap of 10 takes the bounds down to 5 - 10 =
    // -5, with a height of 300 + 10 = 310. On an o page the same overlap goes upwards, so the
    // start stays at 0.
    const bounds_case cases[] = {
        {"Ver o: the binding margin above the page", vertical, true, 15, 10, {20, 0, 500, 315}},
        {"Ver e: the binding margin below the page", vertical, false, 15, 10, {20, 0, 500, 315}},
        {"Ver o: an overlap past the binding margin", vertical, true, 5, 10, {20, 0, 500, 310}},
        {"Ver e: an overlap past the binding margin", vertical, false, 5, 10, {20, -5, 500, 310}},
        {"Hor o: the binding margin left of the page", horizontal, true, 15, 10, {0, 20, 515, 300}},
        {"Hor e: the binding margin right of the page", horizontal, false, 15, 10, {0, 20, 515, 300}},
        {"Hor o: an overlap past the binding margin", horizontal, true, 5, 10, {-5, 20, 510, 300}},
        {"Hor e: an overlap past the binding margin", horizontal, false, 5, 10, {0, 20, 510, 300}},
    };
    for (const bounds_case& c : cases) {
        SCOPED_TRACE(c.name);
        const cell_page_layout layout =
            c.orientation.layout_page(page_input(c.side_o, {500, 300}, {480, 280}, 2, c.overlap, c.binding, 20));
        EXPECT_EQ(layout.bounds, c.bounds);
        EXPECT_FALSE(reaches_past_bounds(layout)) << "a part smaller than its page, reaching into its binding";
    }
}

TEST(vertical_album_page, an_image_larger_than_its_page_reaches_past_its_bounds) {
    struct reach_case {
        const char* name;
        const album_orientation& orientation;
        QSizeF image;
        int parts;
        bool reaches;
    };
    // Unit "in": album pages of 8 x 10 in, binding 1 in, overlap 0.5 in.
    const reach_case cases[] = {
        {"stretched over the page", vertical, {576, 720}, 2, false},
        {"Ver: a part of 10 x 3 in, an inch beyond both sides", vertical, {720, 216}, 2, true},
        {"Ver: a whole picture taller than the page", vertical, {288, 800}, 1, true},
        {"Hor: a whole picture taller than the page", horizontal, {288, 800}, 1, true},
        {"Hor: a part wider than the page", horizontal, {600, 432}, 2, true},
        {"Hor: a part smaller than the page", horizontal, {288, 432}, 2, false},
    };
    for (const reach_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides of the sheet are tried because the binding changes edge. A whole picture 800
        // high stands out 40 points at each end of a 720 page: the 72 points of binding take in
        // one end, but the other still passes the bounds. Only split parts get an overlap.
        for (const bool side_o : {true, false})
            EXPECT_EQ(reaches_past_bounds(c.orientation.layout_page(page_input(side_o, {576, 720}, c.image, c.parts,
                                                                               c.parts > 1 ? 36 : 0, 72))),
                      c.reaches);
    }
}

// ---- The split cut ----

TEST(vertical_album_split, runs_along_the_height) {
    struct cut_case {
        const char* name;
        double extend_in;
        int part;
        QRect rect;
    };
    const cut_case cases[] = {
        {"the upper half reaches 30 pixels below the middle", 0.1, 1, {0, 0, 1500, 1030}},
        {"the lower half reaches 30 pixels above the middle", 0.1, 2, {0, 970, 1500, 1030}},
        {"no extension: the exact upper half", 0, 1, {0, 0, 1500, 1000}},
        {"no extension: the exact lower half", 0, 2, {0, 1000, 1500, 1000}},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0.1 inch at the image's own 300 ppi.
        const double overlap = overlap_px(c.extend_in, "in", 300);
        // With two parts, each is its exact share plus the overlap: 2000 / 2 + 30 = 1030 rows, and
        // the second starts at 1000 - 30 = 970.
        EXPECT_EQ(vertical.split_rect({1500, 2000}, 2, c.part, overlap), c.rect);
    }
    EXPECT_DOUBLE_EQ(album_points(0.1, "in"), 7.2);  // the extension drawn into the binding
    // The same cut of a horizontal album runs along the width.
    EXPECT_EQ(horizontal.split_rect({2000, 1500}, 2, 2, 30), QRect(970, 0, 1030, 1500));
    // The overlap is not applied to three parts: the middle one is exactly 1500 / 3 = 500 rows,
    // starting at 500.
    EXPECT_EQ(vertical.split_rect({900, 1500}, 3, 2, 30), QRect(0, 500, 900, 500));
}

// ---- Cell positions and turns of a vertical album's sides ----

struct point {
    double x, y;
};

std::vector<point> walk(const face_grid& grid, bool back, bool top_down) {
    std::vector<point> cells;
    cell_walker w(grid, back, top_down);
    // The walker already stands on the first cell when it is built, so each place is read before
    // moving on. The last advance goes beyond the grid and its position is not read.
    for (int k = 0; k < grid.rows * grid.columns; ++k, w.next()) cells.push_back({w.x(), w.y()});
    return cells;
}

TEST(vertical_album_cells, first_cell_and_advance) {
    // Millimetres: 3 columns of 100 with gaps of 5, rows 150 high with gaps of 4.
    const face_grid grid{330, 10, 20, 100, 150, 5, 4, 2, 3, "mm"};
    const std::vector<point> up = walk(grid, false, false);
    // Start and step are rounded to hundredths of a point before they are added: 28.35 for 10 mm,
    // then 297.64 for each 105 mm. The third column thus lies at 623.63, although 220 mm converted
    // at once would be 623.62.
    const double xs[] = {28.35, 325.99, 623.63};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(up[k].x, xs[k % 3], 1e-9);
        EXPECT_NEAR(up[k].y, k < 3 ? 56.69 : 493.23, 1e-9);
    }
    const std::vector<point> down = walk(grid, false, true);
    // Filling from the top changes only the order of the rows: the first three cells get the upper
    // position and the next three the lower one.
    EXPECT_NEAR(down[0].y, 493.23, 1e-9);
    EXPECT_NEAR(down[3].y, 56.69, 1e-9);

    // The back side of a two-sided job: every row starts at the mirrored place, each term of it
    // converted on its own (42.54, not pt(15) = 42.52).
    const face_grid back{330, 5, 20, 100, 150, 5, 4, 2, 3, "mm"};
    // The sum runs 935.43 - 14.17 - 3 * 283.46 - 2 * 14.17 = 42.54, from the sheet width less the
    // margin, the columns and the gaps.
    const std::vector<point> mirrored = walk(back, true, false);
    EXPECT_NEAR(mirrored[0].x, 42.54, 1e-9);
    EXPECT_NEAR(mirrored[3].x, 42.54, 1e-9);

    // Sheet 300 wide, 3 columns of 90 without gaps, left margin 10: both blocks 10 mm from their edge.
    const face_grid narrow{300, 10, 0, 90, 60, 0, 0, 1, 3, "mm"};
    EXPECT_NEAR(walk(narrow, false, false)[0].x, 28.35, 1e-9);
    // On the back the margin counts from the right edge, so the block starts 300 - 10 - 270 = 20
    // mm from the left: 850.39 - 28.35 - 3 * 255.12 = 56.68.
    EXPECT_NEAR(walk(narrow, true, false)[0].x, 56.68, 1e-9);

    // Rows filled from the top: the first cell's bottom edge at pt(102), else at pt(33).
    const face_grid rows{300, 0, 33, 90, 65, 0, 4, 2, 1, "mm"};
    EXPECT_NEAR(walk(rows, false, true)[0].y, 289.13, 1e-9);
    EXPECT_NEAR(walk(rows, false, false)[0].y, 93.54, 1e-9);
}

TEST(vertical_album_cells, rotate_turns_alternate_columns_side_by_side) {
    // "Rotate" by "Column" on 2 rows of 3 columns.
    for (int ip = 0; ip < 3; ++ip) {
        QString turned;
        for (int column = 1; column <= 3; ++column)
            if (cell_turned(true, "Column", ip, column, 1)) turned += QString::number(column);
        // A column turns when side and column number add up to an even number: column 2 on sides 0
        // and 2, columns 1 and 3 on side 1. Neighbouring columns therefore always differ, and each
        // column changes from one side to the next.
        EXPECT_EQ(turned, ip % 2 == 0 ? "2" : "13") << "side " << ip;
    }
    EXPECT_FALSE(cell_turned(true, "Neither", 0, 2, 2));
    EXPECT_FALSE(cell_turned(false, "Column", 0, 2, 2));
}

// ---- The sheet outline of a vertical album ----

TEST(vertical_album_outline, lines_in_the_middle_of_the_gaps) {
    const face_grid front{330, 10, 20, 100, 150, 5, 4, 2, 3, "mm"};
    const std::vector<QLineF> lines = sheet_outline(front, false);
    // Three columns have four upright lines and two rows have three level ones, the upright ones
    // first and from left to right. The check stops the test on a wrong count, before the lines
    // are read by index.
    ASSERT_EQ(lines.size(), 4u + 3u);
    EXPECT_NEAR(lines[0].x1(), 21.26, 1e-9);  // ps(7.5)
    EXPECT_NEAR(lines[1].x1(), 21.26 + 297.64, 1e-9);

    const face_grid at_edge{330, 0, 20, 100, 150, 6, 4, 2, 3, "mm"};
    const std::vector<QLineF> outside = sheet_outline(at_edge, false);
    // The outer line keeps half a gap from the block even when there is no margin to hold it: 0 -
    // 6 / 2 = -3 mm. The position is not held at the sheet's edge.
    EXPECT_NEAR(outside[0].x1(), -8.5, 1e-9);  // half a gap left of the sheet
    EXPECT_NEAR(outside[1].x1(), -8.5 + album_points(106, "mm"), 1e-9);

    // A back side of a two-sided job: around the mirrored block, 15 mm from the left edge.
    const face_grid back{330, 5, 20, 100, 150, 5, 4, 1, 3, "mm"};
    // The mirrored block begins at 15 mm, and half the gap of 5 before it gives 12.5 mm.
    EXPECT_NEAR(sheet_outline(back, true).front().x1(), 35.43, 1e-9);
}

// ---- Description variables per output group ----

struct recorded_form {
    QStringList titles;
    // Plays the user's reply and must be set before the form is called, since an empty function
    // throws. No value stands for a closed window, and the unchanged text for a cancel.
    std::function<std::optional<QString>(const QString&)> answer;
    variables_form form() {
        // The returned function points back to this object, which must outlive it. The title is
        // noted before the reply, so a question that ends the job is counted too.
        return [this](const QString& text, const QString& title) {
            titles << title;
            return answer(text);
        };
    }
};

TEST(vertical_album_variables, only_texts_with_a_brace_are_asked_in_order) {
    recorded_form form;
    form.answer = [](const QString& text) { return QString(text).replace("{name}", "Ann"); };

    // A closing brace alone does not make a text a question; the opening one decides.
    QString desc = "plain", front = "text", back = "only}";
    EXPECT_TRUE(fill_description_variables(desc, front, back, form.form()));
    EXPECT_TRUE(form.titles.isEmpty());

    back = "for {name}";
    EXPECT_TRUE(fill_description_variables(desc, front, back, form.form()));
    EXPECT_EQ(form.titles, QStringList({"Data for Default Page Back"}));
    EXPECT_EQ(back, "for Ann");

    form.titles.clear();
    desc = front = "{name}";
    // An opening brace without its partner is enough to be asked, even though this reply finds
    // nothing to replace in it.
    back = "{name";
    EXPECT_TRUE(fill_description_variables(desc, front, back, form.form()));
    EXPECT_EQ(form.titles, QStringList({"Data for Job Description", "Data for Default Page Front",
                                        "Data for Default Page Back"}));
}

TEST(vertical_album_variables, cancel_keeps_the_text_and_a_closed_window_stops_the_job) {
    recorded_form cancelled;
    cancelled.answer = [](const QString& text) { return text; };
    QString desc = "{album}", front, back;
    EXPECT_TRUE(fill_description_variables(desc, front, back, cancelled.form()));
    EXPECT_EQ(desc, "{album}");  // asked again at the next output group
    EXPECT_TRUE(fill_description_variables(desc, front, back, cancelled.form()));
    // The text still holds its brace after the first cancel, so the second call asks for it again.
    EXPECT_EQ(cancelled.titles.size(), 2);

    recorded_form closed;
    closed.answer = [](const QString&) { return std::nullopt; };
    QString a = "{a}", b = "{b}", none;
    // The first refusal ends the call at once: the second text has a brace as well, but it is
    // neither asked about nor changed.
    EXPECT_FALSE(fill_description_variables(a, b, none, closed.form()));
    EXPECT_EQ(closed.titles.size(), 1);
    EXPECT_EQ(b, "{b}");
}

}  // namespace

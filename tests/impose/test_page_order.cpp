// Page order per repeat mode, the worked examples row by row.
#include <gtest/gtest.h>

#include <QStringList>

#include "impose/page_order.h"

namespace {

// Checks which page lands in which cell when a job is laid out, for the repeat modes, one- and
// two-sided, with and without cut and stack. Each table row goes through order_pages, and both
// halves of the result are compared as text: the pages by position, then the cells of each sheet
// side. Pages and grid fix both strings, so they have to change together. The remaining tests
// cover what the table can't show: the blank-pages question, the refusals, and odd page counts on
// two-sided whole columns or rows.
struct Case {
    const char* name;
    repeat_mode repeat;
    int pages;
    bool duplex;
    bool cut_stack;
    int ocol, orow;
    const char* sequence;  // p_p from position 1
    const char* sides;     // ipage, entries separated by " ; "
};

QString sequence_text(const std::vector<int>& sequence) { return side_text(sequence); }

QString sides_text(const page_order& order) {
    QStringList sides;
    for (const auto& side : order.sides) sides << side_text(side);
    return sides.join(QStringLiteral(" ; "));
}

const auto off = repeat_mode::repeat_off;
const auto on = repeat_mode::repeat_on;
const auto page_wise = repeat_mode::page_wise;
const auto columns = repeat_mode::column_wise;
const auto rows = repeat_mode::row_wise;

// With cut and stack, pages run on through the pile of sheets before they move to the next cell: 8
// pages on two one-sided sheets give cell 1 pages 1 and 2 and cell 2 pages 3 and 4, so the sides
// read 1 3 5 7 and 2 4 6 8.
TEST(page_order, worked_examples) {
    // In both strings 0 is a blank cell, and a side lists its cells row by row. With 5 pages,
    // repeat on and two sides, positions 1 to 8 hold 1 2 3 4 5 1 2 3: the front takes the odd
    // positions, 1 3 5 2, and the back takes positions 4, 2, 8, 6, each row reversed so that page
    // 2 lies behind page 1. Page wise divides the cells by the pages and gives the rest to the
    // last one: 8 cells for 3 pages are 2, 2 and 4.
    const Case cases[] = {
        {"off, blanks added, one-sided", off, 5, false, false, 2, 2, "1 2 3 4 5 0 0 0", "1 2 3 4 ; 5 0 0 0"},
        {"off, blanks added, two-sided", off, 5, true, false, 2, 2, "1 2 3 4 5 0 0 0", "1 3 5 0 ; 4 2 0 0"},
        {"on, one-sided", on, 5, false, false, 2, 2, "1 2 3 4 5 1 2 3", "1 2 3 4 ; 5 1 2 3"},
        {"on, two-sided backs page 5 with page 1", on, 5, true, false, 2, 2, "1 2 3 4 5 1 2 3", "1 3 5 2 ; 4 2 3 1"},
        {"a full sheet, off", off, 8, true, false, 2, 2, "1 2 3 4 5 6 7 8", "1 3 5 7 ; 4 2 8 6"},
        {"a full sheet, on", on, 8, true, false, 2, 2, "1 2 3 4 5 6 7 8", "1 3 5 7 ; 4 2 8 6"},
        {"a full sheet, page wise", page_wise, 8, true, false, 2, 2, "1 2 3 4 5 6 7 8", "1 3 5 7 ; 4 2 8 6"},
        {"page wise", page_wise, 3, false, false, 2, 2, "1 2 3 3", "1 2 3 3"},
        {"page wise, 2 by 4", page_wise, 3, false, false, 4, 2, "1 1 2 2 3 3 3 3", "1 1 2 2 3 3 3 3"},
        {"page wise, two-sided", page_wise, 2, true, false, 2, 2, "1 2 1 2 1 2 1 2", "1 1 1 1 ; 2 2 2 2"},
        {"page wise, odd two-sided", page_wise, 3, true, false, 2, 2, "1 2 1 2 3 0 3 0", "1 1 3 3 ; 2 2 0 0"},
        {"page wise, two sheets' worth", page_wise, 8, false, false, 2, 2, "1 2 3 4 5 6 7 8", "1 2 3 4 ; 5 6 7 8"},
        {"column wise", columns, 3, false, false, 2, 2, "1 2 3 1 2 3", "1 2 1 2 ; 3 1 3 1 ; 2 3 2 3"},
        {"column wise, two-sided", columns, 4, true, false, 2, 2, "1 2 3 4", "1 3 1 3 ; 4 2 4 2"},
        {"row wise", rows, 3, false, false, 2, 2, "1 2 3 1 2 3", "1 1 2 2 ; 3 3 1 1 ; 2 2 3 3"},
        {"row wise, two-sided", rows, 4, true, false, 2, 2, "1 2 3 4", "1 1 3 3 ; 2 2 4 4"},
        {"cut and stack", off, 8, false, true, 2, 2, "1 2 3 4 5 6 7 8", "1 3 5 7 ; 2 4 6 8"},
        {"cut and stack, two-sided", off, 16, true, true, 2, 2, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
         "1 5 9 13 ; 6 2 14 10 ; 3 7 11 15 ; 8 4 16 12"},
        {"cut and stack after blanks", off, 6, false, true, 2, 2, "1 2 3 4 5 6 0 0", "1 3 5 0 ; 2 4 6 0"},
        {"column wise, two-sided, 2 by 3", columns, 5, true, false, 3, 2, "1 2 3 4 5 1 2 3 4 5 1 2",
         "1 3 5 1 3 5 ; 1 4 2 1 4 2 ; 2 4 1 2 4 1 ; 2 5 3 2 5 3"},
        {"column wise ignores cut and stack", columns, 3, false, true, 2, 2, "1 2 3 1 2 3",
         "1 2 1 2 ; 3 1 3 1 ; 2 3 2 3"},
        {"column wise, a multiple of the columns", columns, 4, false, false, 2, 2, "1 2 3 4", "1 2 1 2 ; 3 4 3 4"},
        {"row wise, the rows a multiple of the pages", rows, 2, false, false, 1, 4, "1 2 1 2", "1 2 1 2"},
    };
    for (const auto& c : cases) {
        // The request takes the page count after the two flags, unlike the order of the fields in
        // Case.
        const page_order_request request{c.repeat, c.duplex, c.cut_stack, c.pages, c.ocol, c.orow};
        // Answering yes lets the repeat-off rows with 5 or 6 pages be padded to full sheets.
        const auto outcome = order_pages(request, [](int) { return true; });
        ASSERT_TRUE(outcome.order) << c.name;
        EXPECT_EQ(sequence_text(outcome.order->sequence), c.sequence) << c.name;
        EXPECT_EQ(sides_text(*outcome.order), c.sides) << c.name;
    }
}

TEST(page_order, blank_pages_are_asked_for_once_and_only_when_missing) {
    std::vector<int> asked;
    const auto ask = [&](bool answer) {
        return [&asked, answer](int blanks) {
            asked.push_back(blanks);
            return answer;
        };
    };
    EXPECT_TRUE(order_pages({off, false, false, 8, 2, 2}, ask(true)).order);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(order_pages({off, false, false, 3, 2, 2}, ask(true)).order);
    // Three pages leave one of four cells empty, so the callback is asked for 1; the 8-page call
    // before it filled two sides and added nothing to the list.
    EXPECT_EQ(asked, std::vector<int>{1});
    const auto declined = order_pages({off, false, false, 3, 2, 2}, ask(false));
    EXPECT_FALSE(declined.order);
    // An empty problem text tells a declined question apart from an error.
    EXPECT_TRUE(declined.problem.isEmpty());
}

TEST(page_order, page_wise_refuses_more_pages_than_a_sheet_holds) {
    const auto outcome = order_pages({page_wise, false, false, 5, 2, 2}, [](int) { return true; });
    // Five pages do not fit the four cells of a side. The table above accepts 8 page-wise on the
    // same grid, where they fill two sides exactly.
    EXPECT_FALSE(outcome.order);
    EXPECT_EQ(outcome.problem, "Invalid Repeat option");
}

// Two-sided whole columns or rows with an odd count: the last page is counted as a pair, so
// every page is laid out and the job still ends.
TEST(page_order, odd_counts_on_two_sided_columns_keep_every_page) {
    struct Odd {
        repeat_mode repeat;
        int pages, ocol, orow;
    };
    const Odd cases[] = {{columns, 1, 2, 2}, {columns, 5, 2, 2}, {rows, 3, 2, 1}, {rows, 7, 3, 3}};
    for (const auto& c : cases) {
        const auto outcome = order_pages({c.repeat, true, false, c.pages, c.ocol, c.orow}, [](int) { return true; });
        ASSERT_TRUE(outcome.order);
        const auto& order = *outcome.order;
        // Each front needs a back, so the number of sides is even although the page count is odd.
        EXPECT_EQ(order.sides.size() % 2, 0u);
        for (int page = 1; page <= c.pages; ++page) {
            bool shown = false;
            for (const auto& side : order.sides)
                for (int cell : side) shown = shown || cell == page;
            EXPECT_TRUE(shown) << "page " << page << " of " << c.pages;
        }
    }
}

TEST(page_order, whole_columns_that_would_need_millions_of_cells_are_refused) {
    // lcm(9973, 9967) columns' worth of sheets.
    const auto outcome = order_pages({columns, false, false, 9967, 9973, 1}, [](int) { return true; });
    // 9967 and 9973 share no factor, so pages and columns first line up after 99,400,891 columns.
    EXPECT_FALSE(outcome.order);
    EXPECT_EQ(outcome.problem, "Invalid Repeat option");
}

}  // namespace

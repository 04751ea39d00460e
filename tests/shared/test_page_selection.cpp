#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

#include "common/qt_print.h"
#include "shared/page_selection.h"

namespace {

TEST(page_selection, a_selected_page_is_found_between_commas) {
    const QString list = expand_page_selection("2,7-9", 10);
    for (int page = 1; page <= 10; ++page) {
        const bool selected = page == 2 || (page >= 7 && page <= 9);
        EXPECT_EQ(list.contains("," + QString::number(page) + ","), selected) << page;
    }
}

// Ranges and page counts are listed up to max_listed_page and no further, so a typed
// 1-100000000 (or an end beyond 64 bits) answers at once instead of freezing the program.
TEST(page_selection, huge_ranges_stop_at_the_documented_bound) {
    QElapsedTimer clock;
    clock.start();
    const QString bound = QString::number(max_listed_page);
    const QString below = QString::number(max_listed_page - 1);

    const QString huge = expand_page_selection("1-100000000", 6);
    EXPECT_TRUE(huge.startsWith(",1,2,3,"));
    EXPECT_TRUE(huge.endsWith("," + below + "," + bound + ","));
    EXPECT_EQ(huge.count(','), max_listed_page + 1);

    EXPECT_EQ(expand_page_selection(below + "-99999999999999999999999", 6),
              "," + below + "," + bound + ",");
    EXPECT_EQ(expand_page_selection(QString::number(max_listed_page + 1) + "-" +
                                        QString::number(max_listed_page + 5), 6), ",");
    EXPECT_TRUE(expand_page_selection("All", 1LL << 40).endsWith("," + bound + ","));
    EXPECT_TRUE(expand_album_page_selection("Even", 1LL << 40).endsWith("," + bound + ","));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(page_selection, a_document_at_the_bound_is_listed_whole) {
    const QString every = expand_page_selection("All", max_listed_page);
    EXPECT_EQ(every, expand_page_selection("1-" + QString::number(max_listed_page), 1));
    EXPECT_EQ(every.count(','), max_listed_page + 1);
}

struct selection_case {
    const char* typed;
    int page_count;
    std::vector<int> pages;
};

const selection_case selection_cases[] = {
    {"1,3-5,9", 6, {1, 3, 4, 5}},  // numbers past the end select nothing
    {"Even", 6, {2, 4, 6}},
    {"odd", 5, {1, 3, 5}},
    {"", 3, {1, 2, 3}},
    {"2-4,9", 5, {2, 3, 4}},
    {"02", 5, {}},                 // kept as typed, so it matches no page
    {"5-3", 5, {}},
    {"3,1", 4, {1, 3}},            // pages are taken in page order
};

TEST(page_selection, selection_gives_exactly_the_listed_pages) {
    for (const selection_case& c : selection_cases)
        EXPECT_EQ(selected_pages(expand_page_selection(c.typed, c.page_count), c.page_count), c.pages) << c.typed;
}

}  // namespace

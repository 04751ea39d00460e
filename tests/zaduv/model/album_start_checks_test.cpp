/*
 * Runs album_start_refusal over a table of inputs that each start from ready(), take the case's
 * change and must give the exact message named, where an empty message means the album may start.
 * The unchanged input is itself a case that passes, so a refusal comes from the change alone.
 * Cases that break two rules at once fix which check answers first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/qt_print.h"

#include "zaduv/model/album_start_checks.h"

namespace {

// The pages pair as Gloss with Gloss and Silk with Silk, and Matt on page 5 has no partner.
album_start_input ready() {
    return {.image_rows = 5, .first_split = "1", .paper = {"Gloss", "Transparent"},
            .page_substrates = {"Gloss", "Gloss", "Silk", "Silk", "Matt"}, .sheet_width = "", .sheet_height = ""};
}

TEST(album_start_refusal, each_check_in_its_order) {
    struct Case { const char* what; std::function<void(album_start_input&)> change; QString message; };
    // "no rows" also enters half a sheet size, and "no transparent substrate" also a split of 2;
    // the earlier check must answer in both.
    const Case cases[] = {
        {"ready", [](album_start_input&) {}, ""},
        {"no rows", [](album_start_input& i) { i.image_rows = 0; i.sheet_width = "1"; }, "Please select IMAGES to convert"},
        {"no transparent substrate", [](album_start_input& i) { i.trans = true; i.paper = {"Gloss"}; i.first_split = "2"; },
         "Transparent substrate missing."},
        {"split first row", [](album_start_input& i) { i.trans = true; i.first_split = "2"; },
         "Transparent Sheet must be of single page width."},
        {"empty split", [](album_start_input& i) { i.trans = true; i.first_split = ""; },
         "Transparent Sheet must be of single page width."},
        {"no trans: nothing checked", [](album_start_input& i) { i.paper = {}; i.first_split = "2"; }, ""},
        {"pairs differ", [](album_start_input& i) { i.duplex = i.separate_substrate = true; i.page_substrates[3] = "Gloss"; },
         "Two sides have different substrates."},
        {"last page unpaired", [](album_start_input& i) { i.duplex = i.separate_substrate = true; }, ""},
        {"not separate", [](album_start_input& i) { i.duplex = true; i.page_substrates[1] = "Silk"; }, ""},
        // With the transparent page 1 the pairs are pages 2 and 3, 4 and 5.
        {"trans pairs", [](album_start_input& i) {
             i.trans = i.duplex = i.separate_substrate = true;
             // Pairing from page 1 would set Transparent against Gloss and refuse this input.
             i.page_substrates = {"Transparent", "Gloss", "Gloss", "Silk", "Silk"};
         }, ""},
        {"trans pairs differ", [](album_start_input& i) {
             // Page 2 is Gloss and page 3 Silk, so the first pair already differs.
             i.trans = i.duplex = i.separate_substrate = true;
             i.page_substrates = {"Transparent", "Gloss", "Silk", "Silk", "Silk"};
         }, "Two sides have different substrates."},
        {"half a sheet size", [](album_start_input& i) { i.sheet_width = "300"; }, "Invalid Sheet Size"},
        {"whole sheet size", [](album_start_input& i) { i.sheet_width = "300"; i.sheet_height = "x"; }, ""},
    };
    for (const Case& c : cases) {
        // A fresh input for each case keeps one change from reaching the next.
        album_start_input input = ready();
        c.change(input);
        EXPECT_EQ(album_start_refusal(input), c.message) << c.what;
    }
}

}  // namespace

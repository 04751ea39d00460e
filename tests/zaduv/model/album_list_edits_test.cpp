/*
 * Checks the edits made to the album's image list: which cells change when a size is typed, where
 * a blank row goes, and which file belongs to each row. The functions take plain values and return
 * what to write or where to insert, so the tests need no window. The order of the returned cell
 * writes is compared too, with the resolution ahead of the side computed from it.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/album_list_edits.h"

namespace {

// Converts the text to a std::string because a std::ostream does not print a QString.
void PrintTo(const cell_write& write, std::ostream* out) {
    *out << "column " << write.column << " = \"" << write.text.toStdString() << '"';
}

// Initial width 100.00, height 150.00, resolution 300 unless a case says otherwise.
TEST(resized_cells, return_in_a_size_cell_rewrites_the_other_two) {
    struct Case {
        const char* name;
        int column;
        const char* typed;
        // Width, height and resolution before any edit. Results are computed from these and not
        // from the cells shown now, so repeated edits do not pile up rounding.
        initial_values initial;
        QList<cell_write> writes;
    };
    // For the first case, 100 x 300 / 70 = 428.57 is rounded to 429, and the height is 150 x 300 /
    // 429 = 104.90; the plain ratio would give 105.00. When the resolution comes out as zero, only
    // that cell is written, because the other side would be divided by it.
    const Case cases[] = {
        {"width: the height follows the whole resolution, not the ratio", width_column, "70", {100, 150, 300},
         {{res_column, "429"}, {height_column, "104.90"}}},
        {"height", height_column, "120", {100, 150, 300}, {{res_column, "375"}, {width_column, "80.00"}}},
        {"resolution", res_column, "200", {100, 150, 300}, {{width_column, "150.00"}, {height_column, "225.00"}}},
        {"a unit typed after the number is passed over", width_column, "70mm", {100, 150, 300},
         {{res_column, "429"}, {height_column, "104.90"}}},
        {"zero typed divides nothing", width_column, "0", {100, 150, 300}, {}},
        {"text typed reads as zero", res_column, "abc", {100, 150, 300}, {}},
        {"no initial resolution: no size follows a zero one", height_column, "120", {100, 150, 0}, {{res_column, "0"}}},
        {"a resolution that rounds to zero", width_column, "100000", {100, 150, 300}, {{res_column, "0"}}},
        // 600 x 400 pixels at 1200 ppi, 0.50 x 0.33 in as listed: the typed size keeps the
        // picture's proportion, not that of its rounded texts (5 x 3.30, 3 x 1.98).
        {"width of a small picture measured unrounded", width_column, "5", {0.5, 1 / 3.0, 1200},
         {{res_column, "120"}, {height_column, "3.33"}}},
        {"a second width of it", width_column, "3", {0.5, 1 / 3.0, 1200}, {{res_column, "200"}, {height_column, "2.00"}}},
        // 300 x 200 pixels at 1200 ppi in cm, listed 0.64 x 0.42 (7.68 x 5.04 from the texts).
        {"resolution of a small picture measured unrounded", res_column, "100", {0.635, 0.635 / 1.5, 1200},
         {{width_column, "7.62"}, {height_column, "5.08"}}},
        {"Split is no size", split_column, "3", {100, 150, 300}, {}},
        {"Pages is no size", pages_column, "3", {100, 150, 300}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resized_cells(c.column, c.typed, c.initial), c.writes) << c.name;
}

TEST(blank_row_place, the_current_row_or_the_end_within_the_rows) {
    struct Case { const char* name; qint64 crow; int rows; bool at_end; std::optional<int> place; };
    // A current row equal to the row count is a valid place, the end; one beyond it is brought
    // back to the end. A negative one gives no place unless the end was asked for, so the result
    // must be tested before use.
    const Case cases[] = {
        {"fresh window, empty list", 0, 0, false, 0},
        {"above the current row", 2, 5, false, 2},
        {"at the end", 2, 5, true, 5},
        {"current row just past the last row", 5, 5, false, 5},
        {"current row long gone: the end", 9, 5, false, 5},
        {"no current row", -1, 5, false, std::nullopt},
        {"no current row: appended at the end all the same", -1, 5, true, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(blank_row_place(c.crow, c.rows, c.at_end), c.place) << c.name;
}

TEST(files_of_rows, a_blank_row_has_no_file_the_others_their_path) {
    // The result keeps one entry per row, the blank one included, so that a row number can index
    // both lists.
    const QList<QFileInfo> files =
        files_of_rows({"a.jpg", "", "b.jpg"}, {"/photos/a.jpg", "", "/photos/b.jpg"});
    // The indexing below needs all three entries.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].filePath(), "/photos/a.jpg");
    EXPECT_TRUE(files[1].filePath().isEmpty());
    EXPECT_EQ(files[2].fileName(), "b.jpg");
}

}  // namespace

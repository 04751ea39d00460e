// The worked examples of the album writers, each set up in the window as a user sets it up
// (fields typed, boxes ticked with the space bar, pop-ups chosen with the arrow keys, pictures
// picked in the file dialog, the album named in its dialog) and printed; the PDF is read back by
// `mutool trace` (where each picture lies), pdfinfo (the sheets), `qpdf --check` and pdftoppm
// renders sampled by pixels (fills and colours).
#include "album_window_job.h"

#include <QHeaderView>
#include <cmath>
#include <map>

#include "placed_pictures.h"
#include "table_clicks.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/model/album_pages.h"

namespace {

// A length in points as the writers take it: two decimals, without its sign.
double pt(double length, const QString& unit) {
    const double per_unit = unit == "in" ? 72.0 : unit == "cm" ? 72 / 2.54 : 72 / 25.4;
    return std::round(std::abs(length) * per_unit * 100) / 100;
}
double pt(double mm) { return pt(mm, "mm"); }

constexpr double tolerance_pt = 0.03;

bool near(double a, double b) { return std::abs(a - b) < tolerance_pt; }

// The cells of a sheet face as the writer lays them out, in the user's unit.
struct cell_grid {
    double sheet_width = 0, sheet_height = 0;  // as the sheet is printed
    int columns = 1, rows = 1;
    double left = 0, bottom = 0;  // the grid's corner from the sheet's left and bottom edges on a front
    double cell_width = 0, cell_height = 0;
    double gutter_x = 0, gutter_y = 0;  // between the cells as they are stepped
    double odd_page_x = 0, odd_page_y = 0;    // the album page's corner in its cell, odd pages
    double even_page_x = 0, even_page_y = 0;  // even pages of a duplex album
    double page_width = 0, page_height = 0;
};

// Where a picture is drawn, in points up from the page's lower left corner.
struct rect {
    double x = 0, y = 0, width = 0, height = 0;
};

::testing::AssertionResult lies_at(const placed_picture& p, const rect& expected) {
    if (near(p.x, expected.x) && near(p.y, expected.y) && near(p.width, expected.width) && near(p.height, expected.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "page " << p.page << ": " << p.width << " x " << p.height << " at " << p.x
                                         << ", " << p.y << "; expected " << expected.width << " x " << expected.height
                                         << " at " << expected.x << ", " << expected.y;
}

// The grid's cells on one face: a back face of a duplex job is mirrored, so that its grid lies
// as far from the right edge as the front's lies from the left; rows run up from the bottom row,
// or down from the top row with "Top Down".
class face_cells {
public:
    face_cells(const cell_grid& g, bool back, bool top_down) : g_(g), top_down_(top_down) {
        start_x_ = back ? pt(g.sheet_width) - pt(g.left) - g.columns * pt(g.cell_width) - (g.columns - 1) * pt(g.gutter_x)
                        : pt(g.left);
        start_y_ = top_down ? pt((g.cell_height + g.gutter_y) * (g.rows - 1) + g.bottom) : pt(g.bottom);
    }
    // The cell of row r and column c, from 1, in the order they are laid.
    double x(int c) const { return start_x_ + (c - 1) * pt(g_.cell_width + g_.gutter_x); }
    double y(int r) const { return start_y_ + (top_down_ ? -1 : 1) * (r - 1) * pt(g_.cell_height + g_.gutter_y); }
    rect page(int r, int c, bool odd) const {
        return {x(c) + pt(odd ? g_.odd_page_x : g_.even_page_x), y(r) + pt(odd ? g_.odd_page_y : g_.even_page_y),
                pt(g_.page_width), pt(g_.page_height)};
    }

private:
    cell_grid g_;
    bool top_down_;
    double start_x_ = 0, start_y_ = 0;
};

// Picture k (from 1) is 100 + k pixels wide: the width in the PDF tells which it is.
constexpr int first_width_px = 100;

// Each face of the PDF as a page-order table writes it: the pictures of each row in the order
// the cells are laid, "0" for an empty cell, the rows joined by " | " from the first laid; a
// picture that lies in no cell is added with where it lies. Pictures are stretched over their
// album pages; in a duplex album odd pages are right-hand pages.
QStringList faces_read(const std::vector<placed_picture>& pictures, int faces, const cell_grid& g, bool duplex,
                       bool top_down) {
    QStringList read;
    for (int face = 1; face <= faces; ++face) {
        const face_cells cells(g, duplex && face % 2 == 0, top_down);
        QVector<QStringList> rows(g.rows, QStringList(g.columns, "0"));
        QStringList astray;
        for (const placed_picture& p : pictures) {
            if (p.page != face) continue;
            const int number = p.width_px - first_width_px;
            const bool odd = !duplex || number % 2 == 1;
            bool placed = false;
            for (int r = 1; r <= g.rows && !placed; ++r)
                for (int c = 1; c <= g.columns && !placed; ++c)
                    if ((placed = lies_at(p, cells.page(r, c, odd)))) rows[r - 1][c - 1] = QString::number(number);
            if (!placed)
                astray << QString("%1 at %2, %3 (%4 x %5)").arg(number).arg(p.x).arg(p.y).arg(p.width).arg(p.height);
        }
        QStringList texts;
        for (const QStringList& row : rows) texts << row.join(' ');
        read << texts.join(" | ") + (astray.isEmpty() ? QString() : " astray: " + astray.join("; "));
    }
    return read;
}

class album_worked_example : public album_window_job {
protected:
    // `count` pictures, picture k of 100 + k by 80 pixels at 30 ppi.
    QStringList numbered_pictures(int count) {
        QStringList files;
        for (int k = 1; k <= count; ++k)
            files << solid_picture(QString("p%1.jpg").arg(k, 2, 10, QChar('0')), "lime", first_width_px + k, 80);
        return files;
    }
    // Album pages of width x height, the pictures taken in as they are: neither "Check Sizes"
    // (which the album size ticks) nor "Split Images"; all sheets in one file.
    void album_page(const QString& direction, const QString& width, const QString& height) {
        choose(window->hor_ver(), direction);
        type(window->alb_wd(), width);
        type(window->alb_ht(), height);
        tick(window->check_size(), false);
        tick(window->split_jpeg(), false);
        tick(window->combine_jpegs(), true);
    }
    // The album printed as "Wedding" in one file, after "Clear Saved" so that every job of a test
    // prints all its pages without a question; false when it was not printed.
    bool print_wedding() {
        show_tab_of(window->TabPanel1(), window->PushButton9());
        QTest::mouseClick(window->PushButton9(), Qt::LeftButton);
        answers.log->messages.clear();
        answers.log->questions.clear();
        name_album("Wedding");
        const bool printed = run_job();
        EXPECT_TRUE(printed) << messages().toStdString();
        if (!printed) return false;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(wedding().toStdString()));
        return true;
    }
    QString wedding() const { return path("Wedding_All.pdf"); }
    // A colour or "Jpeg" of the PAGE INFO pop-up given to one page's column by a click.
    void give_page(int column, int page_row, const QString& entry) {
        choose(window->fill_color_picker(), entry);
        click_table_cell(window->TabPanel1(), window->var_list(), page_row, column);
    }
    // The fill picture chosen in the file dialog that a click on "Background Image" opens.
    void choose_fill_picture(const QString& file) {
        album_file_dialogs::open_file = [file](QWidget*, const QString&, const QString&) { return file; };
        show_tab_of(window->TabPanel1(), window->bg_name());
        QTest::mouseClick(window->bg_name(), Qt::LeftButton);
        ASSERT_EQ(window->bg_name()->text(), QFileInfo(file).fileName());
    }
};

// ---- sheets of cells ----------------------------------------------------------------------------

struct layout_case {
    const char* name;
    // What the user sets, in millimetres; an empty text leaves the field empty.
    const char* direction = "Hor";
    const char* album_width = "";
    const char* album_height = "";
    const char* binding = "0";
    const char* description_at = "At Bottom";
    const char* description_margin = "0";
    const char* sheet_width = "";
    const char* sheet_height = "";
    const char* rows = "";
    const char* columns = "";
    const char* gutter_x = "";
    const char* gutter_y = "";
    const char* left_margin = "";
    const char* top_margin = "";
    bool auto_fit = false, auto_rotate = false, centre_page = false, top_down = false;
    bool duplex = false, one_side = false, cut_stack = false, repeat_pages = false;
    int pictures = 0;
    // What is printed.
    cell_grid grid;
    QStringList faces;
    double front_x_pt = 0, back_x_pt = 0, front_y_pt = 0;  // the worked figures, in points; 0: none given
    QString message = {};  // the job's end as it is shown; empty: one message of a PDF created
};

class album_layout : public album_worked_example {
protected:
    void set_up(const layout_case& c) {
        album_page(c.direction, c.album_width, c.album_height);
        type(window->bind_margin(), c.binding);
        choose(window->desc_loc(), c.description_at);
        type(window->desc_margin(), c.description_margin);
        type(window->sh_wd(), c.sheet_width);
        type(window->sh_ht(), c.sheet_height);
        type(window->rows(), c.rows);
        type(window->columns(), c.columns);
        type(window->gutter_x(), c.gutter_x);
        type(window->gutter_y(), c.gutter_y);
        type(window->left_margin(), c.left_margin);
        type(window->top_margin(), c.top_margin);
        tick(window->auto_fit(), c.auto_fit);
        tick(window->auto_rotate(), c.auto_rotate);
        tick(window->centre_page(), c.centre_page);
        tick(window->top_down(), c.top_down);
        // "Cut && Stack" takes its tick only beside "Duplex" (or a number of sheets to fit in): a
        // one-sided cut and stack is ticked with "Duplex", which is then cleared.
        tick(window->duplex(), c.duplex || c.cut_stack);
        tick(window->cut_stack(), c.cut_stack);
        tick(window->duplex(), c.duplex);
        tick(window->one_side(), c.one_side);
        tick(window->repeat_pages(), c.repeat_pages);
        pick_files(numbered_pictures(c.pictures));
        ASSERT_EQ(window->total()->text(), QString::number(c.pictures));
    }
    void expect_printed_as_worked_out(const layout_case& c) {
        if (!print_wedding()) return;
        const QString pdf = wedding();
        if (c.message.isEmpty()) {
            ASSERT_EQ(answers.log->messages.size(), 1) << messages().toStdString();
            EXPECT_TRUE(answers.log->messages[0].startsWith("PDF Wedding_All.pdf created with")) << messages().toStdString();
        } else {
            EXPECT_EQ(answers.log->messages, QStringList{c.message});
        }
        EXPECT_EQ(answers.log->questions, QStringList());
        const std::vector<std::pair<double, double>> sheets = pdf_test::page_sizes(pdf.toStdString());
        ASSERT_EQ(sheets.size(), std::size_t(c.faces.size()));
        for (const auto& [width, height] : sheets) {
            EXPECT_NEAR(width, pt(c.grid.sheet_width), tolerance_pt);
            EXPECT_NEAR(height, pt(c.grid.sheet_height), tolerance_pt);
        }
        const std::vector<placed_picture> pictures = placed_pictures(pdf);
        EXPECT_EQ(faces_read(pictures, int(c.faces.size()), c.grid, c.duplex, c.top_down), c.faces);
        // The worked figures for the first cell of a front and of a back face, where the pictures
        // were found above.
        const face_cells front(c.grid, false, c.top_down), back(c.grid, c.duplex, c.top_down);
        if (c.front_x_pt > 0) {
            EXPECT_NEAR(front.x(1), c.front_x_pt, 0.011);
        }
        if (c.back_x_pt > 0) {
            EXPECT_NEAR(back.x(1), c.back_x_pt, 0.011);
        }
        if (c.front_y_pt > 0) {
            EXPECT_NEAR(front.y(1), c.front_y_pt, 0.011);
        }
    }
};

// Album pages 200 x 300 mm with a binding margin of 10 and descriptions below them in a margin
// of 15: cells of 210 x 315 mm, the album page 10 mm from the cell's left edge on a right-hand
// page, above the description.
constexpr cell_grid wide_cells{.cell_width = 210, .cell_height = 315, .odd_page_x = 10, .odd_page_y = 15,
                               .even_page_x = 0, .even_page_y = 15, .page_width = 200, .page_height = 300};

cell_grid with(cell_grid g, double sheet_width, double sheet_height, int columns, int rows, double left, double bottom,
               double gutter_x, double gutter_y) {
    g.sheet_width = sheet_width;
    g.sheet_height = sheet_height;
    g.columns = columns;
    g.rows = rows;
    g.left = left;
    g.bottom = bottom;
    g.gutter_x = gutter_x;
    g.gutter_y = gutter_y;
    return g;
}

TEST_F(album_layout, horizontal_sheets_are_laid_out_as_the_worked_examples_say) {
    const layout_case cases[] = {
        {.name = "columns and rows counted from the sheet, the grid centred",
         .album_width = "200", .album_height = "300", .binding = "10", .description_margin = "15",
         .sheet_width = "650", .sheet_height = "450", .gutter_x = "5", .gutter_y = "5", .pictures = 3,
         .grid = with(wide_cells, 650, 450, 3, 1, 5, 67.5, 5, 5), .faces = {"1 2 3"},
         .message = "PDF Wedding_All.pdf created with 3 pages."},
        {.name = "auto rotate turns the sheet that holds more cells turned",
         .album_width = "200", .album_height = "300", .binding = "10", .description_margin = "15",
         .sheet_width = "650", .sheet_height = "450", .gutter_x = "5", .gutter_y = "5", .auto_rotate = true,
         .pictures = 4, .grid = with(wide_cells, 450, 650, 2, 2, 12.5, 7.5, 5, 5), .faces = {"1 2 | 3 4"}},
        {.name = "auto fit sizes the sheet around two columns with their margins",
         .album_width = "200", .album_height = "300", .binding = "10", .description_margin = "15", .rows = "1",
         .columns = "2", .gutter_x = "5", .gutter_y = "5", .left_margin = "10", .top_margin = "20",
         .auto_fit = true, .pictures = 2, .grid = with(wide_cells, 445, 355, 2, 1, 10, 20, 5, 5),
         .faces = {"1 2"}},
        {.name = "a top margin puts the top row 20 mm below the sheet's top edge",
         .album_width = "200", .album_height = "300", .binding = "10", .description_margin = "15",
         .sheet_width = "650", .sheet_height = "675", .gutter_x = "5", .gutter_y = "5", .top_margin = "20",
         .pictures = 6, .grid = with(wide_cells, 650, 675, 3, 2, 5, 20, 5, 5), .faces = {"1 2 3 | 4 5 6"}},
        // "Centre Page" empties the gutters: its own take their place.
        {.name = "centre page shares the free width among three columns",
         .album_width = "200", .album_height = "300", .binding = "10", .description_margin = "15",
         .sheet_width = "650", .sheet_height = "450", .centre_page = true,
         .pictures = 3, .grid = with(wide_cells, 650, 450, 3, 1, 20.0 / 6, 67.5, 40.0 / 6, 0), .faces = {"1 2 3"}},
        {.name = "centre page puts one column in the middle",
         .album_width = "200", .album_height = "300", .binding = "10", .description_margin = "15",
         .sheet_width = "650", .sheet_height = "450", .columns = "1", .centre_page = true, .pictures = 1,
         .grid = with(wide_cells, 650, 450, 1, 1, 220, 67.5, 0, 0), .faces = {"1"}},
        {.name = "a description in the binding margin widens it and leaves no margin below",
         .album_width = "200", .album_height = "300", .binding = "10", .description_at = "In Binding Margin",
         .description_margin = "15", .pictures = 2,
         .grid = {.sheet_width = 215, .sheet_height = 300, .cell_width = 215, .cell_height = 300, .odd_page_x = 15,
                  .page_width = 200, .page_height = 300},
         .faces = {"1", "2"}},
        {.name = "descriptions at top and bottom each add their margin",
         .album_width = "200", .album_height = "300", .binding = "10", .description_at = "At Top & Bottom",
         .description_margin = "15", .pictures = 1,
         .grid = {.sheet_width = 210, .sheet_height = 330, .cell_width = 210, .cell_height = 330, .odd_page_x = 10,
                  .odd_page_y = 15, .page_width = 200, .page_height = 300},
         .faces = {"1"}},
        {.name = "the back of a duplex sheet mirrors the front's left margin",
         .album_width = "150", .album_height = "100", .sheet_width = "320", .sheet_height = "450", .rows = "1",
         .columns = "2", .gutter_x = "4", .left_margin = "5", .duplex = true, .pictures = 4,
         .grid = {.sheet_width = 320, .sheet_height = 450, .columns = 2, .left = 5, .bottom = 175, .cell_width = 150,
                  .cell_height = 100, .gutter_x = 4, .page_width = 150, .page_height = 100},
         .faces = {"1 3", "4 2"}, .front_x_pt = 14.17, .back_x_pt = 31.18},
        {.name = "the back of a duplex sheet of three columns",
         .album_width = "100", .album_height = "100", .sheet_width = "340", .sheet_height = "200", .rows = "1",
         .columns = "3", .gutter_x = "5", .left_margin = "10", .duplex = true, .pictures = 6,
         .grid = {.sheet_width = 340, .sheet_height = 200, .columns = 3, .left = 10, .bottom = 50, .cell_width = 100,
                  .cell_height = 100, .gutter_x = 5, .page_width = 100, .page_height = 100},
         .faces = {"1 3 5", "6 4 2"}, .front_x_pt = 28.35, .back_x_pt = 56.71},
        {.name = "one side orders a duplex job single-sided and still mirrors its second faces",
         .album_width = "100", .album_height = "50", .sheet_width = "320", .sheet_height = "120", .rows = "2",
         .columns = "2", .left_margin = "5", .duplex = true, .one_side = true, .pictures = 8,
         .grid = {.sheet_width = 320, .sheet_height = 120, .columns = 2, .rows = 2, .left = 5, .bottom = 10,
                  .cell_width = 100, .cell_height = 50, .page_width = 100, .page_height = 50},
         .faces = {"1 2 | 3 4", "5 6 | 7 8"}},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up(c);
        expect_printed_as_worked_out(c);
    }
}

// Pages on sheets of 2 x 2 cells of 100 x 50 mm, no margins: the worked page orders.
constexpr cell_grid two_by_two{.sheet_width = 200, .sheet_height = 100, .columns = 2, .rows = 2, .cell_width = 100,
                               .cell_height = 50, .page_width = 100, .page_height = 50};

TEST_F(album_layout, horizontal_pages_follow_the_worked_page_orders) {
    const layout_case cases[] = {
        {.name = "duplex", .album_width = "100", .album_height = "50", .sheet_width = "200", .sheet_height = "100",
         .duplex = true, .pictures = 10, .grid = two_by_two,
         .faces = {"1 3 | 5 7", "4 2 | 8 6", "9 0 | 0 0", "0 10 | 0 0"},
         .message = "PDF Wedding_All.pdf created with 10 pages."},
        {.name = "duplex, cut and stack", .album_width = "100", .album_height = "50", .sheet_width = "200",
         .sheet_height = "100", .duplex = true, .cut_stack = true, .pictures = 10, .grid = two_by_two,
         .faces = {"1 5 | 9 0", "6 2 | 0 10", "3 7 | 0 0", "8 4 | 0 0"}},
        {.name = "one-sided, cut and stack", .album_width = "100", .album_height = "50", .sheet_width = "200",
         .sheet_height = "100", .cut_stack = true, .pictures = 10, .grid = two_by_two,
         .faces = {"1 4 | 7 10", "2 5 | 8 0", "3 6 | 9 0"}},
        // Only the first four pages fill the one sheet.
        {.name = "one-sided, repeat pages", .album_width = "100", .album_height = "50", .sheet_width = "200",
         .sheet_height = "100", .repeat_pages = true, .pictures = 7, .grid = two_by_two, .faces = {"1 2 | 3 4"}},
        {.name = "duplex, repeat pages", .album_width = "100", .album_height = "50", .sheet_width = "200",
         .sheet_height = "100", .duplex = true, .repeat_pages = true, .pictures = 2, .grid = two_by_two,
         .faces = {"1 1 | 1 1", "2 2 | 2 2"}},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up(c);
        expect_printed_as_worked_out(c);
    }
}

// A vertical album's binding runs across the page: the binding margin lies above a right-hand
// (odd) page and below a left-hand one, and the descriptions beside it.
TEST_F(album_layout, vertical_sheets_are_laid_out_as_the_worked_examples_say) {
    // Album pages 90 x 60 mm, binding margin 5, descriptions "At Bottom" in a margin of 10: cells
    // of 100 x 65 mm, the album page 10 mm from the cell's left edge, 5 mm up on an even page.
    const cell_grid cells{.cell_width = 100, .cell_height = 65, .odd_page_x = 10, .even_page_x = 10,
                          .even_page_y = 5, .page_width = 90, .page_height = 60};
    const layout_case cases[] = {
        {.name = "ten pictures on duplex sheets of 300 x 200 mm", .direction = "Ver", .album_width = "90",
         .album_height = "60", .binding = "5", .description_margin = "10", .sheet_width = "300",
         .sheet_height = "200", .gutter_x = "4", .gutter_y = "4", .duplex = true, .pictures = 10,
         .grid = with(cells, 300, 200, 2, 2, 48, 33, 4, 4),
         .faces = {"1 3 | 5 7", "4 2 | 8 6", "9 0 | 0 0", "0 10 | 0 0"},
         .message = "PDF Wedding_All.pdf created with 10 pages."},
        {.name = "auto rotate: one column of four rows on the turned sheet", .direction = "Ver", .album_width = "90",
         .album_height = "60", .binding = "5", .description_margin = "10", .sheet_width = "300",
         .sheet_height = "200", .gutter_x = "4", .gutter_y = "4", .auto_rotate = true, .pictures = 4,
         .grid = with(cells, 200, 300, 1, 4, 50, 14, 4, 4), .faces = {"1 | 2 | 3 | 4"}},
        {.name = "a top margin of 10 mm", .direction = "Ver", .album_width = "90", .album_height = "60",
         .binding = "5", .description_margin = "10", .sheet_width = "300", .sheet_height = "200", .gutter_x = "4",
         .gutter_y = "4", .top_margin = "10", .pictures = 4, .grid = with(cells, 300, 200, 2, 2, 48, 56, 4, 4),
         .faces = {"1 2 | 3 4"}},
        {.name = "top down fills the top row first", .direction = "Ver", .album_width = "90", .album_height = "60",
         .binding = "5", .description_margin = "10", .sheet_width = "300", .sheet_height = "200", .gutter_x = "4",
         .gutter_y = "4", .top_down = true, .pictures = 4, .grid = with(cells, 300, 200, 2, 2, 48, 33, 4, 4),
         .faces = {"1 2 | 3 4"}, .front_y_pt = 289.13},
        {.name = "auto fit around two columns and three rows", .direction = "Ver", .album_width = "90",
         .album_height = "60", .binding = "5", .description_margin = "10", .rows = "3", .columns = "2",
         .gutter_x = "4", .gutter_y = "4", .left_margin = "10", .top_margin = "5", .auto_fit = true, .pictures = 6,
         .grid = with(cells, 224, 213, 2, 3, 10, 5, 4, 4), .faces = {"1 2 | 3 4 | 5 6"}},
        {.name = "centre page spreads three columns of 90 mm", .direction = "Ver", .album_width = "90",
         .album_height = "60", .binding = "5", .sheet_width = "300", .sheet_height = "200", .rows = "2",
         .centre_page = true, .pictures = 6,
         .grid = {.sheet_width = 300, .sheet_height = 200, .columns = 3, .rows = 2, .left = 5, .bottom = 17.5,
                  .cell_width = 90, .cell_height = 65, .gutter_x = 10, .gutter_y = 35, .even_page_y = 5,
                  .page_width = 90, .page_height = 60},
         .faces = {"1 2 3 | 4 5 6"}},
        {.name = "a description in the binding margin of 12 mm", .direction = "Ver", .album_width = "90",
         .album_height = "60", .binding = "5", .description_at = "In Binding Margin", .description_margin = "12",
         .duplex = true, .pictures = 2,
         .grid = {.sheet_width = 90, .sheet_height = 72, .cell_width = 90, .cell_height = 72, .even_page_y = 12,
                  .page_width = 90, .page_height = 60},
         .faces = {"1", "2"}},
        {.name = "descriptions at top and bottom", .direction = "Ver", .album_width = "90", .album_height = "60",
         .binding = "5", .description_at = "At Top & Bottom", .description_margin = "8", .pictures = 1,
         .grid = {.sheet_width = 106, .sheet_height = 65, .cell_width = 106, .cell_height = 65, .odd_page_x = 8,
                  .page_width = 90, .page_height = 60},
         .faces = {"1"}},
        {.name = "the back of a duplex sheet mirrors the front", .direction = "Ver", .album_width = "90",
         .album_height = "60", .sheet_width = "300", .sheet_height = "200", .rows = "1", .columns = "3",
         .left_margin = "10", .duplex = true, .pictures = 6,
         .grid = {.sheet_width = 300, .sheet_height = 200, .columns = 3, .left = 10, .bottom = 70, .cell_width = 90,
                  .cell_height = 60, .page_width = 90, .page_height = 60},
         .faces = {"1 3 5", "6 4 2"}, .front_x_pt = 28.35, .back_x_pt = 56.68},
        {.name = "cells stepped across and up", .direction = "Ver", .album_width = "100", .album_height = "150",
         .sheet_width = "330", .sheet_height = "344", .rows = "2", .columns = "3", .gutter_x = "5", .gutter_y = "4",
         .left_margin = "10", .top_margin = "20", .pictures = 6,
         .grid = {.sheet_width = 330, .sheet_height = 344, .columns = 3, .rows = 2, .left = 10, .bottom = 20,
                  .cell_width = 100, .cell_height = 150, .gutter_x = 5, .gutter_y = 4, .page_width = 100,
                  .page_height = 150},
         .faces = {"1 2 3 | 4 5 6"}, .front_x_pt = 28.35, .front_y_pt = 56.69},
        {.name = "cells stepped across and down", .direction = "Ver", .album_width = "100", .album_height = "150",
         .sheet_width = "330", .sheet_height = "344", .rows = "2", .columns = "3", .gutter_x = "5", .gutter_y = "4",
         .left_margin = "10", .top_margin = "20", .top_down = true, .pictures = 6,
         .grid = {.sheet_width = 330, .sheet_height = 344, .columns = 3, .rows = 2, .left = 10, .bottom = 20,
                  .cell_width = 100, .cell_height = 150, .gutter_x = 5, .gutter_y = 4, .page_width = 100,
                  .page_height = 150},
         .faces = {"1 2 3 | 4 5 6"}, .front_x_pt = 28.35, .front_y_pt = 493.23},
        {.name = "the back of a duplex sheet of 330 mm", .direction = "Ver", .album_width = "100",
         .album_height = "150", .sheet_width = "330", .sheet_height = "200", .rows = "1", .columns = "3",
         .gutter_x = "5", .gutter_y = "4", .left_margin = "5", .duplex = true, .pictures = 6,
         .grid = {.sheet_width = 330, .sheet_height = 200, .columns = 3, .left = 5, .bottom = 25, .cell_width = 100,
                  .cell_height = 150, .gutter_x = 5, .gutter_y = 4, .page_width = 100, .page_height = 150},
         .faces = {"1 3 5", "6 4 2"}, .front_x_pt = 14.17, .back_x_pt = 42.54},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up(c);
        expect_printed_as_worked_out(c);
    }
}

TEST_F(album_layout, vertical_pages_follow_the_worked_page_orders) {
    const layout_case cases[] = {
        {.name = "one-sided, cut and stack", .direction = "Ver", .album_width = "100", .album_height = "50",
         .sheet_width = "200", .sheet_height = "100", .cut_stack = true, .pictures = 10, .grid = two_by_two,
         .faces = {"1 4 | 7 10", "2 5 | 8 0", "3 6 | 9 0"}},
        {.name = "duplex, cut and stack, one row of two", .direction = "Ver", .album_width = "100",
         .album_height = "50", .sheet_width = "200", .sheet_height = "50", .duplex = true, .cut_stack = true,
         .pictures = 6,
         .grid = {.sheet_width = 200, .sheet_height = 50, .columns = 2, .cell_width = 100, .cell_height = 50,
                  .page_width = 100, .page_height = 50},
         .faces = {"1 5", "6 2", "3 0", "0 4"}},
        // Every page fills a sheet of its own.
        {.name = "one-sided, repeat pages, two rows of one", .direction = "Ver", .album_width = "100",
         .album_height = "50", .sheet_width = "100", .sheet_height = "100", .repeat_pages = true, .pictures = 2,
         .grid = {.sheet_width = 100, .sheet_height = 100, .rows = 2, .cell_width = 100, .cell_height = 50,
                  .page_width = 100, .page_height = 50},
         .faces = {"1 | 1", "2 | 2"}},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up(c);
        expect_printed_as_worked_out(c);
    }
}

// ---- pictures on their album pages --------------------------------------------------------------

// A picture the PDF should draw: its page, its pixels and where it lies, in points.
struct expected_picture {
    int page = 1;
    int width_px = 0, height_px = 0;
    rect where;
};

void expect_pictures(const QString& pdf, const std::vector<expected_picture>& expected) {
    const std::vector<placed_picture> read = placed_pictures(pdf);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        SCOPED_TRACE("picture " + std::to_string(k + 1));
        EXPECT_EQ(read[k].page, expected[k].page);
        EXPECT_EQ(QSize(read[k].width_px, read[k].height_px), QSize(expected[k].width_px, expected[k].height_px));
        EXPECT_TRUE(lies_at(read[k], expected[k].where));
    }
}

// A point of a page, in points up from its lower left corner, and the colour a render shows there.
struct sample {
    int page = 1;
    double x = 0, y = 0;
    const char* colour = "";
};

// The colours of a PDF at the samples, as pdftoppm renders its pages at one pixel a point.
QStringList colours_at(const QString& pdf, const std::vector<sample>& samples) {
    const std::vector<std::pair<double, double>> sizes = pdf_test::page_sizes(pdf.toStdString());
    std::map<int, pdf_test::image> renders;
    QStringList colours;
    for (const sample& s : samples) {
        if (!renders.count(s.page)) renders[s.page] = pdf_test::render_page(pdf.toStdString(), s.page, 72);
        const double page_height = sizes.at(std::size_t(s.page - 1)).second;
        colours << colour_name(renders[s.page].at(int(s.x), int(page_height - s.y)));
    }
    return colours;
}

QStringList colours_of(const std::vector<sample>& samples) {
    QStringList colours;
    for (const sample& s : samples) colours << s.colour;
    return colours;
}

// The worked example of a cell fill: album pages of 200 x 150 mm (566.93 x 425.2 points) with a
// binding margin of 10 mm (28.35 points) and photos of 1000 x 800 pixels at 144 ppi, listed
// 176.39 x 141.11 mm (500 x 400 points), taken in without "Check Sizes". A page with a fill draws
// the photo at its listed size, centred on the page (33.465 points left and right, 12.6 below and
// above), the fill colour or the fill picture around it; a page without one stretches the photo
// over the whole page whatever its proportions; "None" leaves the sheet's colour around it. Every
// face is one page's cell, its colour the sheet colour of its row: "Yellow" for the first,
// "Gray 50" for the last.
TEST_F(album_worked_example, a_photo_lies_on_its_fill_or_stretched_over_its_page) {
    album_page("Hor", "200", "150");
    type(window->bind_margin(), "10");
    for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns(),
                             window->left_margin(), window->top_margin()})
        type(field, "");
    choose(window->desc_loc(), "At Bottom");
    type(window->desc_margin(), "0");
    tick(window->duplex(), false);
    choose_fill_picture(solid_picture("paper.jpg", "magenta", 300, 200, 72));
    QStringList photos;
    for (int k = 1; k <= 4; ++k) photos << solid_picture(QString("photo%1.jpg").arg(k), "lime", 1000, 800, 144);
    pick_files(photos);
    ASSERT_EQ(column_texts(window->file_list(), width_column), QStringList(4, "176.39"));
    ASSERT_EQ(column_texts(window->file_list(), height_column), QStringList(4, "141.11"));
    tick(window->all_pages(), false);
    give_page(fill_colour_column, 0, "Red");
    give_page(fill_colour_column, 1, "Jpeg");
    give_page(fill_colour_column, 3, "None");
    give_page(sheet_colour_column, 0, "Yellow");
    give_page(sheet_colour_column, 3, "Gray 50");
    ASSERT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"Red", "paper.jpg", "", "None"}));
    ASSERT_EQ(column_texts(window->var_list(), sheet_colour_column), QStringList({"Yellow", "", "", "Gray 50"}));
    if (!print_wedding()) return;
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 4 pages."});
    EXPECT_EQ(pdf_test::page_sizes(wedding().toStdString()),
              (std::vector<std::pair<double, double>>(4, {595.28, 425.2})));
    const rect listed{61.815, 12.6, 500, 400}, whole_page{28.35, 0, 566.93, 425.2};
    expect_pictures(wedding(), {{1, 1000, 800, listed},
                                {2, 300, 200, whole_page},
                                {2, 1000, 800, listed},
                                {3, 1000, 800, whole_page},
                                {4, 1000, 800, listed}});
    // On each page: the binding margin, the strip left of the photo, the strip below it, the photo.
    const std::vector<sample> samples = {
        {1, 14, 212, "yellow"}, {1, 45, 212, "red"},     {1, 300, 6, "red"},      {1, 300, 212, "lime"},
        {2, 14, 212, "white"},  {2, 45, 212, "magenta"}, {2, 300, 6, "magenta"},  {2, 300, 212, "lime"},
        {3, 14, 212, "white"},  {3, 45, 212, "lime"},    {3, 300, 6, "lime"},     {3, 300, 212, "lime"},
        {4, 14, 212, "grey"},   {4, 45, 212, "grey"},    {4, 300, 6, "grey"},     {4, 300, 212, "lime"},
    };
    EXPECT_EQ(colours_at(wedding(), samples), colours_of(samples));
}

// Photos taken in without "Check Sizes" on pages without a fill are stretched over their album
// page, whatever their proportions.
TEST_F(album_worked_example, a_photo_on_a_page_without_a_fill_is_stretched_over_it) {
    struct Case {
        const char* name;
        int width_px, height_px, ppi;
        const char* album_width;
        const char* album_height;
        rect where;
    };
    const Case cases[] = {
        {"a photo of the page's proportion, listed 10.16 x 6.77 mm", 120, 80, 300, "150", "100", {0, 0, 425.2, 283.46}},
        {"a photo of 5:4 on a page of 4:3", 1000, 800, 144, "200", "150", {0, 0, 566.93, 425.2}},
        {"an upright photo on a landscape page", 80, 120, 30, "150", "100", {0, 0, 425.2, 283.46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album_page("Hor", c.album_width, c.album_height);
        for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns()}) type(field, "");
        type(window->bind_margin(), "0");
        type(window->desc_margin(), "0");
        pick_files({solid_picture("photo.jpg", "lime", c.width_px, c.height_px, c.ppi)});
        ASSERT_EQ(cell_text(window->var_list(), 0, fill_colour_column), "");
        if (!print_wedding()) continue;
        EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 1 pages."});
        expect_pictures(wedding(), {{1, c.width_px, c.height_px, c.where}});
    }
}

// An album page given by its width alone takes the first photo's proportion at the intake: 300
// mm wide and a photo of 10 x 6.67 in give a height of 200.00, which ticks "Check Sizes"; the
// photos are fitted to the page and print over it.
TEST_F(album_worked_example, an_album_height_completed_from_the_first_photo_holds_the_photos) {
    choose(window->hor_ver(), "Hor");
    type(window->alb_wd(), "300");
    type(window->alb_ht(), "");
    tick(window->split_jpeg(), false);
    tick(window->combine_jpegs(), true);
    for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns()}) type(field, "");
    type(window->bind_margin(), "0");
    type(window->desc_margin(), "0");
    type(window->min_res(), "20");
    pick_files({solid_picture("a.jpg", "lime", 300, 200, 30), solid_picture("b.jpg", "lime", 300, 200, 30)});
    EXPECT_EQ(window->alb_ht()->text(), "200.00");
    EXPECT_TRUE(window->check_size()->isChecked());
    EXPECT_EQ(row_texts(window->file_list(), 0).mid(width_column, 4), QStringList({"300.00", "200.00", "25", "1"}));
    if (!print_wedding()) return;
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 2 pages."});
    expect_pictures(wedding(), {{1, 300, 200, {0, 0, 850.39, 566.93}}, {2, 300, 200, {0, 0, 850.39, 566.93}}});
}

// The size check's worked example: album pages of 200 x 300 mm under "Hor", "Split Images" and
// "Check Sizes" ticked, photos at 127 ppi (0.2 mm a pixel). A photo of 400 x 300 mm fills two
// facing pages as it is; one of 100 x 150 mm is fitted to its page, in proportion; one of 200 x
// 200 mm is split and fitted by height to 300 x 300 mm, and one of 180 x 300 mm stays so on one
// page: these two are reported not in proportion and their pages filled "White". The photos in
// proportion are stretched over their pages; the others print at their listed size, each half of
// the square one against its binding (on the left of a right-hand page), the narrow one centred.
TEST_F(album_worked_example, photos_print_as_the_size_check_fitted_them) {
    album_page("Hor", "200", "300");
    tick(window->check_size(), true);
    tick(window->split_jpeg(), true);
    for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns()}) type(field, "");
    type(window->bind_margin(), "0");
    type(window->desc_margin(), "0");
    type(window->min_res(), "50");
    pick_files({solid_picture("a.jpg", "lime", 2000, 1500, 127), solid_picture("b.jpg", "lime", 500, 750, 127),
                solid_picture("c.jpg", "lime", 1000, 1000, 127), solid_picture("d.jpg", "lime", 900, 1500, 127)});
    EXPECT_EQ(answers.log->messages, QStringList{"WARNING : c.jpg not in Proportion.\rWARNING : d.jpg not in "
                                                 "Proportion.\rSelect Fill Color option in Page Info"});
    QStringList rows;
    for (int row = 0; row < 4; ++row) rows << row_texts(window->file_list(), row).mid(width_column, 4).join(' ');
    EXPECT_EQ(rows, QStringList({"400.00 300.00 127 2", "200.00 300.00 64 1", "300.00 300.00 85 2",
                                 "180.00 300.00 127 1"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"", "", "", "White", "White", "White"}));
    if (!print_wedding()) return;
    EXPECT_EQ(answers.log->questions, QStringList{"There are 2 warnings. Proceed ?"});
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 6 pages."});
    const rect page{0, 0, 566.93, 850.39}, half_square{0, 0, 425.2, 850.39}, narrow{28.345, 0, 510.24, 850.39};
    expect_pictures(wedding(), {{1, 1000, 1500, page},
                                {2, 1000, 1500, page},
                                {3, 500, 750, page},
                                {4, 500, 1000, half_square},
                                {5, 500, 1000, half_square},
                                {6, 900, 1500, narrow}});
}

// A split photo with a colour fill: each part drawn at its listed size against the binding, the
// "Extend Image" overlap of each part reaching past its page's binding edge, and the colour in
// the rest of the album page. Each face is one page's cell; both sides of one sheet.
struct split_case {
    const char* name;
    const char* direction;
    int width_px, height_px, ppi;
    const char* album_width;
    const char* album_height;
    const char* binding;
    const char* extension;
    const char* sheet_width;
    const char* sheet_height;
    std::vector<expected_picture> pictures;
    std::vector<sample> samples;
};

class album_split_example : public album_worked_example {
protected:
    void expect_printed_as_worked_out(const split_case& c) {
        album_page(c.direction, c.album_width, c.album_height);
        type(window->bind_margin(), c.binding);
        type(window->extend_image(), c.extension);
        type(window->sh_wd(), c.sheet_width);
        type(window->sh_ht(), c.sheet_height);
        for (QLineEdit* field : {window->rows(), window->columns(), window->gutter_x(), window->gutter_y(),
                                 window->left_margin(), window->top_margin()})
            type(field, "");
        type(window->desc_margin(), "0");
        tick(window->duplex(), true);
        // Split in two as it is taken in.
        tick(window->split_jpeg(), true);
        pick_files({solid_picture("photo.jpg", "lime", c.width_px, c.height_px, c.ppi)});
        ASSERT_EQ(window->hor_ver()->currentText(), c.direction);
        ASSERT_EQ(cell_text(window->file_list(), 0, split_column), "2");
        for (int page_row = 0; page_row < 2; ++page_row) give_page(fill_colour_column, page_row, "Red");
        if (!print_wedding()) return;
        EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 2 pages."});
        expect_pictures(wedding(), c.pictures);
        EXPECT_EQ(colours_at(wedding(), c.samples), colours_of(c.samples));
    }
};

// 600 x 200 pixels at 30 ppi, listed 508 x 169.33 mm, split in two over album pages of 300 x 200
// mm with a binding margin of 10 and an overlap of 5 mm: each half is 305 pixels wide (5.9
// pixels of overlap), the second cut from x 294, and drawn 720 + 14.17 points wide; the first
// page's half lies against its binding on the left, reaching 14.17 points into it, the second's
// against the spine on the right, reaching past the page's right edge into its binding.
TEST_F(album_split_example, a_horizontal_split_photo_reaches_into_the_binding_by_its_overlap) {
    const split_case c{
        .name = "horizontal", .direction = "Hor", .width_px = 600, .height_px = 200, .ppi = 30,
        .album_width = "300", .album_height = "200", .binding = "10", .extension = "5", .sheet_width = "",
        .sheet_height = "",
        .pictures = {{1, 305, 200, {14.18, 43.47, 734.17, 479.99}}, {2, 305, 200, {130.39, 43.47, 734.17, 479.99}}},
        .samples = {{1, 7, 283, "white"}, {1, 400, 283, "lime"}, {1, 800, 283, "red"}, {1, 400, 20, "red"},
                    {2, 60, 283, "red"}, {2, 500, 283, "lime"}, {2, 857, 283, "lime"}, {2, 872, 283, "white"}},
    };
    expect_printed_as_worked_out(c);
}

class album_split_example_in_inches : public album_split_example {
protected:
    void SetUp() override {
        album_split_example::SetUp();
        reopen_in("in");
    }
};

// Vertical albums in inches, album pages of 8 x 10 in (576 x 720 points), photos at 100 ppi.
TEST_F(album_split_example_in_inches, vertical_split_photos_lie_against_the_binding) {
    const split_case cases[] = {
        // 4 x 6 in: each half 288 x 216 points, centred across; the right-hand page's half at the
        // top of its page (504 points of red below it), the left-hand page's at the bottom.
        {.name = "a photo narrower than its pages", .direction = "Ver", .width_px = 400, .height_px = 600,
         .ppi = 100, .album_width = "8", .album_height = "10", .binding = "0", .extension = "0",
         .sheet_width = "", .sheet_height = "",
         .pictures = {{1, 400, 300, {144, 504, 288, 216}}, {2, 400, 300, {144, 0, 288, 216}}},
         .samples = {{1, 288, 612, "lime"}, {1, 288, 250, "red"}, {1, 72, 612, "red"},
                     {2, 288, 108, "lime"}, {2, 288, 500, "red"}, {2, 72, 108, "red"}}},
        // 10 x 6 in split in two on sheets of 12 x 12 in, binding margin 1 in, overlap 0.5 in: the
        // cell of 8 x 11 in lies 2 in from the sheet's left edge and 0.5 in from its bottom. Each
        // half, 720 x 216 points and 36 more of overlap into the binding, overhangs its page by
        // 72 points on both sides: it shows only inside its cell, never beyond it on the sheet.
        {.name = "a photo wider than its pages", .direction = "Ver", .width_px = 1000, .height_px = 600, .ppi = 100,
         .album_width = "8", .album_height = "10", .binding = "1", .extension = "0.5", .sheet_width = "12",
         .sheet_height = "12",
         .pictures = {{1, 1000, 350, {72, 540, 720, 252}}, {2, 1000, 350, {72, 72, 720, 252}}},
         .samples = {{1, 432, 650, "lime"}, {1, 108, 650, "white"}, {1, 756, 650, "white"}, {1, 432, 300, "red"},
                     {1, 432, 770, "lime"}, {1, 432, 810, "white"}, {1, 108, 300, "white"},
                     {2, 432, 200, "lime"}, {2, 108, 200, "white"}, {2, 756, 200, "white"}, {2, 432, 600, "red"},
                     {2, 432, 90, "lime"}, {2, 432, 50, "white"}, {2, 756, 600, "white"}}},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_printed_as_worked_out(c);
    }
}

// A 3:2 photo of 3000 x 2000 pixels taken in with "Check Sizes" fills its album page; a width or
// height typed into its row, as users frame a photo, sets the resolution and the other side from
// the picture's size as it was taken in, and the photo prints at that size, centred on its page
// filled "White".
struct typed_size_case {
    const char* name;
    int column;  // width_column or height_column
    const char* typed;
    QStringList shown;  // width, height, resolution
    rect where;
};

class album_typed_size : public album_worked_example {
protected:
    void expect_printed_as_worked_out(const char* album_width, const char* album_height, int ppi,
                                         const typed_size_case& c) {
        album_page("Hor", album_width, album_height);
        tick(window->check_size(), true);
        for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns()}) type(field, "");
        type(window->bind_margin(), "0");
        type(window->desc_margin(), "0");
        // Above the usual limit of 200 ppi: the photo goes into the PDF as it is.
        type(window->max_res(), "1000");
        pick_files({solid_picture("photo.jpg", "lime", 3000, 2000, ppi)});
        ASSERT_EQ(row_texts(window->file_list(), 0).mid(width_column, 2), QStringList({album_width, album_height}));
        type_row_cell(0, c.column, c.typed);
        EXPECT_EQ(row_texts(window->file_list(), 0).mid(width_column, 3), c.shown);
        give_page(fill_colour_column, 0, "White");
        if (!print_wedding()) return;
        EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 1 pages."});
        EXPECT_EQ(answers.log->questions, QStringList());
        expect_pictures(wedding(), {{1, 3000, 2000, c.where}});
    }
};

TEST_F(album_typed_size, a_width_or_height_typed_in_millimetres_prints_at_that_size) {
    const typed_size_case cases[] = {
        {"width 250", width_column, "250", {"250", "166.56", "305"}, {70.865, 47.395, 708.66, 472.14}},
        {"width 280", width_column, "280", {"280", "186.76", "272"}, {28.345, 18.765, 793.7, 529.4}},
        {"width 101", width_column, "101", {"101", "67.37", "754"}, {282.045, 187.98, 286.3, 190.97}},
        {"height 150", height_column, "150", {"224.78", "150", "339"}, {106.61, 70.865, 637.17, 425.2}},
        {"height 120", height_column, "120", {"180.14", "120", "423"}, {169.88, 113.385, 510.63, 340.16}},
    };
    for (const typed_size_case& c : cases) {
        SCOPED_TRACE(c.name);
        // 254.00 x 169.33 mm at 300 ppi, fitted to 300.00 x 200.00 at 254 ppi.
        expect_printed_as_worked_out("300.00", "200.00", 300, c);
    }
}

class album_typed_size_in_inches : public album_typed_size {
protected:
    void SetUp() override {
        album_typed_size::SetUp();
        reopen_in("in");
    }
};

TEST_F(album_typed_size_in_inches, a_width_or_height_typed_in_inches_prints_at_that_size) {
    const typed_size_case cases[] = {
        {"width 11", width_column, "11", {"11", "7.33", "273"}, {36, 24.12, 792, 527.76}},
        {"width 4.5", width_column, "4.5", {"4.5", "3.00", "667"}, {270, 180, 324, 216}},
        {"height 7.5", height_column, "7.5", {"11.24", "7.5", "267"}, {27.36, 18, 809.28, 540}},
        {"height 5", height_column, "5", {"7.50", "5", "400"}, {162, 108, 540, 360}},
    };
    for (const typed_size_case& c : cases) {
        SCOPED_TRACE(c.name);
        // 10.00 x 6.67 in at 300 ppi, fitted to the page's own size, 12.00 x 8.00 at 250 ppi:
        // in its proportion, never reported.
        expect_printed_as_worked_out("12.00", "8.00", 300, c);
    }
}

}  // namespace

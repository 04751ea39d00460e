// Split photos whose "Extend Image" reaches past their binding margin, printed two or three
// album pages to a face: each picture shows into the room between its page and the next, and never over
// the next album page, on the front and on the mirrored back, laid side by side ("Hor") or one
// above the other ("Ver"). Driven through the window as a user does; the PDF read back with
// `mutool trace` (where each picture lies and what its clips leave of it) and pdftoppm renders.
#include "album_window_job.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "placed_pictures.h"

namespace {

constexpr double points_per_mm = 72 / 25.4;
constexpr double tolerance_pt = 0.05;

// From where to where a picture shows along the binding's axis, in millimetres from the
// sheet's left (bottom) edge.
struct span {
    double from_mm, to_mm;
};

// Where two pictures of a face meet along the binding's axis, and the colour each side.
struct seam {
    int face;
    double at_mm;
    const char* before;  // left of it ("Hor"), below it ("Ver")
    const char* after;
};

struct extend_case {
    const char* name;  // the test's name
    const char* direction;
    const char* sheet_width;
    const char* sheet_height;
    const char* album_width;
    const char* album_height;
    const char* rows;
    const char* columns;
    const char* gutter;      // between the cells, across the binding
    const char* left_margin;
    const char* extension;   // "Extend Image"; the binding margin is 5 mm, the top margin 5 mm
    bool rotate;             // "Rotate" by "Column": the middle column of a front, the outer ones of a back turned
    int photos;              // red, blue, lime
    bool blanks;             // "Blank+Blank": a blank page before the photos and one after
    int photo_w, photo_h;    // in proportion with a spread of two album pages
    double drawn_mm;         // how long each picture is drawn along the binding's axis
    // What shows of each picture, face 1 then face 2, each face in sheet order (left to right,
    // bottom to top), and whether any clip is needed at all.
    std::vector<span> shown;
    std::vector<seam> seams;
    bool clipped;
};

void PrintTo(const extend_case& c, std::ostream* out) { *out << c.name; }

class album_extend_image : public album_window_job, public ::testing::WithParamInterface<extend_case> {
protected:
    std::vector<placed_picture> print(const extend_case& c) {
        choose_direction(c.direction);
        type(window->sh_wd(), c.sheet_width);
        type(window->sh_ht(), c.sheet_height);
        type(window->alb_wd(), c.album_width);
        type(window->alb_ht(), c.album_height);
        type(window->rows(), c.rows);
        type(window->columns(), c.columns);
        type(vertical(c) ? window->gutter_y() : window->gutter_x(), c.gutter);
        type(window->left_margin(), c.left_margin);
        type(window->top_margin(), "5");
        type(window->desc_margin(), "0");
        type(window->bind_margin(), "5");
        type(window->extend_image(), c.extension);
        tick(window->duplex(), true);
        tick(window->head(), c.rotate);
        if (c.rotate) choose(window->row_col(), "Column");
        tick(window->check_size(), true);
        tick(window->split_jpeg(), true);
        if (c.blanks) choose(window->blanks(), "Blank+Blank");
        QStringList files;
        for (const char* colour : {"red", "blue", "lime"})
            if (files.size() < c.photos) files << solid_picture(QString(colour) + ".jpg", colour, c.photo_w, c.photo_h, 100);
        pick_files(files);
        // Taken in at their spreads' size, two album pages each.
        EXPECT_EQ(column_texts(window->file_list(), split_column).count("2"), c.photos);
        const int pages = 2 * c.photos + (c.blanks ? 2 : 0);
        answers.log->messages.clear();
        answers.log->questions.clear();
        name_album("Spreads");
        EXPECT_TRUE(run_job()) << messages().toStdString();
        EXPECT_EQ(answers.log->messages,
                  QStringList{QString("PDF Spreads_All.pdf created with %1 pages.").arg(pages)});
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf().toStdString()));
        std::vector<placed_picture> pictures = placed_pictures(pdf());
        std::sort(pictures.begin(), pictures.end(), [&](const placed_picture& a, const placed_picture& b) {
            return a.page != b.page ? a.page < b.page : along(c, a.shown).first < along(c, b.shown).first;
        });
        return pictures;
    }
    QString pdf() const { return path("Spreads_All.pdf"); }
    static bool vertical(const extend_case& c) { return QString(c.direction) == "Ver"; }
    // A rectangle's extent along the binding's axis, in points.
    static std::pair<double, double> along(const extend_case& c, const QRectF& r) {
        return vertical(c) ? std::pair{r.top(), r.bottom()} : std::pair{r.left(), r.right()};
    }
    // The colour of the face's pixel `mm` along the binding's axis, across the middle of the
    // sheet the other way, as pdftoppm renders it at 72 dpi.
    QString colour_at(const extend_case& c, int face, double mm) {
        const pdf_test::image sheet = pdf_test::render_page(pdf().toStdString(), face, 72);
        const int at = int(std::lround(mm * points_per_mm));
        return colour_name(vertical(c) ? sheet.at(sheet.width / 2, sheet.height - at) : sheet.at(at, sheet.height / 2));
    }
};

const extend_case cases[] = {
    // Both pages of a face take the same side: on the front their bindings lie left of them, the
    // right page's 5 mm the only room between the two; the back is mirrored. The right page's
    // picture, reaching 10 mm left of its page, stops at the left page; on the back the left
    // page's picture stops at the right page.
    {.name = "side_by_side_without_gutter", .direction = "Hor", .sheet_width = "320", .sheet_height = "220",
     .album_width = "150", .album_height = "200", .rows = "1", .columns = "2", .gutter = "0", .left_margin = "5",
     .extension = "10", .rotate = false, .photos = 2, .blanks = false, .photo_w = 600, .photo_h = 400, .drawn_mm = 160,
     .shown = {{0, 160}, {160, 315}, {5, 160}, {160, 320}},
     .seams = {{1, 160, "red", "blue"}, {2, 160, "blue", "red"}}, .clipped = true},
    // A gutter of 5 mm: the room between the pages is the 10 mm the pictures reach, and nothing
    // is cut.
    {.name = "side_by_side_with_a_gutter_wide_enough", .direction = "Hor", .sheet_width = "325", .sheet_height = "220",
     .album_width = "150", .album_height = "200", .rows = "1", .columns = "2", .gutter = "5", .left_margin = "5",
     .extension = "10", .rotate = false, .photos = 2, .blanks = false, .photo_w = 600, .photo_h = 400, .drawn_mm = 160,
     .shown = {{0, 160}, {160, 320}, {5, 165}, {165, 325}},
     .seams = {{1, 160, "red", "blue"}, {2, 165, "blue", "red"}}, .clipped = false},
    // One above the other: on the front the bindings lie above the pages, on the back below; a
    // back face is mirrored across only, so each page lies behind its partner in the same row.
    {.name = "one_above_the_other_without_gutter", .direction = "Ver", .sheet_width = "220", .sheet_height = "320",
     .album_width = "200", .album_height = "150", .rows = "2", .columns = "1", .gutter = "0", .left_margin = "5",
     .extension = "10", .rotate = false, .photos = 2, .blanks = false, .photo_w = 400, .photo_h = 600, .drawn_mm = 160,
     .shown = {{5, 160}, {160, 320}, {0, 160}, {160, 315}},
     .seams = {{1, 160, "red", "blue"}, {2, 160, "red", "blue"}}, .clipped = true},
    // A blank page before the photo's two: on the front the blank first page lies left of the
    // photo's second part, and the part's reach stops at the blank page as at any other.
    {.name = "side_by_side_beside_a_blank_page", .direction = "Hor", .sheet_width = "320", .sheet_height = "220",
     .album_width = "150", .album_height = "200", .rows = "1", .columns = "2", .gutter = "0", .left_margin = "5",
     .extension = "10", .rotate = false, .photos = 1, .blanks = true, .photo_w = 600, .photo_h = 400,
     .drawn_mm = 160, .shown = {{160, 315}, {160, 320}},
     .seams = {{1, 160, "white", "red"}, {2, 160, "white", "red"}}, .clipped = true},
    // Three pages a face, "Rotate" by column: the turned cells' bindings lie on their right, so
    // the second and third pages of each face have their bindings face to face, 10 mm between
    // them. Reaching 15 mm, each of the two pictures shows over both bindings and stops at the
    // other's page; the third, drawn last, is seen where they meet. The first picture reaches
    // 15 mm past its page into the sheet's margin.
    {.name = "side_by_side_turned_by_rotate", .direction = "Hor", .sheet_width = "495", .sheet_height = "220",
     .album_width = "150", .album_height = "200", .rows = "1", .columns = "3", .gutter = "0", .left_margin = "15",
     .extension = "15", .rotate = true, .photos = 3, .blanks = false, .photo_w = 600, .photo_h = 400, .drawn_mm = 165,
     .shown = {{5, 170}, {170, 330}, {320, 480}, {5, 170}, {170, 330}, {320, 480}},
     .seams = {{1, 170, "red", "blue"}, {1, 320, "blue", "lime"}, {2, 170, "lime", "blue"}, {2, 320, "blue", "red"}},
     .clipped = true},
};

TEST_P(album_extend_image, an_overlap_shows_up_to_the_next_album_page_and_never_over_it) {
    const extend_case& c = GetParam();
    const std::vector<placed_picture> pictures = print(c);
    ASSERT_EQ(pictures.size(), c.shown.size());
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const placed_picture& p = pictures[k];
        SCOPED_TRACE("face " + std::to_string(p.page) + ", from " + std::to_string(c.shown[k].from_mm) + " mm");
        const QRectF drawn(p.x, p.y, p.width, p.height);
        // Drawn over its album page and past its binding edge by the extension.
        EXPECT_NEAR(along(c, drawn).second - along(c, drawn).first, c.drawn_mm * points_per_mm, tolerance_pt);
        const auto [from, to] = along(c, p.shown);
        EXPECT_NEAR(from, c.shown[k].from_mm * points_per_mm, tolerance_pt);
        EXPECT_NEAR(to, c.shown[k].to_mm * points_per_mm, tolerance_pt);
        if (!c.clipped) {
            EXPECT_TRUE(same_rect(p.shown, drawn));
        }
        EXPECT_TRUE(shown_on_its_page(p));
    }
    for (const seam& s : c.seams) {
        SCOPED_TRACE("face " + std::to_string(s.face) + " at " + std::to_string(s.at_mm) + " mm");
        EXPECT_EQ(colour_at(c, s.face, s.at_mm - 2.5), QString(s.before));
        EXPECT_EQ(colour_at(c, s.face, s.at_mm + 2.5), QString(s.after));
    }
}

INSTANTIATE_TEST_SUITE_P(albums, album_extend_image, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<extend_case>& info) { return std::string(info.param.name); });

}  // namespace

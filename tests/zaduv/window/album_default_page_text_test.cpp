// The texts of the default front and back pages in a two-sided album with a binding margin: on a
// right-hand page (binding at its left, or above it in a vertical album) and on a left-hand page
// alike, the left block starts and the right block ends 2 mm inside the page's picture, and the
// blocks stand 10 mm above its lower edge, or 10 mm below its upper edge, clear of the binding. Read back with pdftotext -bbox against the picture's edges
// in a pdftoppm render.
#include "album_window_job.h"

#include <QRegularExpression>

#include "description_editor_typing.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/window/list_cells.h"

namespace {

constexpr double mm_pt = 72 / 25.4;
constexpr int render_dpi = 144;

// A word as pdftotext -bbox reads it: its box in points, y counted down from the page's top.
struct word_box {
    QString text;
    double x_min, y_min, x_max, y_max;
};

// The words of every page, by page from 0.
std::vector<std::vector<word_box>> words_by_page(const QString& pdf) {
    const QString html =
        QString::fromStdString(pdf_test::run("pdftotext -bbox " + pdf_test::quoted(pdf.toStdString()) + " -"));
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<std::vector<word_box>> pages;
    for (const QString& page : html.split("<page ").mid(1)) {
        std::vector<word_box>& words = pages.emplace_back();
        for (const QRegularExpressionMatch& m : word.globalMatch(page))
            words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

bool is_blue(pdf_test::rgb p) { return p.r < 90 && p.g < 90 && p.b > 180; }

// The blue picture's edges on a page, in points from the page's top left.
struct picture_edges {
    double left, top, right, bottom;
};

picture_edges blue_picture_on(const QString& pdf, int page) {
    const pdf_test::image rendered = pdf_test::render_page(pdf.toStdString(), page, render_dpi);
    const pdf_test::pixel_box box = pdf_test::box_of(rendered, is_blue);
    const double pt = 72.0 / render_dpi;
    return {box.left * pt, box.top * pt, (box.right + 1) * pt, (box.bottom + 1) * pt};
}

struct album_case {
    const char* direction;
    const char* location;  // "Desc. Location": where the blocks go
};

void PrintTo(const album_case& c, std::ostream* os) { *os << c.direction << ", " << c.location; }

class default_page_text : public album_window_job, public ::testing::WithParamInterface<album_case> {
protected:
    // Four pictures, each an album page of 101.6 x 50.8 mm: a blue front cover, two red pages and a
    // blue back cover, the covers marked default front and back pages in edit mode.
    void take_in_covers_and_pages() {
        window->check_size()->setChecked(false);
        window->alb_wd()->setText("101.60");
        window->alb_ht()->setText("50.80");
        pick_files({solid_picture("1 front.jpg", "blue"), solid_picture("2 page.jpg", "red"),
                    solid_picture("3 page.jpg", "red"), solid_picture("4 back.jpg", "blue")});
        ASSERT_EQ(window->total()->text(), "4");
        QTest::mouseClick(window->edit_button(), Qt::LeftButton);
        answers.log->answers = {true, false, true};  // row 1 the front page; row 4 not the front, the back
        click_row(0, name_column);
        click_row(3, name_column);
        QTest::mouseClick(window->edit_button(), Qt::LeftButton);
        ASSERT_EQ(column_texts(window->file_list(), 10), QStringList({"Defaultf", "", "", "Defaultb"}));
    }
};

TEST_P(default_page_text, blocks_stay_inside_the_picture_on_both_sides_of_the_binding) {
    const album_case& album = GetParam();
    const bool at_bottom = QString(album.location) == "At Bottom";
    window->hor_ver()->setCurrentText(album.direction);
    take_in_covers_and_pages();
    window->duplex()->setChecked(true);
    window->bind_margin()->setText("5");
    window->desc_loc()->setCurrentText(album.location);
    ASSERT_EQ(window->desc_loc()->currentText(), album.location);
    // Parts 1 to 3 are the blocks at the bottom, parts 4 to 6 those at the top.
    const QStringList before = at_bottom ? QStringList() : QStringList{"", "", ""};
    type_in_description_editor(window->olap_label3(), before + QStringList{"FRONTLEFT", "", "FRONTRIGHT"});
    type_in_description_editor(window->olap_label4(), before + QStringList{"BACKLEFT", "", "BACKRIGHT"});
    answers.log->messages.clear();
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    ASSERT_EQ(messages(), "PDF Wedding_All.pdf created with 4 pages.");
    const QString pdf = path("Wedding_All.pdf");
    ASSERT_TRUE(pdf_test::qpdf_check_clean(pdf.toStdString()));
    const std::vector<std::vector<word_box>> pages = words_by_page(pdf);
    ASSERT_EQ(pages.size(), 4u);
    struct cover { int page; const char* left; const char* right; };
    // Page 1 is a right-hand page, page 4 a left-hand one.
    for (const cover& c : {cover{1, "FRONTLEFT", "FRONTRIGHT"}, cover{4, "BACKLEFT", "BACKRIGHT"}}) {
        SCOPED_TRACE(c.left);
        const picture_edges picture = blue_picture_on(pdf, c.page);
        const std::vector<word_box>& words = pages[std::size_t(c.page - 1)];
        ASSERT_EQ(words.size(), 2u);
        const word_box& left = words[0].text == c.left ? words[0] : words[1];
        const word_box& right = words[0].text == c.left ? words[1] : words[0];
        ASSERT_EQ(left.text, c.left);
        ASSERT_EQ(right.text, c.right);
        EXPECT_NEAR(left.x_min, picture.left + 2 * mm_pt, 1.0);
        EXPECT_NEAR(right.x_max, picture.right - 2 * mm_pt, 1.0);
        // The base line, counted down from the page's top as pdftotext counts; the box's lower edge
        // lies a descent below it.
        const double base_line = at_bottom ? picture.bottom - 10 * mm_pt : picture.top + 10 * mm_pt;
        for (const word_box& w : {left, right}) {
            EXPECT_GT(w.y_min, picture.top) << w.text.toStdString();
            EXPECT_LT(w.y_max, base_line + 4) << w.text.toStdString();
            EXPECT_GT(w.y_max, base_line - 2) << w.text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(albums, default_page_text,
                         ::testing::Values(album_case{"Hor", "At Bottom"}, album_case{"Hor", "At Top"},
                                           album_case{"Ver", "At Bottom"}, album_case{"Ver", "At Top"}),
                         [](const ::testing::TestParamInfo<album_case>& info) {
                             return std::string(info.param.direction) + "_" +
                                    QString(info.param.location).remove(' ').toStdString();
                         });

}  // namespace

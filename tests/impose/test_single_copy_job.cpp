// The single-copy writer end to end: inputs built with qpdf, outputs read back by pdftoppm,
// pdftotext, qpdf and the content-stream reader.
#include <qpdf/QPDF.hh>

#include <QFileInfo>
#include <atomic>
#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/comma_locale.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "impose/single_copy_job.h"
#include "pdf/pdf_engine.h"

namespace {

using pdf_test::coloured_page;
using pdf_test::page_shown;
using pdf_test::pages_of;
using pdf_test::image;
using pdf_test::written;

// Runs whole impositions and inspects the PDF that comes out, as pixels, extracted text, content
// operators and traced paths. The fixture writes coloured test pages into its folder, runs a
// single_copy_job over them and leaves the output there, so a wrong cell shows up as a wrong
// colour and a wrong turn as a misplaced corner mark. Tests mostly start from two_by_two and
// change a few settings. Sheet points have y upward from the bottom, while pixels and MuPDF's
// device space count downward from the top, so y is flipped before comparing.
constexpr double sheet_w = 300, sheet_h = 400;  // two columns of 100 by two rows of 150, 50 around

// The print area equals the sheet, and marks, turning, backs and the description are off, so a
// test that turns one on sees only its effect. Pages of 100 by 150 fill 200 by 300 of the 300 by
// 400 sheet, which leaves 50 on each side.
impose_settings two_by_two() {
    impose_settings s;
    s.sheet_width_pt = sheet_w;
    s.sheet_height_pt = sheet_h;
    s.print_width_pt = sheet_w;
    s.print_height_pt = sheet_h;
    s.columns = 2;
    s.rows = 2;
    s.auto_rotate = rotation_choice::none;
    s.cut_marks = false;
    s.duplex = false;
    s.job_desc.clear();
    s.font_name = QStringLiteral("DejaVu Sans");
    return s;
}

// The pixel at a point of the sheet given in PDF points (y upward).
pdf_test::rgb at_point(const image& img, double x, double y) {
    // One pixel stands for one point, as the first test confirms with a 300 by 400 image; y = 48
    // becomes row 352.
    return img.at(static_cast<int>(x), static_cast<int>(sheet_h - y));
}

struct cell_spot {
    int col, row;  // row 1 at the bottom
};
pdf_test::rgb centre_of(const image& img, cell_spot c) {
    // Column 2, row 1 gives 50 + 100 + 50 = 200 across and 50 + 75 = 125 up.
    return at_point(img, 50 + (c.col - 1) * 100 + 50, 50 + (c.row - 1) * 150 + 75);
}

// What MuPDF draws on one page of a file, as `mutool trace` reports it: every filled or stroked
// path, its colour and its pieces (a moveto and the lines after it), in sheet coordinates
// (points, y upward), through whatever forms and matrices placed it.
struct traced_path {
    // Marks are stroked and page areas filled, which is how the tests tell them apart.
    bool stroked;
    std::string color;
    std::vector<std::vector<std::pair<double, double>>> pieces;
};

// The numbers of an attribute, as written (".5" included) and under every locale.
std::vector<double> numbers_in(const std::string& text) {
    std::vector<double> values;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        double value = 0;
        // from_chars takes no notice of the locale and accepts a number without a leading zero. A
        // word that is no number counts as 0, so the positions in the list stay right.
        std::from_chars(word.data(), word.data() + word.size(), value);
        values.push_back(value);
    }
    return values;
}

std::string attribute(const std::string& line, const std::string& name) {
    // The space in front keeps a short name such as x from matching the end of a longer one.
    const std::regex pattern(" " + name + "=\"([^\"]*)\"");
    std::smatch found;
    return std::regex_search(line, found, pattern) ? found[1].str() : std::string();
}

std::vector<traced_path> traced_paths(const std::filesystem::path& pdf, int page) {
    std::istringstream trace(pdf_test::run("mutool trace " + pdf_test::quoted(pdf) + " " + std::to_string(page)));
    std::vector<traced_path> paths;
    std::vector<double> m;  // the path's matrix, to device space (y downward from the top)
    double sheet_height = 0;
    bool in_path = false;
    for (std::string line; std::getline(trace, line);) {
        // The page line comes before its paths. The fourth number of the box is its top, which is
        // the sheet's height when the box starts at 0.
        if (line.find("<page ") != std::string::npos) sheet_height = numbers_in(attribute(line, "mediabox")).at(3);
        const bool fill = line.find("<fill_path") != std::string::npos;
        if (fill || line.find("<stroke_path") != std::string::npos) {
            paths.push_back({!fill, attribute(line, "color"), {}});
            m = numbers_in(attribute(line, "transform"));
            // Points outside a fill or stroke, such as those of a clip, are passed over while this
            // is false.
            in_path = true;
        } else if (line.find("</fill_path>") != std::string::npos || line.find("</stroke_path>") != std::string::npos) {
            in_path = false;
        } else if (in_path && (line.find("<moveto") != std::string::npos || line.find("<lineto") != std::string::npos)) {
            const double x = numbers_in(attribute(line, "x")).at(0), y = numbers_in(attribute(line, "y")).at(0);
            // A moveto opens a new piece, so the separate marks of one stroke stay apart.
            if (line.find("<moveto") != std::string::npos) paths.back().pieces.emplace_back();
            // The matrix a b c d e f maps x to a*x + c*y + e and y to b*x + d*y + f. The result is
            // measured from the top and is turned over here: 300 down on a sheet 400 high is 100
            // up.
            paths.back().pieces.back().emplace_back(m[0] * x + m[2] * y + m[4], sheet_height - (m[1] * x + m[3] * y + m[5]));
        }
    }
    return paths;
}

struct box {
    double left, bottom, right, top;
};

// The trim area of every placed page: the extent of its own colour's fill, the black bleed
// band and the magenta corner square left out.
std::vector<box> placed_trims(const std::vector<traced_path>& paths) {
    std::vector<box> trims;
    for (const auto& path : paths) {
        if (path.stroked || path.color == "0 0 0" || path.color == "1 0 1") continue;
        // Starts inside out, so the first point sets all four edges.
        box b{1e9, 1e9, -1e9, -1e9};
        for (const auto& piece : path.pieces)
            for (const auto& [x, y] : piece) {
                b = {std::min(b.left, x), std::min(b.bottom, y), std::max(b.right, x), std::max(b.top, y)};
            }
        trims.push_back(b);
    }
    return trims;
}

// Each impose call builds its own engine and job and runs to the end before it returns, so outputs
// can be read straight away. answers and captions collect what the job asked, showed and reported,
// and start afresh for each test, since googletest makes a new fixture object every time.
class single_copy : public pdf_test::pdf_files {
protected:
    impose_result impose(const impose_settings& s, const QList<QFileInfo>& inputs) {
        pdf_engine engine;
        single_copy_job job(engine, s, inputs);
        job.on_progress([this](const impose_progress& p) {
            // Progress can come many times under one caption; a caption is noted only when it
            // changes, which leaves the stages in order.
            if (captions.isEmpty() || captions.last() != p.caption) captions << p.caption;
        });
        return job.run();
    }
    // Writes over an earlier file of that name, which tests that loop over their cases rely on to
    // reuse in.pdf.
    QFileInfo input(const std::string& name, const std::vector<coloured_page>& pages) {
        pdf_test::write_coloured_pages(file(name), pages);
        return QFileInfo(QString::fromStdString(file(name).string()));
    }
    // One input imposed; its output checked by qpdf.
    std::filesystem::path impose_one(const impose_settings& s, const std::vector<coloured_page>& pages) {
        auto result = impose(s, {input("in.pdf", pages)});
        EXPECT_EQ(result.imposed(), 1) << result.files.front().problem.toStdString();
        // The output name follows from in.pdf above, so the two have to change together.
        auto out = file("in_single.pdf");
        // Checked on each call, so a test that goes on to look at pixels or operators covers the
        // file's structure as well.
        EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
        EXPECT_EQ(pdf_test::content_problems(out), std::vector<std::string>{});
        return out;
    }
    // One page of the output is one side of a sheet, so this counts sides and not sheets.
    int page_count(const std::filesystem::path& pdf) {
        QPDF q;
        q.processFile(pdf.string().c_str());
        return static_cast<int>(q.getAllPages().size());
    }
    // Defined further down, after cell_origins; two tests run it, one of them under another
    // locale.
    void expect_mirrored_gaps_and_rows_from_the_top();
    // Stands in for the user. Unless a test queues an answer, the blank-pages question is agreed
    // to, which the cases that pad their last side need.
    scoped_answerer answers;
    QStringList captions;
};

TEST_F(single_copy, placed_pages_fill_exactly_their_cells) {
    const auto out = impose_one(two_by_two(), pages_of(4));
    ASSERT_EQ(page_count(out), 1);
    const auto img = pdf_test::render_page(out);
    ASSERT_EQ(img.width, 300);
    ASSERT_EQ(img.height, 400);
    // Pages fill the bottom row first, left to right, then the row above.
    const cell_spot cells[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        const auto [col, row] = cells[i];
        EXPECT_EQ(page_shown(centre_of(img, cells[i])), i + 1) << "cell " << i;
        const double left = 50 + (col - 1) * 100, bottom = 50 + (row - 1) * 150;
        // Just inside the cell's corners the page shows; just outside, white or the neighbour.
        EXPECT_TRUE(pdf_test::is_mark(at_point(img, left + 2, bottom + 148))) << "corner mark of cell " << i;
        EXPECT_EQ(page_shown(at_point(img, left + 98, bottom + 2)), i + 1) << "cell " << i;
    }
    // Two points outside the grid, which spans 50 to 250 across and 50 to 350 up, the sheet has to
    // be bare on all four sides.
    EXPECT_EQ(page_shown(at_point(img, 48, 100)), 0);
    EXPECT_EQ(page_shown(at_point(img, 252, 100)), 0);
    EXPECT_EQ(page_shown(at_point(img, 100, 48)), 0);
    EXPECT_EQ(page_shown(at_point(img, 100, 352)), 0);
    EXPECT_EQ(captions, (QStringList{"Reading page sizes.", "Laying out pages.", "Wrting Imposed PDF"}));
}

TEST_F(single_copy, page_order_per_mode_as_rendered) {
    struct Case {
        const char* name;
        repeat_mode repeat;
        bool duplex, cut_stack, top_down;
        int pages;
        std::vector<std::vector<int>> sides;  // cells in laying-out order
    };
    const auto on = repeat_mode::repeat_on;
    // Backs are listed as they print, with the columns mirrored: in the first case page 2 belongs
    // behind page 1, which stands in column 1 of the front, so it stands in column 2 of the back.
    const Case cases[] = {
        {"repeat on, two-sided", on, true, false, false, 5, {{1, 3, 5, 2}, {4, 2, 3, 1}}},
        {"blanks added", repeat_mode::repeat_off, false, false, false, 5, {{1, 2, 3, 4}, {5, 0, 0, 0}}},
        {"top down", on, false, false, true, 4, {{1, 2, 3, 4}}},
        {"cut and stack, two-sided",
         on,
         true,
         true,
         false,
         16,
         {{1, 5, 9, 13}, {6, 2, 14, 10}, {3, 7, 11, 15}, {8, 4, 16, 12}}},
        {"page wise", repeat_mode::page_wise, false, false, false, 3, {{1, 2, 3, 3}}},
        {"row wise", repeat_mode::row_wise, false, false, false, 3, {{1, 1, 2, 2}, {3, 3, 1, 1}, {2, 2, 3, 3}}},
    };
    for (const auto& c : cases) {
        auto s = two_by_two();
        s.repeat = c.repeat;
        s.duplex = c.duplex;
        s.cut_stack = c.cut_stack;
        s.top_down = c.top_down;
        const auto out = impose_one(s, pages_of(c.pages));
        ASSERT_EQ(page_count(out), static_cast<int>(c.sides.size())) << c.name;
        for (std::size_t side = 0; side < c.sides.size(); ++side) {
            const auto img = pdf_test::render_page(out, static_cast<int>(side) + 1);
            for (int j = 0; j < 4; ++j) {
                const int laid_row = j / 2 + 1;
                // Cell j counts along the rows, so j = 2 is column 1 of the second row laid. Top
                // down, that row is the lower one on the sheet: 3 - 2 = 1.
                const cell_spot spot{j % 2 + 1, c.top_down ? 3 - laid_row : laid_row};
                const int page = c.sides[side][j];
                // The test pages use eight colours in turn, so page 9 looks like page 1 and page
                // 16 like page 8; 0 expects the bare sheet.
                EXPECT_EQ(page_shown(centre_of(img, spot)), page == 0 ? 0 : (page - 1) % 8 + 1)
                    << c.name << ", side " << side + 1 << ", cell " << j;
            }
        }
    }
}

TEST_F(single_copy, bleed_is_kept_and_cut_marks_stand_at_the_trim_lines) {
    auto s = two_by_two();
    s.columns = s.rows = 1;
    s.cut_marks = true;
    s.bleed_pt = 10;
    s.cut_mark_length_pt = 10;
    s.cut_mark_offset_pt = 5;
    s.cut_mark_color = QStringLiteral("0 1 1 0");
    const auto out = impose_one(s, pages_of(1, {100, 150, 10}));
    // The cell is the page with its bleed: 120 x 170, centred on the sheet.
    const double left = (sheet_w - 120) / 2, bottom = (sheet_h - 170) / 2;
    const auto img = pdf_test::render_page(out);
    EXPECT_TRUE(pdf_test::is_black(at_point(img, left + 4, bottom + 85))) << "bleed band";
    EXPECT_EQ(page_shown(at_point(img, left + 60, bottom + 85)), 1);
    const auto ops = written(pdf_test::page_operators(out, 1));
    const auto has = [&](const std::string& op) { return std::find(ops.begin(), ops.end(), op) != ops.end(); };
    EXPECT_TRUE(has("0 1 1 0 K"));
    // The origin moves to the cell at (300 - 120) / 2 = 90 and (400 - 170) / 2 = 115, and the
    // marks are given from there. The trim lies 10 inside the cell, at 10 and 110 across and 10
    // and 160 up. A mark starts 5 outside the cell and is 10 long, hence -5 to -15 on the left and
    // 125 to 135 on the right.
    EXPECT_TRUE(has("1 0 0 1 90 115 cm"));
    for (const char* op :
         {"-5 10 m", "-15 10 l", "-5 160 m", "125 10 m", "135 10 l", "10 -5 m", "10 -15 l", "110 175 m", "110 185 l"})
        EXPECT_TRUE(has(op)) << op;
    // The marks are red (magenta and yellow ink) where they cross the white sheet.
    int greenest = 255, least_red = 255;
    // A thin line can be spread over neighbouring pixel rows, so the row with the least green of
    // three is taken. left - 10 is the middle of the mark, which runs from 5 to 15 outside the
    // cell.
    for (double y : {bottom + 9, bottom + 10, bottom + 11}) {
        const auto mark = at_point(img, left - 10, y);
        if (mark.g < greenest) greenest = mark.g, least_red = mark.r;
    }
    EXPECT_GT(least_red, 150);
    EXPECT_LT(greenest, 100);
}

// A5 pages with 3 mm bleed, however they are scaled or turned: every cut mark continues an edge
// of a placed page's trim, read back from what MuPDF draws.
TEST_F(single_copy, cut_marks_follow_the_trim_of_the_page_as_placed) {
    struct Case {
        const char* name;
        std::function<void(impose_settings&)> change;
    };
    const Case cases[] = {
        {"placed at 100 %", [](impose_settings&) {}},
        {"fit to page, three columns", [](impose_settings& s) { s.columns = 3, s.fit_to_page = true; }},
        {"fit to one sheet",
         [](impose_settings& s) { s.columns.reset(), s.rows.reset(), s.fit_page = true, s.no_pg = 1; }},
        {"a width typed as a length",
         [](impose_settings& s) { s.columns.reset(), s.rows.reset(), s.percent = false, s.scale_x = scale_field{0, 218.27}; }},
        {"width and height scaled apart, every page turned",
         [](impose_settings& s) {
             s.scale_x = scale_field{60, 0}, s.scale_y = scale_field{40, 0};
             s.auto_rotate = rotation_choice::rotate;
         }},
        {"turned by auto rotate at 70 %",
         [](impose_settings& s) {
             s.columns.reset(), s.rows.reset(), s.scale_x = scale_field{70, 0};
             s.auto_rotate = rotation_choice::auto_rotate;
         }},
    };
    for (const auto& c : cases) {
        auto s = two_by_two();
        s.sheet_width_pt = 907.09;  // 320 x 475 mm, print area 315 x 450 mm
        s.sheet_height_pt = 1346.46;
        s.print_width_pt = 892.91;
        s.print_height_pt = 1275.59;
        s.percent = true;
        s.cut_marks = true;
        s.bleed_pt = 8.5;
        s.cut_mark_length_pt = 8.5;
        s.cut_mark_offset_pt = 5.67;
        // Applied last, so that a case can override what was set above, such as the two columns
        // and rows.
        c.change(s);
        // Enough pages to fill the first side, so that every mark there has its page.
        const auto out = impose_one(s, pages_of(16, {419.53, 595.28, 8.5}));
        const auto paths = traced_paths(out, 1);
        const auto trims = placed_trims(paths);
        // With no trims to compare, each mark would be reported as a miss and bury the real cause.
        ASSERT_FALSE(trims.empty()) << c.name;
        int marks = 0;
        for (const auto& path : paths) {
            if (!path.stroked) continue;
            for (const auto& piece : path.pieces) {
                // Each mark is a single straight stroke, one moveto and one lineto, which the two
                // reads below depend on.
                ASSERT_EQ(piece.size(), 2u) << c.name;
                const auto [x0, y0] = piece[0];
                const auto [x1, y1] = piece[1];
                const bool upright = std::abs(x0 - x1) < 0.001;
                const double at = upright ? x0 : y0;
                // An upright mark must share its x with a left or right trim edge, a level one its
                // y with a bottom or top edge, to within 0.05 of a point. Any placed page will do,
                // since a mark does not say which cell it belongs to.
                const bool on_trim = std::any_of(trims.begin(), trims.end(), [&](const box& t) {
                    return upright ? std::abs(at - t.left) < 0.05 || std::abs(at - t.right) < 0.05
                                   : std::abs(at - t.bottom) < 0.05 || std::abs(at - t.top) < 0.05;
                });
                EXPECT_TRUE(on_trim) << c.name << ": the mark from " << x0 << "," << y0 << " to " << x1 << "," << y1
                                     << " misses every trim";
                ++marks;
            }
        }
        // A run that drew no marks would pass the loop unchecked. Eight is what a single cell has,
        // two at each of its four sides.
        EXPECT_GE(marks, 8) << c.name;
    }
}

TEST_F(single_copy, sheet_centre_lines_and_opa_marks) {
    auto s = two_by_two();
    s.sheet_centre = true;
    s.opa = true;
    s.opa_radius_pt = 5.67;
    s.s_margin_pt = 8.5;
    s.t_margin_pt = 35.43;
    s.w_margin_pt = 5.67;
    const auto out = impose_one(s, pages_of(4));
    const auto ops = written(pdf_test::page_operators(out, 1));
    // Gives the number of operators when nothing matches, so an index below end means that the
    // operator was written.
    const auto index_of = [&](const std::string& op) { return std::find(ops.begin(), ops.end(), op) - ops.begin(); };
    const auto end = static_cast<long>(ops.size());
    EXPECT_LT(index_of("150 0 m"), index_of("150 400 l"));
    EXPECT_LT(index_of("0 200 m"), end);
    EXPECT_LT(index_of("300 200 l"), end);
    EXPECT_LT(index_of("0 0 0 0 k"), index_of("0 0 0 1 k")) << "white grounds first";
    EXPECT_LT(index_of("0 0 0 1 k"), end);
    const auto img = pdf_test::render_page(out);
    // The centres lie 8.5 + 5.67 = 14.17 across and 35.43 + 5.67 = 41.1 up, and again at 300 -
    // 14.17 and 400 - 41.1.
    for (auto [x, y] : {std::pair{14.17, 41.1}, {285.83, 41.1}, {14.17, 358.9}, {285.83, 358.9}})
        EXPECT_TRUE(pdf_test::is_black(at_point(img, x, y))) << x << "," << y;
}

TEST_F(single_copy, job_description_on_every_side) {
    auto s = two_by_two();
    s.job_desc = QStringLiteral("[filename]     Page : [pageof]");
    s.job_location = description_place::right_bottom;
    s.duplex = true;
    // Eight pages on four cells, two-sided, make one sheet with two sides, so the text must read 1
    // of 2 and then 2 of 2.
    const auto out = impose_one(s, pages_of(8));
    for (int side = 1; side <= 2; ++side) {
        int code = 0;
        const auto text = pdf_test::run("pdftotext -f " + std::to_string(side) + " -l " + std::to_string(side) +
                                            " -raw " + pdf_test::quoted(out) + " -",
                                        code);
        EXPECT_NE(text.find("in.pdf"), std::string::npos) << text;
        EXPECT_NE(text.find("Page : " + std::to_string(side) + " of 2"), std::string::npos) << text;
    }
}

TEST_F(single_copy, a_description_size_of_zero_writes_no_text) {
    auto s = two_by_two();
    s.job_desc = QStringLiteral("[filename]");
    s.job_desc_size = 0;
    const auto out = impose_one(s, pages_of(4));
    const auto ops = pdf_test::operator_names(pdf_test::page_operators(out, 1));
    // Text can be shown by either operator, so both have to be absent.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "Tj") + std::count(ops.begin(), ops.end(), "TJ"), 0);
}

TEST_F(single_copy, quarter_turns_put_the_corner_mark_where_the_layout_says) {
    struct Case {
        const char* name;
        bool duplex, flip_back;
        std::vector<std::string> quadrant;  // of side 1's first cell, then side 2's
    };
    // An upright page has its mark top-left. A turn of 270 takes it to the top-right and one of 90
    // to the bottom-left. One-sided with flip back, 270 and 180 together come to 90, so the mark
    // stands bottom-left on both sides.
    const Case cases[] = {
        {"fronts 270, backs 90", true, false, {"top-right", "bottom-left"}},
        {"backs 270 with flip back", true, true, {"top-right", "top-right"}},
        {"one-sided, 270 then 180", false, true, {"bottom-left", "bottom-left"}},
    };
    for (const auto& c : cases) {
        impose_settings s = two_by_two();
        s.columns.reset();
        s.rows.reset();
        s.auto_rotate = rotation_choice::auto_rotate;
        // 160 by 210 holds one page of 100 by 150 but two of 150 by 100, one above the other, so
        // auto rotate turns them. Four pages then make two sides in each case, two-sided or not.
        s.sheet_width_pt = s.print_width_pt = 160;  // one upright page, or two turned
        s.sheet_height_pt = s.print_height_pt = 210;
        s.duplex = c.duplex;
        s.flip_back = c.flip_back;
        const auto out = impose_one(s, pages_of(4));
        for (int side = 1; side <= 2; ++side) {
            const auto img = pdf_test::render_page(out, side);
            // The lower cell: 150 x 100 at (5, 5).
            const pdf_test::pixel_box cell{5, 210 - 105, 154, 210 - 6};
            // (160 - 150) / 2 = 5 and (210 - 200) / 2 = 5 put the lower cell at 5 to 105 up, which
            // is pixel rows 105 to 204 from the top.
            EXPECT_EQ(pdf_test::mark_quadrant(img, cell), c.quadrant[side - 1]) << c.name << ", side " << side;
        }
    }
}

TEST_F(single_copy, half_turns_of_upright_pages_by_side_and_column) {
    struct Case {
        const char* name;
        bool duplex, flip_back, rotate_alternate;
        std::vector<std::vector<std::string>> quadrants;  // per side: the bottom row's two cells
    };
    const std::string up = "top-left", turned = "bottom-right";
    // On a two-sided back, column 2 lies behind column 1, so the alternate turn moves from column
    // 1 to column 2 there and both faces of a leaf are treated alike. With flip back added, column
    // 2 of the back is turned twice and stands upright, while column 1 is turned once.
    const Case cases[] = {
        {"flip back turns the even sides", true, true, false, {{up, up}, {turned, turned}}},
        {"flip back without duplex", false, true, false, {{up, up}, {turned, turned}}},
        {"alternate columns, two-sided", true, false, true, {{turned, up}, {up, turned}}},
        {"alternate columns, one-sided", false, false, true, {{turned, up}, {turned, up}}},
        {"both on a back: twice turned stands upright", true, true, true, {{turned, up}, {turned, up}}},
    };
    for (const auto& c : cases) {
        auto s = two_by_two();
        s.duplex = c.duplex;
        s.flip_back = c.flip_back;
        s.rotate_alternate = c.rotate_alternate;
        const auto out = impose_one(s, pages_of(8));
        for (int side = 1; side <= 2; ++side) {
            const auto img = pdf_test::render_page(out, side);
            for (int col = 1; col <= 2; ++col) {
                const int left = 50 + (col - 1) * 100;
                // The bottom row covers 50 to 200 up, which is pixel rows 200 to 349 on a sheet
                // 400 high.
                EXPECT_EQ(pdf_test::mark_quadrant(img, {left, 200, left + 99, 349}), c.quadrants[side - 1][col - 1])
                    << c.name << ", side " << side << ", column " << col;
            }
        }
    }
}

TEST_F(single_copy, a_rotated_page_is_placed_as_a_viewer_shows_it) {
    // The 150 by 100 pages with a rotation of 90 or 270 display as 100 by 150, so the sizes agree
    // and all four fit the same cells.
    const std::vector<coloured_page> pages{{100, 150}, {150, 100, 0, 90}, {100, 150}, {150, 100, 0, 270}};
    const auto in = input("turned.pdf", pages);
    const auto result = impose(two_by_two(), {in});
    ASSERT_EQ(result.imposed(), 1);
    const auto out = file("turned_single.pdf");
    const auto img = pdf_test::render_page(out);
    const cell_spot cells[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int page = 1; page <= 4; ++page) {
        const auto shown = pdf_test::render_page(file("turned.pdf"), page);
        // The expected corner is read from the source page as rendered instead of being written
        // down, so the output is held to what a viewer shows.
        const auto expected = pdf_test::mark_quadrant(shown, {0, 0, shown.width - 1, shown.height - 1});
        const auto [col, row] = cells[page - 1];
        const int left = 50 + (col - 1) * 100, top = 400 - (50 + row * 150);
        EXPECT_EQ(pdf_test::mark_quadrant(img, {left, top, left + 99, top + 149}), expected) << "page " << page;
        EXPECT_EQ(page_shown(centre_of(img, cells[page - 1])), page);
    }
}

TEST_F(single_copy, each_source_page_is_stored_once) {
    auto s = two_by_two();
    // Page wise puts two pages into four cells, each of them twice; four forms would mean a copy
    // for each use.
    s.repeat = repeat_mode::page_wise;
    const auto out = impose_one(s, pages_of(2));
    QPDF q;
    q.processFile(out.string().c_str());
    int forms = 0;
    for (auto& object : q.getAllObjects())
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Form")) ++forms;
    EXPECT_EQ(forms, 2);
}

// The earlier output as it was: "old" bytes that no early end may touch.
void write_old_output(const std::filesystem::path& out) { std::ofstream(out) << "old output"; }

TEST_F(single_copy, early_ends_keep_the_old_output_and_say_why) {
    struct Case {
        const char* name;
        std::vector<coloured_page> pages;
        std::function<void(impose_settings&)> change;
        const char* message;  // empty: the blank-pages question answered "No"
    };
    const Case cases[] = {
        {"different sizes",
         {{100, 150}, {101.1, 150}},
         [](impose_settings&) {},
         "Cannot impose pages with different page sizes. Please use Scale of Resize module to set it right."},
        {"sheet too small", pages_of(1, {400, 500}), [](impose_settings& s) { s.columns.reset(), s.rows.reset(); },
         "Sheet size is small."},
        {"no blank pages", pages_of(3), [](impose_settings&) {}, ""},
        {"page wise on too many pages", pages_of(5), [](impose_settings& s) { s.repeat = repeat_mode::page_wise; },
         "Invalid Repeat option"},
        {"rows and columns needed to fit", pages_of(1),
         [](impose_settings& s) { s.columns.reset(), s.rows.reset(), s.fit_to_page = true; },
         "Please enter the number of rows and/or columns"},
        {"pages under one point", pages_of(1, {100, 0.5, 0, 0, false}), [](impose_settings&) {},
         "Unable to read the size of page 1 of in.pdf"},
    };
    for (const auto& c : cases) {
        answers.log->messages.clear();
        // One No is queued afresh for each case; three pages on four cells is the case that needs
        // it.
        answers.log->answers = {false};
        const auto out = file("in_single.pdf");
        // The old bytes are put back for each case, so one that replaced the file cannot affect
        // the next.
        write_old_output(out);
        auto s = two_by_two();
        c.change(s);
        const auto result = impose(s, {input("in.pdf", c.pages)});
        EXPECT_FALSE(result.files.at(0).written) << c.name;
        EXPECT_EQ(pdf_test::read_file(out), "old output") << c.name;
        // The job keeps what went wrong for the window's closing message and shows nothing itself.
        EXPECT_TRUE(answers.log->messages.isEmpty()) << c.name;
        EXPECT_EQ(result.files.at(0).problem, c.message) << c.name;
        if (!*c.message) EXPECT_EQ(answers.log->questions.last(), "Add 1 pages at end and proceed ?");
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) files += entry.is_regular_file();
        EXPECT_EQ(files, 2) << c.name << ": the input and the old output, no temporary file";
    }
}

TEST_F(single_copy, an_unreadable_input_ends_with_a_message) {
    std::ofstream(file("broken.pdf")) << "not a pdf";
    const auto result = impose(two_by_two(), {QFileInfo(QString::fromStdString(file("broken.pdf").string()))});
    EXPECT_FALSE(result.files.at(0).written);
    EXPECT_EQ(result.files.at(0).problem, "Unable to open broken.pdf");
    // problem is the short sentence for the user; reason must hold some further detail beside it.
    EXPECT_FALSE(result.files.at(0).reason.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(file("broken_single.pdf")));
}

TEST_F(single_copy, outputs_that_would_overwrite_a_file_of_the_job_are_refused) {
    const auto a = input("a.pdf", pages_of(4));
    const auto twin = input("a.pdf.pdf", pages_of(4));
    // Both names are cut to a_single.pdf. The first input gets it and the second is refused, yet
    // the job goes on and reports each file on its own.
    auto result = impose(two_by_two(), {a, twin});
    EXPECT_TRUE(result.files.at(0).written);
    EXPECT_FALSE(result.files.at(1).written);
    EXPECT_EQ(result.files.at(1).problem,
              "Cannot impose a.pdf.pdf: its output a_single.pdf would overwrite another file of this job.");

    // Replaces the output of the run above with an input of four pages. Imposing a.pdf over it
    // would leave a single page, so the page count below shows whether it was touched.
    const auto imposed_before = input("a_single.pdf", pages_of(4));
    result = impose(two_by_two(), {a, imposed_before});
    EXPECT_FALSE(result.files.at(0).written);
    EXPECT_TRUE(result.files.at(1).written);
    EXPECT_EQ(page_count(file("a_single.pdf")), 4) << "the input stays as it was";
    EXPECT_TRUE(std::filesystem::exists(file("a_single_single.pdf")));
}

// The window's close asks the job to stop: it ends at the next page, keeps the old output,
// leaves no temporary file, says nothing and goes on with no further file.
TEST_F(single_copy, a_stop_ends_the_file_at_its_next_page_and_writes_nothing) {
    struct Case {
        const char* name;
        std::function<bool(const impose_progress&)> stop_at;
    };
    const Case cases[] = {
        {"while the page sizes are read", [](const impose_progress& p) { return p.caption == "Reading page sizes."; }},
        {"after the first sheet side", [](const impose_progress& p) { return p.side == 1; }},
    };
    for (const auto& c : cases) {
        const auto first = input("first.pdf", pages_of(40));
        const auto second = input("second.pdf", pages_of(4));
        write_old_output(file("first_single.pdf"));
        std::atomic<bool> stop = false;
        pdf_engine engine;
        single_copy_job job(engine, two_by_two(), {first, second});
        // Once true, stop stays true: the job asks through on_stop at a later moment, when the
        // progress that set it may have moved on.
        job.on_progress([&](const impose_progress& p) { stop = stop || c.stop_at(p); });
        job.on_stop([&] { return stop.load(); });
        const auto result = job.run();
        EXPECT_TRUE(result.stopped) << c.name;
        // second.pdf has no entry at all, since the job ended before reaching it. The check also
        // has to come before files[0] is read.
        ASSERT_EQ(result.files.size(), 1u) << c.name;
        EXPECT_FALSE(result.files[0].written) << c.name;
        // A stop is no failure, so it leaves no problem text and shows through stopped alone.
        EXPECT_TRUE(result.files[0].problem.isEmpty()) << c.name;
        EXPECT_EQ(pdf_test::read_file(file("first_single.pdf")), "old output") << c.name;
        EXPECT_FALSE(std::filesystem::exists(file("second_single.pdf"))) << c.name;
        // The three are the two inputs and the old output, which each case writes over.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << c.name << ": no temporary file";
        EXPECT_TRUE(answers.log->messages.isEmpty()) << c.name;
    }
}

// A grid that nearly fills a 450 mm sheet: the turned description moves in from beyond the marks
// to the sheet's right edge, still right of the grid.
TEST_F(single_copy, the_description_stays_on_a_sheet_the_grid_fills) {
    auto s = two_by_two();
    s.sheet_width_pt = s.print_width_pt = 1275.6;
    s.sheet_height_pt = s.print_height_pt = 700;
    s.columns = 3;
    s.rows = 1;
    s.cut_marks = true;
    s.cut_mark_length_pt = s.cut_mark_offset_pt = 2.83;
    s.job_desc = QStringLiteral("[filename]     Page : [page]");
    // (1275.6 - 3 * 416) / 2 = 13.8 is left on either side, 5.66 of it taken by the marks.
    const auto out = impose_one(s, pages_of(3, {416, 600}));  // the grid's right edge at 1261.8
    const auto words = pdf_test::run("pdftotext -bbox " + pdf_test::quoted(out) + " -");
    const std::regex word_box("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">");
    int found = 0;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), word_box); it != std::sregex_iterator(); ++it) {
        ++found;
        EXPECT_GE(std::stod((*it)[1].str()), 1261.8) << "right of the grid";
        EXPECT_LE(std::stod((*it)[3].str()), 1275.6) << "on the sheet";
    }
    // The file name, Page, the colon and the number make four words; without this count, a pattern
    // that matched nothing would pass.
    EXPECT_EQ(found, 4) << words;
}

TEST_F(single_copy, fit_to_sheets_leaves_its_scale_for_the_next_file) {
    auto s = two_by_two();
    s.columns.reset();
    s.rows.reset();
    s.fit_page = true;
    s.no_pg = 1;
    const auto result = impose(s, {input("one.pdf", pages_of(4)), input("two.pdf", pages_of(4))});
    ASSERT_EQ(result.imposed(), 2);
    // Two empty values would compare equal as well, so the first is checked to be set. Both files
    // have four pages of one size, so they must come to the same percentage.
    EXPECT_TRUE(result.files[0].fit_percent);
    EXPECT_EQ(result.files[0].fit_percent, result.files[1].fit_percent);
    EXPECT_TRUE(pdf_test::qpdf_check_clean(file("one_single.pdf")));
}

// The cells' origins as the placement moves to them, in laying-out order.
std::vector<std::string> cell_origins(const std::filesystem::path& pdf, int page) {
    std::vector<std::string> origins;
    // A move without scaling or turning has 1 as its first and fourth operands. Other matrices,
    // and the move by nothing, are left out, so for upright pages at full size the cells' origins
    // remain.
    for (const auto& op : pdf_test::page_operators(pdf, page))
        if (op.name == "cm" && written(op) != "1 0 0 1 0 0 cm" && op.operands[0] == "1" && op.operands[3] == "1")
            origins.push_back(written(op));
    return origins;
}

// Three columns with the gaps 10 and 20, three rows with 5 and 10 mm, two-sided and top down.
void single_copy::expect_mirrored_gaps_and_rows_from_the_top() {
    auto s = two_by_two();
    s.sheet_width_pt = s.sheet_height_pt = s.print_width_pt = s.print_height_pt = 400;
    s.columns = s.rows = 3;
    s.xg = {{10, 20}, true};
    s.yg = {{14.17, 28.35}, true};
    s.left_margin_pt = 50;
    s.duplex = true;
    s.top_down = true;
    const auto out = impose_one(s, pages_of(18, {50, 50}));
    // Across, 50 + 50 + 10 = 110 and 110 + 50 + 20 = 180. Up, rows and gaps take 192.52, so the
    // bottom margin is (400 - 192.52) / 2 = 103.74 and the rows stand at 103.74, 182.09 and
    // 246.26. Laid top down, the first row gap, 14.17, lies under the top row.
    const std::vector<std::string> front{
        "1 0 0 1 50 246.26 cm", "1 0 0 1 110 246.26 cm", "1 0 0 1 180 246.26 cm",
        "1 0 0 1 50 182.09 cm", "1 0 0 1 110 182.09 cm", "1 0 0 1 180 182.09 cm",
        "1 0 0 1 50 103.74 cm", "1 0 0 1 110 103.74 cm", "1 0 0 1 180 103.74 cm",
    };
    // The front's grid ends at 230, so the back starts at 400 - 230 = 170. The gaps come in
    // reverse, 20 and then 10, giving 240 and 300, so that each cell lies behind its front; the
    // rows keep their heights.
    const std::vector<std::string> back{
        "1 0 0 1 170 246.26 cm", "1 0 0 1 240 246.26 cm", "1 0 0 1 300 246.26 cm",
        "1 0 0 1 170 182.09 cm", "1 0 0 1 240 182.09 cm", "1 0 0 1 300 182.09 cm",
        "1 0 0 1 170 103.74 cm", "1 0 0 1 240 103.74 cm", "1 0 0 1 300 103.74 cm",
    };
    EXPECT_EQ(cell_origins(out, 1), front);
    EXPECT_EQ(cell_origins(out, 2), back);
}

TEST_F(single_copy, listed_gaps_mirror_on_backs_and_rows_run_down_from_the_top) {
    expect_mirrored_gaps_and_rows_from_the_top();
}

// A Qt program runs under the user's locale; a German one must not turn 246.26 into 246,26.
TEST_F(single_copy, numbers_are_written_the_same_under_a_comma_locale) {
    const comma_decimal_locale german;
    // The locale has to be in force, or the comparison below would prove nothing about commas.
    ASSERT_TRUE(german.ready());
    expect_mirrored_gaps_and_rows_from_the_top();
}

TEST_F(single_copy, without_place_template_the_cells_keep_only_their_marks) {
    auto s = two_by_two();
    s.place_template = false;
    s.cut_marks = true;
    s.inner = true;
    s.cut_mark_length_pt = 5;
    s.cut_mark_offset_pt = 2;
    s.job_desc = QStringLiteral("[filename]");
    const auto out = impose_one(s, pages_of(3));  // the fourth cell blank, marked all the same
    const auto ops = pdf_test::page_operators(out, 1);
    const auto count = [&](const std::string& name) {
        return std::count_if(ops.begin(), ops.end(), [&](const auto& op) { return op.name == name; });
    };
    // Do is the operator that paints a placed page, so its absence shows that none was drawn.
    EXPECT_EQ(count("Do"), 0);
    EXPECT_EQ(count("S"), 4) << "one stroke of marks per cell";
    const auto img = pdf_test::render_page(out);
    for (auto spot : {cell_spot{1, 1}, cell_spot{2, 2}}) EXPECT_EQ(page_shown(centre_of(img, spot)), 0);
}

}  // namespace

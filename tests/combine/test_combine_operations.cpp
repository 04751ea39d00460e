// The combining operations on fixture files whose pages have distinct widths (100 + i points for
// the first file's page i + 1, 200 + i for the second's, ...), so that every output's page order is
// read back from its page sizes by pdfinfo.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>

#include <QString>
#include <QStringList>
#include <functional>
#include <set>

#include "combine/combine_operations.h"
#include "common/pdf_test_support.h"

namespace {

using pdf_test::page_sizes;
using pdf_test::page_widths;
using widths = std::vector<double>;

// Widths grow by one point a page, so a width names the page: with first_width 100, page 6 is 105
// wide. Files in one test start at least 50 points apart, which keeps their pages distinct.
std::vector<pdf_test::fixture_page> pages_from(double first_width, int count, double height = 300) {
    std::vector<pdf_test::fixture_page> pages;
    for (int i = 0; i < count; ++i) pages.push_back(pdf_test::sized_page(first_width + i, height));
    return pages;
}

// The widths that pages_from() gives for the same arguments. A part of a file is written by
// shifting the start: run_of(105, 15) stands for pages 6 to 20 of a file that begins at 100.
widths run_of(double first_width, int count) {
    widths run;
    for (int i = 0; i < count; ++i) run.push_back(first_width + i);
    return run;
}

widths joined(std::initializer_list<widths> runs) {
    widths all;
    for (const auto& run : runs) all.insert(all.end(), run.begin(), run.end());
    return all;
}

// What the operation told the window, and its answers to the question.
struct recorder {
    QStringList captions;
    std::vector<int> rows;
    int questions = 0;
    std::vector<bool> answers;  // in turn; "Yes" once they run out

    // The callbacks hold this recorder's address, so it must outlive the operation and must not be
    // moved while one runs.
    combine_events events() {
        // The callbacks are given by position and have to follow the order of the fields in
        // combine_events; the third is left empty.
        return {[this](const QString& caption) { captions << caption; }, [this](int row) { rows.push_back(row); },
                {},
                [this](const QString&) {
                    // With no answers set, every question is agreed to. The count goes on past the
                    // end of the list, so questions always holds how many were asked.
                    auto answer = questions < static_cast<int>(answers.size()) ? answers[questions] : true;
                    ++questions;
                    return answer;
                }};
    }
};

// Translation and scale of each template placed on a page: "q a 0 0 d e f cm /Fm Do Q".
struct placement {
    double a, d, e, f;
};
// Matrices are returned in the order they are drawn, so the first entry lies beneath the later
// ones. The two middle operands are dropped, which means a rotated placement cannot be told from
// its entry here.
std::vector<placement> placements(const std::filesystem::path& file, int page) {
    std::vector<placement> found;
    for (const auto& op : pdf_test::page_operators(file, page))
        if (op.name == "cm" && op.operands.size() == 6)
            found.push_back({std::stod(op.operands[0]), std::stod(op.operands[3]), std::stod(op.operands[4]),
                             std::stod(op.operands[5])});
    return found;
}

class combining : public pdf_test::pdf_files {
protected:
    // Writes the file into the test's folder and returns its path, so it can stand inside an
    // argument list. Using a name again, as the loops do, replaces the file of the case before.
    std::filesystem::path fixture(const std::string& name, const std::vector<pdf_test::fixture_page>& pages) {
        auto path = file(name);
        pdf_test::write_fixture(path, pages);
        return path;
    }
    pdf_engine engine;
    // The fixture's engine and recorder last for a whole test, so the rows and captions of all its
    // cases pile up in one record.
    recorder record;
};

TEST_F(combining, concatenation_follows_the_list_and_fills_files_up_to_a_multiple) {
    struct fill_case {
        int multiple;
        widths expected;
    };
    // Each file is filled up by itself, not the whole document: with a multiple of 4 the files of
    // 3, 4 and 5 pages get 1, 0 and 3 blanks. A blank is as wide as the last page before it, so it
    // shows as a repeated 102 or 304. Multiples 0 and 1 add nothing.
    const fill_case cases[] = {
        {0, joined({run_of(100, 3), run_of(200, 4), run_of(300, 5)})},
        {1, joined({run_of(100, 3), run_of(200, 4), run_of(300, 5)})},
        {2, joined({run_of(100, 3), {102}, run_of(200, 4), run_of(300, 5), {304}})},
        {4, joined({run_of(100, 3), {102}, run_of(200, 4), run_of(300, 5), {304, 304, 304}})},
    };
    const combine_files files{fixture("a.pdf", pages_from(100, 3)), fixture("b.pdf", pages_from(200, 4)),
                              fixture("c.pdf", pages_from(300, 5))};
    for (const auto& c : cases) {
        auto result = do_combine(engine, files, c.multiple, record.events());
        ASSERT_TRUE(result.ok) << result.reason.toStdString();
        // The output is named after the first file, so each case overwrites the output of the one
        // before.
        ASSERT_EQ(result.outputs, std::vector{file("a_Combined.pdf")});
        EXPECT_EQ(page_widths(result.outputs[0]), c.expected) << c.multiple;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(result.outputs[0]));
    }
    // Four runs over three files report rows 0 to 2 four times, the files with nothing to fill up
    // included.
    EXPECT_EQ(record.rows, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(record.captions.mid(0, 2), (QStringList{"Reading PDF", "Combining PDFs"}));
}

TEST_F(combining, blank_pages_take_the_last_pages_visible_size_as_it_lies) {
    struct blank_case {
        const char* name;
        pdf_test::fixture_page last;
        std::pair<double, double> blank;
    };
    // The crop box from 10 to 310 and 20 to 420 gives a blank of 300 by 400. The last one is just
    // half a point wide, too little to count as a page, so the media box of 400 by 500 is used.
    const blank_case cases[] = {
        {"media box, a quarter turn", {{0, 0, 595.28, 841.89}, {}, {}, 90, false, ""}, {841.89, 595.28}},
        {"media box, a half turn", {{0, 0, 595.28, 841.89}, {}, {}, 180, false, ""}, {595.28, 841.89}},
        {"crop box", {{0, 0, 400, 500}, pdf_rect{10, 20, 310, 420}, {}, 0, false, ""}, {300, 400}},
        {"crop box under a point wide", {{0, 0, 400, 500}, pdf_rect{10, 20, 10.5, 420}, {}, 0, false, ""}, {400, 500}},
    };
    for (const auto& c : cases) {
        auto in = fixture("in.pdf", {c.last});
        // A one-page file with a multiple of 2 gets exactly one blank, which is then page 2 of the
        // output.
        auto result = do_combine(engine, {in}, 2);
        ASSERT_TRUE(result.ok) << result.reason.toStdString();
        auto sizes = page_sizes(result.outputs[0]);
        ASSERT_EQ(sizes.size(), 2u) << c.name;
        // The sizes are read back from printed text, so they are compared with a small tolerance.
        EXPECT_NEAR(sizes[1].first, c.blank.first, 0.01) << c.name;
        EXPECT_NEAR(sizes[1].second, c.blank.second, 0.01) << c.name;
    }
}

TEST_F(combining, interleaving_takes_page_by_page_and_repeats_shorter_files_when_agreed) {
    struct interleave_case {
        const char* name;
        int lead_pages, other_pages;
        widths expected;
    };
    // The longest file sets the number of rounds, and a shorter one starts again at its first
    // page. With 3 and 5 pages, round 4 takes pages 100 and 203 and round 5 takes 101 and 204.
    const interleave_case cases[] = {
        {"equal counts", 2, 2, {100, 200, 101, 201}},
        {"a shorter lead file", 3, 5, {100, 200, 101, 201, 102, 202, 100, 203, 101, 204}},
        {"a longer lead file", 5, 3, {100, 200, 101, 201, 102, 202, 103, 200, 104, 201}},
    };
    for (const auto& c : cases) {
        // A recorder for each case, so that the questions of one are not added to those of the
        // next.
        recorder asked;
        auto result = do_int(engine, {fixture("a.pdf", pages_from(100, c.lead_pages)), fixture("b.pdf", pages_from(200, c.other_pages))},
                             asked.events());
        ASSERT_TRUE(result.ok) << c.name << result.reason.toStdString();
        EXPECT_EQ(page_widths(file("a_Combined.pdf")), c.expected) << c.name;
        // One question is asked for the one file whose page count differs from the lead's; equal
        // counts need none.
        EXPECT_EQ(asked.questions, c.lead_pages == c.other_pages ? 0 : 1) << c.name;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file("a_Combined.pdf")));
    }
}

TEST_F(combining, interleaving_asks_for_each_file_unlike_the_lead_and_a_no_writes_nothing) {
    // The files have 3, 5 and 4 pages. The first question, about b.pdf, is agreed to and the
    // second, about c.pdf, is not; that one "no" gives up the whole operation, not just the file
    // it was about.
    record.answers = {true, false};
    auto result = do_int(engine, {fixture("a.pdf", pages_from(100, 3)), fixture("b.pdf", pages_from(200, 5)),
                                  fixture("c.pdf", pages_from(300, 4))},
                         record.events());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(record.questions, 2);
    EXPECT_TRUE(result.outputs.empty());
    EXPECT_FALSE(std::filesystem::exists(file("a_Combined.pdf")));
}

TEST_F(combining, the_last_pdf_follows_every_other_file_in_a_file_of_its_own) {
    auto result = do_last_pdf(engine, {fixture("a.pdf", pages_from(100, 4)), fixture("b.pdf", pages_from(200, 2)),
                                       fixture("l.pdf", pages_from(300, 1))},
                              record.events());
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(result.outputs, (std::vector{file("a_Combined.pdf"), file("b_Combined.pdf")}));
    EXPECT_EQ(page_widths(file("a_Combined.pdf")), (widths{100, 101, 102, 103, 300}));
    EXPECT_EQ(page_widths(file("b_Combined.pdf")), (widths{200, 201, 300}));
    EXPECT_FALSE(std::filesystem::exists(file("l_Combined.pdf")));
    // Just the files that get an output are reported as rows; the last PDF, though read for both,
    // is not.
    EXPECT_EQ(record.rows, (std::vector<int>{0, 1}));
}

TEST_F(combining, inserting_and_replacing_put_the_second_file_into_the_first) {
    struct insert_case {
        insert_mode mode;
        const char* text;
        widths expected;
    };
    const widths second = run_of(200, 3);
    // Inserting after 5 and replacing 5 both go on with width 105, which is page 6; they differ in
    // the head, 5 pages against 4. Replacing "10-15" keeps 9 pages and goes on at page 16, width
    // 115, with 5 pages left.
    const insert_case cases[] = {
        {insert_mode::insert, "5", joined({run_of(100, 5), second, run_of(105, 15)})},
        {insert_mode::insert, "0", joined({second, run_of(100, 20)})},
        {insert_mode::insert, "20", joined({run_of(100, 20), second})},
        {insert_mode::replace, "5", joined({run_of(100, 4), second, run_of(105, 15)})},
        {insert_mode::replace, "1", joined({second, run_of(101, 19)})},
        {insert_mode::replace, "10-15", joined({run_of(100, 9), second, run_of(115, 5)})},
        {insert_mode::replace, "18-20", joined({run_of(100, 17), second})},
        {insert_mode::insert, "", joined({second, run_of(100, 20)})},
    };
    const combine_files files{fixture("m.pdf", pages_from(100, 20)), fixture("s.pdf", pages_from(200, 3))};
    for (const auto& c : cases) {
        auto result = do_insert_replace(engine, files, c.mode, c.text, record.events());
        ASSERT_TRUE(result.ok) << c.text << result.reason.toStdString();
        // The suffix depends on the mode, so a mode taken wrongly would already show in the name.
        auto output = file(c.mode == insert_mode::insert ? "m_Inserted.pdf" : "m_Replaced.pdf");
        EXPECT_EQ(result.outputs, std::vector{output});
        EXPECT_EQ(page_widths(output), c.expected) << c.text;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(output));
    }
}

// Texts that once gave a wrong document reported as done ("15-10" repeated pages 11 to 14, "7-"
// the whole file, "3,5" replaced page 3 alone, "2.5" went after page 2) are refused like pages
// outside the main file, the message naming the text and the main file's pages.
TEST_F(combining, texts_that_are_no_page_within_the_main_file_are_refused_naming_the_text) {
    const combine_files files{fixture("m.pdf", pages_from(100, 20)), fixture("s.pdf", pages_from(200, 3))};
    // An empty text stands with replace alone, because for insert it is accepted and means before
    // the first page.
    const std::pair<insert_mode, const char*> cases[] = {
        {insert_mode::insert, "21"},     {insert_mode::insert, "-1"},     {insert_mode::insert, "five"},
        {insert_mode::insert, "2.5"},    {insert_mode::insert, "3-4"},    {insert_mode::replace, "0"},
        {insert_mode::replace, ""},      {insert_mode::replace, "-5"},    {insert_mode::replace, "22"},
        {insert_mode::replace, "15-10"}, {insert_mode::replace, "7-"},    {insert_mode::replace, "3,5"},
        {insert_mode::replace, "18-25"}, {insert_mode::replace, "2.5"},
    };
    for (const auto& [mode, text] : cases) {
        auto result = do_insert_replace(engine, files, mode, text);
        EXPECT_FALSE(result.ok) << text;
        EXPECT_TRUE(result.problem.startsWith(QString("\"%1\" is not a page").arg(text))) << result.problem.toStdString();
        // The message must name the page count. None of the refused texts contains "20", so it
        // cannot come from the text being quoted.
        EXPECT_TRUE(result.problem.contains("20")) << text << result.problem.toStdString();
    }
    // Checked once after the loop, which covers all the cases, since none of them may write either
    // name.
    EXPECT_FALSE(std::filesystem::exists(file("m_Inserted.pdf")));
    EXPECT_FALSE(std::filesystem::exists(file("m_Replaced.pdf")));
}

TEST_F(combining, joining_grows_every_page_by_the_join_page_on_its_side) {
    struct join_case {
        join_side side;
        const char* output;
        std::pair<double, double> page_1;
        placement page, join;  // lower-left corners and scales
    };
    // Pages of a.pdf: 100 + i by 300; the join page: 50 by 400.
    const join_case cases[] = {
        {join_side::left, "a_Join_left.pdf", {150, 300}, {1, 1, 50, 0}, {1, 1, 0, 0}},
        {join_side::right, "a_Join_right.pdf", {150, 300}, {1, 1, 0, 0}, {1, 1, 100, 0}},
        {join_side::top, "a_Join_top.pdf", {100, 700}, {1, 1, 0, 0}, {1, 1, 0, 300}},
        {join_side::bottom, "a_Join_bottom.pdf", {100, 700}, {1, 1, 0, 400}, {1, 1, 0, 0}},
    };
    // The last file holds the page to join; the two before it get an output each, which is why two
    // outputs are expected below.
    const combine_files files{fixture("a.pdf", pages_from(100, 3)), fixture("b.pdf", pages_from(200, 1)),
                              fixture("j.pdf", {pdf_test::sized_page(50, 400)})};
    for (const auto& c : cases) {
        auto result = do_join(engine, files, c.side, record.events());
        ASSERT_TRUE(result.ok) << c.output << result.reason.toStdString();
        ASSERT_EQ(result.outputs.size(), 2u);
        EXPECT_EQ(result.outputs[0], file(c.output));
        auto sizes = page_sizes(file(c.output));
        ASSERT_EQ(sizes.size(), 3u);
        // The sheet grows along the joined side alone: left and right give 100 + 50 = 150 by 300,
        // top and bottom 100 by 300 + 400 = 700. The other side stays that of the page even where
        // the join page is larger, as its height of 400 is at the left.
        EXPECT_EQ(sizes[0], c.page_1) << c.output;
        EXPECT_EQ(sizes[2].first, c.page_1.first + 2) << c.output;  // the third page is 2 points wider
        auto placed = placements(file(c.output), 1);
        ASSERT_EQ(placed.size(), 2u);
        // Whatever lies at the left or the bottom is drawn first, so on those two sides the join
        // page comes before the page itself.
        bool join_first = c.side == join_side::left || c.side == join_side::bottom;
        const auto& page = placed[join_first ? 1 : 0];
        const auto& join = placed[join_first ? 0 : 1];
        EXPECT_EQ(std::make_pair(page.e, page.f), std::make_pair(c.page.e, c.page.f)) << c.output;
        EXPECT_EQ(std::make_pair(join.e, join.f), std::make_pair(c.join.e, c.join.f)) << c.output;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file(c.output)));
        EXPECT_TRUE(pdf_test::content_problems(file(c.output)).empty());
    }
}

TEST_F(combining, a_quarter_turned_page_is_joined_as_it_lies) {
    // The page is 842 by 595 as stored and shows as 595 by 842 once turned. The sheet is therefore
    // 595 + 200 = 795 wide, and the join page starts at x = 595.
    pdf_test::fixture_page turned = pdf_test::sized_page(842, 595, pdf_test::cmyk_fill("0 0 0 1", 842, 595));
    turned.rotate = 90;
    auto result = do_join(engine, {fixture("a.pdf", {turned}), fixture("j.pdf", {pdf_test::sized_page(200, 842)})},
                          join_side::right);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(page_sizes(file("a_Join_right.pdf")), (std::vector<std::pair<double, double>>{{795, 842}}));
    auto placed = placements(file("a_Join_right.pdf"), 1);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(std::make_pair(placed[1].e, placed[1].f), std::make_pair(595.0, 0.0));
    // The page's black fill covers its slot exactly; the blank join page stays white.
    auto image = pdf_test::render_page(file("a_Join_right.pdf"));
    // The points test both sides of the seam at 595: two lie just inside opposite corners of the
    // turned page, and 599 is just beyond it on the join page.
    EXPECT_TRUE(pdf_test::is_inked(image.at(5, 5)));
    EXPECT_TRUE(pdf_test::is_inked(image.at(592, 836)));
    EXPECT_FALSE(pdf_test::is_inked(image.at(599, 421)));
}

TEST_F(combining, operations_keep_their_inputs_open_across_outputs_whatever_ran_before) {
    engine.set_use_global_imp_files(false);  // as another module may have left it
    auto result = do_join(engine, {fixture("a.pdf", pages_from(100, 2)), fixture("b.pdf", pages_from(200, 2)),
                                   fixture("j.pdf", {pdf_test::sized_page(50, 300)})},
                          join_side::right);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    // The second output is the one to check: it needs the join file again after the first output
    // is finished. Its widths are 200 + 50 and 201 + 50.
    EXPECT_EQ(page_widths(file("b_Join_right.pdf")), (widths{250, 251}));
}

TEST_F(combining, a_join_file_of_more_than_one_page_is_refused_before_anything_is_written) {
    auto result = do_join(engine, {fixture("a.pdf", pages_from(100, 3)), fixture("j.pdf", pages_from(50, 2))},
                          join_side::left);
    EXPECT_FALSE(result.ok);
    // A refusal is told in problem, ready to show to the user, while the text of a failed read is
    // in reason.
    EXPECT_EQ(result.problem, "Last PDF should have only one page.");
    EXPECT_FALSE(std::filesystem::exists(file("a_Join_left.pdf")));
}

TEST_F(combining, attaching_lays_page_k_of_every_file_in_a_row_or_a_column) {
    // a.pdf: 2 pages of 100 + i by 300; b.pdf: 3 pages of 200 + i by 250.
    const combine_files files{fixture("a.pdf", pages_from(100, 2)), fixture("b.pdf", pages_from(200, 3, 250))};
    struct attach_case {
        const char* name;
        // The four values are, in order: a row rather than a column, the gap in points, reversed
        // order, and order alternating from page to page.
        attach_options options;
        const char* output;
        std::pair<double, double> size;
        std::vector<std::vector<std::pair<double, double>>> corners;  // per page, in drawing order
    };
    // All sheets take the size of the first: 100 + 10 + 200 = 310 wide, although page 2 would need
    // 312. On page 3 a.pdf has run out, but its slot stays empty and b.pdf keeps its corner at
    // 110. Alternating swaps the order on page 2, where b.pdf comes first and a.pdf starts at 200.
    // In a column the first file is on top, at 250 + 10 = 260.
    const attach_case cases[] = {
        {"row", {true, 10, false, false}, "a_Join_Hor.pdf", {310, 300}, {{{0, 0}, {110, 0}}, {{0, 0}, {110, 0}}, {{110, 0}}}},
        {"row reversed", {true, 10, true, false}, "a_Join_Hor.pdf", {310, 300},
         {{{0, 0}, {210, 0}}, {{0, 0}, {210, 0}}, {{0, 0}}}},
        {"row alternating", {true, 0, false, true}, "a_Join_Hor.pdf", {300, 300},
         {{{0, 0}, {100, 0}}, {{0, 0}, {200, 0}}, {{100, 0}}}},
        {"column: the first file on top", {false, 10, false, false}, "a_Join_Ver.pdf", {200, 560},
         {{{0, 0}, {0, 260}}, {{0, 0}, {0, 260}}, {{0, 0}}}},
        {"column reversed", {false, 0, true, false}, "a_Join_Ver.pdf", {200, 550},
         {{{0, 0}, {0, 300}}, {{0, 0}, {0, 300}}, {{0, 300}}}},
    };
    for (const auto& c : cases) {
        auto result = do_attach(engine, files, c.options, record.events());
        ASSERT_TRUE(result.ok) << c.name << result.reason.toStdString();
        EXPECT_EQ(result.outputs, std::vector{file(c.output)}) << c.name;
        auto sizes = page_sizes(file(c.output));
        // The number of sheets follows the longest file, here the 3 pages of b.pdf.
        ASSERT_EQ(sizes.size(), 3u) << c.name;
        for (std::size_t page = 0; page < sizes.size(); ++page) {
            EXPECT_EQ(sizes[page], c.size) << c.name;
            std::vector<std::pair<double, double>> corners;
            // The index counts from 0, while placements() takes page numbers from 1.
            for (const auto& p : placements(file(c.output), static_cast<int>(page) + 1)) corners.emplace_back(p.e, p.f);
            EXPECT_EQ(corners, c.corners[page]) << c.name << " page " << page + 1;
        }
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file(c.output)));
    }
}

TEST_F(combining, placing_draws_the_overlay_pages_in_turn_on_the_chosen_pages) {
    struct place_case {
        const char* name;
        int base_pages, overlay_pages;
        const char* pages;
        std::vector<int> overlaid;  // per output page: the overlay page drawn (its width less 50), -1 none
    };
    // The overlay moves on to its next page on chosen pages alone: "1,3,5" uses overlay pages 1, 2
    // and 3. The output is as long as the longer file, so 2 base pages with 5 overlay pages give
    // 5; "All" then still means pages 1 and 2, while "1-5" reaches the repeated base pages too.
    const place_case cases[] = {
        {"one overlay page on all", 3, 1, "All", {0, 0, 0}},
        {"overlay pages in turn", 5, 2, "All", {0, 1, 0, 1, 0}},
        {"chosen pages", 5, 3, "1,3,5", {0, -1, 1, -1, 2}},
        {"All counts the base pages", 2, 5, "All", {0, 1, -1, -1, -1}},
        {"a range past the base pages", 2, 5, "1-5", {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        place_options options;
        options.pages = c.pages;
        options.x.measured = options.y.measured = place_offset::from::near_edge;
        auto result = do_place(engine, {fixture("a.pdf", pages_from(100, c.base_pages)), fixture("o.pdf", pages_from(50, c.overlay_pages, 40))},
                               options, record.events());
        ASSERT_TRUE(result.ok) << c.name << result.reason.toStdString();
        auto sizes = page_sizes(file("a_Placed.pdf"));
        ASSERT_EQ(sizes.size(), c.overlaid.size()) << c.name;
        for (std::size_t page = 0; page < sizes.size(); ++page) {
            // The base pages start again when the overlay file is longer: with 2 of them, output
            // page 3 is 100 wide again.
            EXPECT_EQ(sizes[page].first, 100 + page % c.base_pages) << c.name;
            auto placed = placements(file("a_Placed.pdf"), static_cast<int>(page) + 1);
            // The base page is itself placed with one matrix, so a page without an overlay has 1
            // and a page with one has 2.
            EXPECT_EQ(placed.size(), c.overlaid[page] < 0 ? 1u : 2u) << c.name << " page " << page + 1;
        }
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file("a_Placed.pdf")));
    }
}

TEST_F(combining, placing_puts_the_aligned_point_of_the_scaled_overlay_on_the_anchor) {
    struct geometry_case {
        const char* name;
        place_offset x, y;
        int align_x, align_y;
        double scale;
        bool background;
        double corner_x, corner_y;
    };
    using from = place_offset::from;
    // Base pages 200 by 300, overlay 50 by 40.
    const geometry_case cases[] = {
        {"lower-left corner", {from::near_edge, 0}, {from::near_edge, 0}, 0, 0, 1, false, 0, 0},
        {"upper-right corner", {from::far_edge, 0}, {from::far_edge, 0}, 2, 2, 1, false, 150, 260},
        {"centred", {from::middle, 0}, {from::middle, 0}, 1, 1, 1, false, 75, 130},
        {"half size, right top, behind", {from::far_edge, -10}, {from::far_edge, -20}, 2, 2, 0.5, true, 165, 260},
        {"28.35 from the left", {from::near_edge, 28.35}, {from::near_edge, 0}, 0, 0, 1, false, 28.35, 0},
    };
    for (const auto& c : cases) {
        // The values are given by position and must follow the order of the fields in
        // place_options.
        place_options options{c.x, c.y, c.align_x, c.align_y, c.scale, c.background, "All"};
        auto result = do_place(engine, {fixture("a.pdf", {pdf_test::sized_page(200, 300)}), fixture("o.pdf", {pdf_test::sized_page(50, 40)})},
                               options);
        ASSERT_TRUE(result.ok) << c.name << result.reason.toStdString();
        auto placed = placements(file("a_Placed.pdf"), 1);
        ASSERT_EQ(placed.size(), 2u) << c.name;
        // An overlay in the background is drawn before the base page, so the two change places in
        // the list.
        const auto& overlay = placed[c.background ? 0 : 1];
        EXPECT_NEAR(overlay.e, c.corner_x, 1e-3) << c.name;
        EXPECT_NEAR(overlay.f, c.corner_y, 1e-3) << c.name;
        EXPECT_NEAR(overlay.a, c.scale, 1e-3) << c.name;
        // The base page stays at the left edge, whatever the offset, scale or order of the
        // overlay.
        EXPECT_EQ(placed[c.background ? 1 : 0].e, 0) << c.name;
    }
}

TEST_F(combining, every_output_beside_its_base_file_and_the_overlay_gets_none) {
    // The second base file lies in a folder of its own, so an output placed beside the first file,
    // rather than beside its own base, would be noticed.
    auto sub = file("sub");
    std::filesystem::create_directory(sub);
    pdf_test::write_fixture(sub / "b.pdf", pages_from(200, 1));
    place_options options;
    options.pages = "All";
    auto result = do_place(engine, {fixture("a.pdf", pages_from(100, 1)), sub / "b.pdf", fixture("c.pdf", pages_from(50, 1, 40))},
                           options, record.events());
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(result.outputs, (std::vector{file("a_Placed.pdf"), sub / "b_Placed.pdf"}));
    EXPECT_FALSE(std::filesystem::exists(file("c_Placed.pdf")));
    EXPECT_EQ(record.rows, (std::vector<int>{0, 1}));
}

TEST_F(combining, operations_refuse_too_few_files_without_writing) {
    // One file is too few for the operations that need a second one to append, insert, join or
    // place. The first three below are tried with an empty list instead; a single file is enough
    // for do_combine.
    const combine_files one{fixture("a.pdf", pages_from(100, 2))};
    EXPECT_FALSE(do_combine(engine, {}, 0).ok);
    EXPECT_FALSE(do_int(engine, {}).ok);
    EXPECT_FALSE(do_attach(engine, {}, {}).ok);
    EXPECT_FALSE(do_last_pdf(engine, one).ok);
    EXPECT_FALSE(do_insert_replace(engine, one, insert_mode::insert, "1").ok);
    EXPECT_FALSE(do_join(engine, one, join_side::left).ok);
    EXPECT_FALSE(do_place(engine, one, {}).ok);
    // The one entry in the folder is the input, so neither an output nor a temporary file may be
    // left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(combining, an_output_that_would_replace_an_input_is_refused) {
    auto input = fixture("a.pdf", pages_from(100, 2));
    // The name differs from the output a_Combined.pdf in letter case alone. It must be refused
    // even where the file system keeps the two apart, since elsewhere they would be one file.
    auto listed_output = fixture("A_COMBINED.pdf", pages_from(200, 2));
    auto before = pdf_test::read_file(listed_output);
    auto result = do_combine(engine, {input, listed_output}, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.problem.contains("a_Combined.pdf")) << result.problem.toStdString();
    // The bytes are compared, as a file that was rewritten could still exist and open.
    EXPECT_EQ(pdf_test::read_file(listed_output), before);
}

// a.pdf and a.PDF are two files here, but their outputs share one name: the second would
// replace the first while the run reported both.
TEST_F(combining, two_outputs_of_one_name_are_refused_before_anything_is_written) {
    // The last file has a single page on purpose: with more, do_join would refuse it for that
    // reason and never show the clash of names.
    const combine_files files{fixture("a.pdf", pages_from(100, 2)), fixture("a.PDF", pages_from(200, 3)),
                              fixture("last.pdf", pages_from(300, 1))};
    struct Case {
        const char* name;
        std::function<combine_result()> run;
        const char* output;
    };
    const Case cases[] = {
        {"appending the last PDF", [&] { return do_last_pdf(engine, files); }, "a_Combined.pdf"},
        {"joining on a side", [&] { return do_join(engine, files, join_side::left); }, "a_Join_left.pdf"},
        {"placing", [&] { return do_place(engine, files, {}); }, "a_Placed.pdf"},
    };
    for (const auto& c : cases) {
        auto result = c.run();
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.problem.contains(c.output)) << c.name << ": " << result.problem.toStdString();
        EXPECT_TRUE(result.outputs.empty()) << c.name;
        // The three inputs are all that may be there, so the clash has to be found before the
        // first output is begun.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << c.name << ": the inputs only";
    }
}

// The window's close stops a running operation: a multiple typed a few zeros too long must not
// keep the program writing blank pages.
TEST_F(combining, a_stopped_operation_ends_at_once_and_writes_nothing) {
    const combine_files files{fixture("a.pdf", pages_from(100, 1)), fixture("b.pdf", pages_from(200, 2))};
    struct Case {
        const char* name;
        std::function<combine_result(const combine_events&)> run;
        const char* output;
    };
    const Case cases[] = {
        {"blank pages to a huge multiple", [&](const combine_events& ev) { return do_combine(engine, files, 100000, ev); },
         "a_Combined.pdf"},
        {"attaching", [&](const combine_events& ev) { return do_attach(engine, files, {}, ev); }, "a_Join_Hor.pdf"},
    };
    for (const auto& c : cases) {
        // Both callbacks refer to this variable, so it is declared inside the loop: each case
        // starts unstopped, and it outlives the run.
        bool stop = false;
        combine_events events;
        // The stop comes with the first caption after "Reading PDF", so the inputs are already
        // read and the operation is at its real work. Filling one page up to 100000 would
        // otherwise mean 99999 blanks.
        events.caption = [&](const QString& caption) { stop = caption != "Reading PDF"; };
        events.stopped = [&] { return stop; };
        auto result = c.run(events);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.outputs.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file(c.output))) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << c.name << ": no temporary file";
    }
    ASSERT_TRUE(do_combine(engine, files, 0).ok);  // the engine is left clean
    EXPECT_EQ(page_widths(file("a_Combined.pdf")), (widths{100, 200, 201}));
}

TEST_F(combining, an_unreadable_input_stops_the_operation_with_its_reason_and_writes_nothing) {
    auto bad = file("bad.pdf");
    pdf_test::write_damaged_pdf(bad);
    auto good = fixture("a.pdf", pages_from(100, 2));
    // The damaged file is second, so the operation already has a sound one in hand when it fails
    // and must still leave no partial output.
    auto result = do_combine(engine, {good, bad}, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(result.outputs.empty());
    EXPECT_FALSE(std::filesystem::exists(file("a_Combined.pdf")));
    // The engine is left clean: the next run works.
    ASSERT_TRUE(do_combine(engine, {good}, 0).ok);
    EXPECT_EQ(page_widths(file("a_Combined.pdf")), (widths{100, 101}));
}

TEST_F(combining, annotations_form_fields_and_outlines_survive_a_combine) {
    pdf_test::fixture_page annotated = pdf_test::sized_page(100, 300);
    // Puts one link and one text field on the page. Both files use this page, so their fields
    // start out with the same name.
    annotated.link_and_field = true;
    auto a = fixture("a.pdf", {annotated, pdf_test::sized_page(101, 300)});
    pdf_test::add_outlines(a, {{"Front", 1}, {"Back", 2}});
    auto b = fixture("b.pdf", {annotated});
    pdf_test::add_outlines(b, {{"Insert", 1}});
    auto result = do_combine(engine, {a, b}, 0);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    auto out = result.outputs[0];
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    // The first file has two pages, so the bookmark to page 1 of the second must now lead to page
    // 3.
    const std::vector<pdf_test::outline_entry> outlines{{"Front", 1}, {"Back", 2}, {"Insert", 3}};
    EXPECT_EQ(pdf_test::outline_entries(out), outlines);
    QPDF pdf;
    pdf.processFile(out.string().c_str());
    std::vector<std::string> subtypes;
    // The plain second page adds nothing to the list, so the expected order is the link and field
    // of a.pdf, then those of b.pdf.
    for (auto page : pdf.getAllPages())
        for (auto annotation : page.getKey("/Annots").aitems())
            subtypes.push_back(annotation.getKey("/Subtype").getName());
    EXPECT_EQ(subtypes, (std::vector<std::string>{"/Link", "/Widget", "/Link", "/Widget"}));
    // A set keeps equal names once, so two fields still sharing one name would give a size of 1.
    std::set<std::string> field_names;
    for (auto field : QPDFAcroFormDocumentHelper(pdf).getFormFields()) field_names.insert(field.getFullyQualifiedName());
    EXPECT_EQ(field_names.size(), 2u);  // one text field from each file, told apart
}

}  // namespace

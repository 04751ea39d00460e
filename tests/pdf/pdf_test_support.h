#pragma once
// Fixtures and independent checks for PDF output: qpdf builds the inputs, `qpdf --check` and a
// content-stream checker judge the outputs, pdftoppm renders them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pdf/pdf_engine.h"

namespace pdf_test {

// One page of a fixture file. The page is tinted over its whole media box and carries a magenta
// square in the top-left corner of its visible area (the crop box, else the media box).
struct fixture_page {
    pdf_rect media{0, 0, 200, 300};
    std::optional<pdf_rect> crop;
    std::optional<pdf_rect> trim;
    int rotate = 0;
    bool link_and_field = false;  // a link annotation and a text field widget
};

enum class protection { none, owner_password, user_password };

struct fixture_options {
    protection lock = protection::none;
    // Media box and /Rotate of the first page moved to the page tree, so they are inherited.
    bool inherit_first_page_attributes = false;
};

void write_fixture(const std::filesystem::path& file, const std::vector<fixture_page>& pages,
                   const fixture_options& options = {});

// Output of a shell command (an independent tool: qpdf, gm, pdffonts, pdftotext, pdftoppm), its
// error output included; exit_code is its exit status, -1 when it did not run to its end.
std::string run(const std::string& command, int& exit_code);
std::string quoted(const std::filesystem::path& p);  // for the shell

std::string read_file(const std::filesystem::path& file);  // the whole file; empty when unreadable

// `qpdf --check` passes without errors or warnings.
::testing::AssertionResult qpdf_check_clean(const std::filesystem::path& file);

// Content-stream rules for every page and every form it draws: balanced q/Q, only path operators
// inside a path object, no exponent numbers, every named resource present.
std::vector<std::string> content_problems(const std::filesystem::path& file);

struct content_operator {
    std::string name;
    std::vector<std::string> operands;  // as written
};
std::vector<content_operator> page_operators(const std::filesystem::path& file, int page);  // 1-based
std::vector<std::string> operator_names(const std::vector<content_operator>& ops);
std::string written(const content_operator& op);  // "1 0 0 1 10 10 cm"
std::vector<std::string> written(const std::vector<content_operator>& ops);

// Draws one w x h page with `draw` into `file`, checks the file and returns the page's operators.
std::vector<content_operator> draw_one_page(pdf_engine& e, const std::filesystem::path& file, double w, double h,
                                            const std::function<void()>& draw);

struct rgb {
    int r, g, b;
};

struct image {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // RGB, rows top to bottom
    rgb at(int x, int y) const;
};

// Renders one page at 72 dpi (one pixel per point) through pdftoppm.
image render_page(const std::filesystem::path& file, int page = 1);

struct pixel_box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive, in image rows (top down)
    bool empty() const { return right < left; }
};
bool is_mark(rgb p);     // the fixtures' magenta corner mark
bool is_inked(rgb p);    // anything not white
pixel_box box_of(const image& img, bool (*wanted)(rgb));

// "top-left", "top-right", "bottom-left" or "bottom-right" of the area, by the mark's centre.
std::string mark_quadrant(const image& img, const pixel_box& area);

// A scratch folder per test, removed afterwards.
class pdf_files : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    std::filesystem::path dir_;
};

}  // namespace pdf_test

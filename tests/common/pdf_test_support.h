#pragma once
// Fixtures and independent checks for PDF output: qpdf builds the inputs, `qpdf --check` and a
// content-stream checker judge the outputs, pdftoppm renders them.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/qt_print.h"  // readable test failures
#include "pdf/pdf_engine.h"

namespace pdf_test {

// An annotation of a fixture page, whose own appearance is a square of black ink (K only)
// filling its rectangle. A widget is a filled text field of the page's form.
struct fixture_annotation {
    std::string subtype;  // "/Square", "/Stamp", "/Text", "/Widget", ...
    int flags = 4;        // /F: 1 invisible, 2 hidden, 4 print, 8 no zoom, 16 no rotate, 32 no view
    pdf_rect rect{10, 10, 40, 40};
};

// One page of a fixture file. Without content of its own, the page is tinted over its whole
// media box and carries a magenta square in the top-left corner of its visible area (the crop
// box, else the media box).
struct fixture_page {
    pdf_rect media{0, 0, 200, 300};
    std::optional<pdf_rect> crop = std::nullopt;
    std::optional<pdf_rect> trim = std::nullopt;
    int rotate = 0;
    bool link_and_field = false;                        // a link annotation and a text field widget
    std::optional<std::string> content = std::nullopt;  // the page's content operators
    std::vector<fixture_annotation> annotations = {};   // in place of the link and the field
};

// An annotation of a kind pages carry, and whether the page as it prints shows it: marked for
// print, neither hidden nor invisible.
struct annotation_case {
    const char* name;
    fixture_annotation annotation;
    bool prints;
};

// One of each kind, side by side in a row of 30-point squares on a blank page 60 points high.
std::vector<annotation_case> annotation_cases();
fixture_page page_of(const std::vector<annotation_case>& cases);

inline constexpr double a4_width_pt = 595.28;
inline constexpr double a4_height_pt = 841.89;

// A page of width x height points from the origin that draws only `content` (none: blank).
fixture_page sized_page(double width_pt, double height_pt, const std::string& content = {});

// count pages of one size, each drawing the same content.
std::vector<fixture_page> uniform_pages(int count, double width_pt = a4_width_pt, double height_pt = a4_height_pt,
                                        const std::string& content = {});

// A full-page fill in DeviceCMYK components "c m y k".
std::string cmyk_fill(const std::string& components, double width_pt, double height_pt);

// An owner password refuses every permission; a user password is needed to open the file at all.
enum class protection { none, owner_password, user_password };

struct fixture_options {
    protection lock = protection::none;
    // Media box and /Rotate of the first page moved to the page tree, so they are inherited.
    bool inherit_first_page_attributes = false;
};

void write_fixture(const std::filesystem::path& file, const std::vector<fixture_page>& pages,
                   const fixture_options& options = {});
// The same document as bytes, for readers that open PDFs from memory.
std::string fixture_bytes(const std::vector<fixture_page>& pages, const fixture_options& options = {});

// An outline item: its title and the 1-based page it points at (0: none).
struct outline_entry {
    std::string title;
    int page = 0;
    bool operator==(const outline_entry&) const = default;
};
// Rewrites the file with one top-level outline item per entry, each going to its page.
void add_outlines(const std::filesystem::path& file, const std::vector<outline_entry>& entries);
// Every outline item of the file, depth first, as qpdf resolves it.
std::vector<outline_entry> outline_entries(const std::filesystem::path& file);

// Page sizes in points as pdfinfo reports them (width x height, before any /Rotate).
std::vector<std::pair<double, double>> page_sizes(const std::filesystem::path& file);
std::vector<double> page_widths(const std::filesystem::path& file);

// One page, 240 x 200 points, with a filled text field "Made Here" in [20 120 160 150] that has no
// appearance of its own, in a form that asks viewers to make the appearances of its fields.
void write_form_asking_for_appearances(const std::filesystem::path& file);

// "%PDF-" and then nothing a reader can use.
void write_damaged_pdf(const std::filesystem::path& file);
// A sound file whose "startxref" points nowhere: qpdf rebuilds the cross-reference table with
// warnings and reads every page.
void write_repairable_pdf(const std::filesystem::path& file, const std::vector<fixture_page>& pages);

// Output of a shell command (an independent tool: qpdf, gm, pdffonts, pdftotext, pdftoppm), its
// error output included; exit_code is its exit status, -1 when it did not run to its end.
std::string run(const std::string& command, int& exit_code);
std::string run(const std::string& command);  // when the exit status does not matter
std::string quoted(const std::filesystem::path& p);  // for the shell

// The standard output of a program run without a shell, trimmed; empty when it fails.
QString run_tool(const QString& program, const QStringList& arguments);

std::string read_file(const std::filesystem::path& file);  // the whole file; empty when unreadable
void write_file(const std::filesystem::path& file, std::string_view bytes);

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

// Renders one page through pdftoppm; at 72 dpi one pixel is one point.
image render_page(const std::filesystem::path& file, int page = 1, int dpi = 72);
// An 8-bit binary PPM as pdftoppm and GraphicsMagick write it; nothing when it is not one.
std::optional<image> read_ppm(std::istream& in);

struct pixel_box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive, in image rows (top down)
    bool empty() const { return right < left; }
};
bool is_mark(rgb p);     // the fixtures' magenta corner mark
bool is_inked(rgb p);    // anything not white
pixel_box box_of(const image& img, bool (*wanted)(rgb));

// "top-left", "top-right", "bottom-left" or "bottom-right" of the area, by the mark's centre.
std::string mark_quadrant(const image& img, const pixel_box& area);

// Pages that tell each other apart when rendered: every page filled with its own colour, a
// black bleed band outside its trim box, and a magenta square in the top-left corner of its trim
// area (as stored, before /Rotate).
struct coloured_page {
    double w = 100, h = 150;  // the trim size as stored
    double bleed = 0;         // the crop box extends this far beyond the trim box
    int rotate = 0;
    bool crop = true;  // without it the media box alone gives the size
};

void write_coloured_pages(const std::filesystem::path& file, const std::vector<coloured_page>& pages);
std::vector<coloured_page> pages_of(int count, coloured_page page = {});

// The fill of page k (from 1); pages repeat the eight colours.
rgb page_colour(int page);
// The page whose colour the pixel shows, 0 for white, -1 for anything else.
int page_shown(rgb pixel);
bool is_black(rgb pixel);

// A fresh folder, removed with the object.
struct scratch_folder {
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    std::filesystem::path path;
};

// A scratch folder per test, removed afterwards.
class pdf_files : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    scratch_folder folder_;
    const std::filesystem::path dir_ = folder_.path;
};

}  // namespace pdf_test

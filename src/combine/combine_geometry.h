#pragma once
// Pure computations of the combining operations: output names, page spans of inserting and
// replacing, laid page sizes and the placing geometry. Lengths are PDF points.
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

// In the input's folder: its name without its extension followed by suffix ("_Combined.pdf").
std::filesystem::path output_beside(const std::filesystem::path& input, const char* suffix);

// The first output that names one of the inputs (as comparable_path compares them), if any.
std::optional<std::filesystem::path> output_over_input(const std::vector<std::filesystem::path>& outputs,
                                                       const std::vector<std::filesystem::path>& inputs);

// The first output named twice in one run (as output_over_input compares them), if any: a.pdf
// and a.PDF side by side would both give a_Combined.pdf, the second replacing the first.
std::optional<std::filesystem::path> output_named_twice(const std::vector<std::filesystem::path>& outputs);

// Main pages 1..lead come before the second file, main pages resume..count after it.
struct page_span {
    int lead = 0;
    int resume = 1;
    bool operator==(const page_span&) const = default;
};
// Inserting takes a page of the main file, or 0 (or an empty text) for before its first page.
// Replacing takes a page p, or a range "p-q" with p <= q, within the main file. A page is typed
// as digits, blanks around allowed. Nothing for any other text ("2.5", "3,5", "7-", "15-10",
// "3-4" when inserting, "five") or a page past the last: the text would give a wrong document.
std::optional<page_span> insert_span(const QString& text, int main_pages);
std::optional<page_span> replace_span(const QString& text, int main_pages);

struct laid_size {
    double width = 0, height = 0;
};
// A page turned a quarter either way lies with its width and height exchanged.
laid_size lay(double width, double height, int orientation_deg);

// The x (or y) a placed overlay's lower-left corner gets: the anchor on a base page of the
// given extent, less the part of the scaled overlay before the aligned point (0 left or
// bottom, 1 centre, 2 right or top).
double anchor_position(int measured_from, double offset_pt, double page_extent);  // 0 middle, 1 near, 2 far
double aligned_corner(double anchor, int align, double overlay_extent);

/*
 * Turns typed page texts, file names and page measures into the values the operations work with,
 * keeping no state. Refusals are empty optionals, so a caller tests the result before it uses a
 * span or begins a document. Placing chains two steps: anchor_position finds the point on the base
 * page, and aligned_corner moves from it to the overlay's corner.
 */
#include "combine/combine_geometry.h"

#include <QStringList>

#include <algorithm>

#include "shared/same_file.h"

// Only the last extension goes: "a.b.pdf" with "_Combined.pdf" gives "a.b_Combined.pdf".
std::filesystem::path output_beside(const std::filesystem::path& input, const char* suffix) {
    auto name = input.stem();
    name += suffix;
    return input.parent_path() / name;
}

namespace {

// A page number as typed: digits alone, blanks around them allowed; nothing for any other text
// or for a number beyond the whole numbers.
std::optional<int> typed_page(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool whole = false;
    // toInt reports overflow through the flag, so "3000000000" is refused instead of becoming a
    // wrong page.
    const int page = digits.toInt(&whole);
    return whole ? std::optional(page) : std::nullopt;
}

// Each path resolved once: resolving asks the file system.
std::vector<QString> comparable_paths(const std::vector<std::filesystem::path>& files) {
    std::vector<QString> keys;
    keys.reserve(files.size());
    for (const auto& file : files) keys.push_back(comparable_path(file));
    return keys;
}

}  // namespace

std::optional<std::filesystem::path> output_over_input(const std::vector<std::filesystem::path>& outputs,
                                                       const std::vector<std::filesystem::path>& inputs) {
    const std::vector<QString> input_keys = comparable_paths(inputs);
    for (const auto& output : outputs) {
        const QString key = comparable_path(output);
        if (std::find(input_keys.begin(), input_keys.end(), key) != input_keys.end()) return output;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> output_named_twice(const std::vector<std::filesystem::path>& outputs) {
    const std::vector<QString> keys = comparable_paths(outputs);
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j]) return outputs[j];
    return std::nullopt;
}

std::optional<page_span> insert_span(const QString& text, int main_pages) {
    // With 10 main pages, "4" gives lead 4 and resume 5; "10" gives resume 11, so no main page
    // follows the inserted file.
    const auto after = text.trimmed().isEmpty() ? std::optional(0) : typed_page(text);
    if (!after || *after > main_pages) return std::nullopt;
    return page_span{*after, *after + 1};
}

// With 10 main pages, "3-5" gives lead 2 and resume 6, leaving out 3 to 5. A single page serves as
// both ends. In "7-" the second part is empty, which typed_page refuses.
std::optional<page_span> replace_span(const QString& text, int main_pages) {
    const auto ends = text.split('-');
    if (ends.size() > 2) return std::nullopt;
    const auto first = typed_page(ends[0]);
    const auto last = ends.size() == 2 ? typed_page(ends[1]) : first;
    if (!first || !last || *first < 1 || *first > *last || *last > main_pages) return std::nullopt;
    return page_span{*first - 1, *last + 1};
}

laid_size lay(double width, double height, int orientation_deg) {
    // The remainder is nonzero for 90, 270 and -90 alike, and zero for 0 and 180.
    if (orientation_deg % 180 != 0) return {height, width};
    return {width, height};
}

double anchor_position(int measured_from, double offset_pt, double page_extent) {
    switch (measured_from) {
    case 0: return page_extent / 2;
    // The offset is negative here: -20 on an extent of 600 gives 580.
    case 2: return page_extent + offset_pt;
    default: return offset_pt;
    }
}

double aligned_corner(double anchor, int align, double overlay_extent) {
    // For an anchor at 300 and an overlay of 100, align 0, 1 and 2 give 300, 250 and 200.
    return anchor - overlay_extent * align / 2;
}

#include "combine/combine_geometry.h"

#include <QStringList>

#include <system_error>

std::filesystem::path output_beside(const std::filesystem::path& input, const char* suffix) {
    auto name = input.stem();
    name += suffix;
    return input.parent_path() / name;
}

namespace {

QString comparable(const std::filesystem::path& file) {
    std::error_code ignored;
    auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(file), ignored);
    return QString::fromStdU16String((canonical.empty() ? file : canonical).u16string()).toCaseFolded();
}

// A whole number, blanks around it allowed; nothing for any other text.
std::optional<int> whole_number(const QString& text) {
    bool ok = false;
    int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> output_over_input(const std::vector<std::filesystem::path>& outputs,
                                                       const std::vector<std::filesystem::path>& inputs) {
    for (const auto& output : outputs)
        for (const auto& input : inputs)
            if (comparable(output) == comparable(input)) return output;
    return std::nullopt;
}

std::optional<std::filesystem::path> output_named_twice(const std::vector<std::filesystem::path>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (comparable(outputs[i]) == comparable(outputs[j])) return outputs[j];
    return std::nullopt;
}

std::optional<page_span> insert_span(const QString& text, int main_pages) {
    auto after = whole_number(text);
    if (!after || *after < 0 || *after > main_pages) return std::nullopt;
    return page_span{*after, *after + 1};
}

std::optional<page_span> replace_span(const QString& text, int main_pages) {
    auto parts = text.split('-');
    if (parts.size() > 2) return std::nullopt;
    auto first = whole_number(parts.front());
    auto last = parts.size() == 2 ? whole_number(parts.back()) : first;
    if (!first || !last || *first < 1 || *first > *last || *last > main_pages) return std::nullopt;
    return page_span{*first - 1, *last + 1};
}

laid_size lay(double width, double height, int orientation_deg) {
    if (orientation_deg % 180 != 0) return {height, width};
    return {width, height};
}

double anchor_position(int measured_from, double offset_pt, double page_extent) {
    switch (measured_from) {
    case 0: return page_extent / 2;
    case 2: return page_extent + offset_pt;
    default: return offset_pt;
    }
}

double aligned_corner(double anchor, int align, double overlay_extent) {
    return anchor - overlay_extent * align / 2;
}

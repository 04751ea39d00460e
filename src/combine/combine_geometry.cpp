#include "combine/combine_geometry.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "shared/module1.h"
#include "shared/same_file.h"
#include "shared/whole_value.h"

std::filesystem::path output_beside(const std::filesystem::path& input, const char* suffix) {
    auto name = input.stem();
    name += suffix;
    return input.parent_path() / name;
}

namespace {

bool starts_with_number(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[ \\t]*[-+]?(\\d|\\.\\d)"));
    return number.match(text).hasMatch();
}

// The main pages before and after the second file, from the page numbers cut toward zero.
std::optional<page_span> span_within(double lead, double resume, int main_pages) {
    if (lead < 0 || lead >= main_pages + 1) return std::nullopt;
    // A resume page of 0 or below only asks for pages that do not exist before page 1.
    return page_span{static_cast<int>(lead), std::max(whole_value(resume), 1)};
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
    if (!text.trimmed().isEmpty() && !starts_with_number(text)) return std::nullopt;
    const double after = Module1::val(text);
    return span_within(std::trunc(after), std::trunc(after + 1), main_pages);
}

std::optional<page_span> replace_span(const QString& text, int main_pages) {
    const auto parts = text.split('-');
    const double first = Module1::val(parts[0]);
    const double last = parts.size() > 1 ? Module1::val(parts[1]) : first;
    return span_within(std::trunc(first - 1), std::trunc(last + 1), main_pages);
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

#pragma once
// Names of parameterised cases: a case is run, listed and failed under words that say what it
// is, the same in every build (without a name, a case is listed by its bytes in memory).
#include <cctype>
#include <string>
#include <string_view>

// Letters and digits as written, every other run of characters one "_": "three A4 pages, mm"
// gives "three_A4_pages_mm", which GoogleTest and CTest take as a name.
inline std::string case_name(std::string_view words) {
    std::string name;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: a case named by a member of its own words.
template <auto words>
struct named_by {
    template <class Param>
    std::string operator()(const Param& info) const {
        return case_name(info.param.*words);
    }
};

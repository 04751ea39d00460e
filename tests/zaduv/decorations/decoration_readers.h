#pragma once
// What the decoration suites read back from a sheet: the fill colours and operators of its
// content stream, and the codes zbarimg decodes from a render.
#include <filesystem>
#include <string>
#include <vector>

#include "common/pdf_test_support.h"

namespace decoration_readers {

// Registration marks of 4 mm, 3 mm in from the sides and 12.5 mm from the top and bottom.
template <typename settings>
inline void set_worked_mark_sizes(settings& s) {
    s.m_opa_dia = 4;
    s.m_s_margin = 3;
    s.m_t_margin = 12.5;
}

inline std::vector<std::string> fill_colours(const std::vector<pdf_test::content_operator>& ops) {
    std::vector<std::string> colours;
    for (const auto& op : ops)
        if (op.name == "k" || op.name == "rg") colours.push_back(pdf_test::written(op));
    return colours;
}

inline std::vector<pdf_test::content_operator> named_ops(const std::vector<pdf_test::content_operator>& ops, const std::string& name) {
    std::vector<pdf_test::content_operator> found;
    for (const auto& op : ops)
        if (op.name == name) found.push_back(op);
    return found;
}

// The symbols zbarimg decodes from the page rendered at print resolution: "type:data" each, in
// the order zbarimg lists them.
inline std::vector<std::string> decoded_codes(const std::filesystem::path& pdf, int dpi = 300) {
    const auto prefix = pdf.parent_path() / (pdf.stem().string() + "-" + std::to_string(dpi) + "dpi");
    pdf_test::run("pdftoppm -r " + std::to_string(dpi) + " -singlefile -png " + pdf_test::quoted(pdf) + " " +
                  pdf_test::quoted(prefix));
    const std::string xml =
        pdf_test::run("zbarimg --quiet --xml " + pdf_test::quoted(prefix.string() + ".png") + " 2>/dev/null");
    std::vector<std::string> symbols;
    const std::string type_key = "type='", data_key = "<data><![CDATA[";
    for (std::size_t at = 0; (at = xml.find("<symbol ", at)) != std::string::npos; ++at) {
        const auto type = xml.find(type_key, at) + type_key.size();
        const auto data = xml.find(data_key, at) + data_key.size();
        symbols.push_back(xml.substr(type, xml.find('\'', type) - type) + ":" +
                          xml.substr(data, xml.find("]]></data>", data) - data));
    }
    return symbols;
}

}  // namespace decoration_readers

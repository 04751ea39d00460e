#include "pdf/pdf_signature.h"

#include <fstream>
#include <system_error>

namespace {

std::string not_a_pdf_message(const std::filesystem::path& file) { return file.filename().string() + " is not a PDF file."; }

}  // namespace

std::optional<std::string> not_a_pdf_entry(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return std::nullopt;
    return not_a_pdf_message(file);
}

std::optional<std::string> not_a_pdf(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string start(1024, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (in.bad()) return std::nullopt;
    start.resize(static_cast<std::size_t>(in.gcount()));
    if (start.find("%PDF-") != std::string::npos) return std::nullopt;
    return not_a_pdf_message(file);
}

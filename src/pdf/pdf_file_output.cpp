#include "pdf/pdf_file_output.h"

#include "pdf/write_failure.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <random>
#include <stdexcept>
#include <system_error>

namespace {

// What qpdf writes for a static /ID; the digest of the file replaces it.
constexpr std::string_view placeholder_id_hex = "31415926535897932384626433832795";
constexpr std::size_t index_digits = 8;
// The stream dictionary before a marker, and more, stays in memory until the marker has come.
constexpr std::size_t hold_back = 64 << 10;
// qpdf hands its output over in pieces of a few bytes; they go to the file in blocks of this size,
// so that writing costs a system call and a move of the held-back tail per block, not per piece.
constexpr std::size_t write_block = 1 << 20;
// A classic cross-reference entry: "oooooooooo ggggg n\r\n".
constexpr std::size_t xref_entry_length = 20;
constexpr std::size_t xref_offset_digits = 10;

[[noreturn]] void unexpected_layout() {
    throw std::runtime_error("the PDF writer laid the file out in an unexpected way");
}

[[noreturn]] void cannot_write() {
    throw document_write_error(write_failure_reason(errno));
}

std::string zero_padded(std::uint64_t value, std::size_t digits, int base) {
    std::string text(digits, '0');
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, value, base).ptr;
    const auto length = static_cast<std::size_t>(end - number);
    if (length > digits) unexpected_layout();
    std::copy(number, end, text.end() - static_cast<std::ptrdiff_t>(length));
    return text;
}

std::uint64_t number_at(std::string_view text, std::size_t at, std::size_t digits) {
    std::uint64_t value = 0;
    if (at + digits > text.size()) unexpected_layout();
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + digits, value);
    if (error != std::errc() || end != text.data() + at + digits) unexpected_layout();
    return value;
}

// Random, so that no other bytes of the document can pass for a marker.
std::string unique_marker_prefix() {
    std::random_device random;
    std::string prefix = "%zaduv picture ";
    for (int i = 0; i < 4; ++i) prefix += zero_padded(random(), 8, 16);
    return prefix + " ";
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) cannot_write();
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

pdf_file_output::pdf_file_output(std::FILE* file)
    : Pipeline("PDF file", nullptr), fd_(::fileno(file)), marker_prefix_(unique_marker_prefix()) {}

std::string pdf_file_output::marker_for(splice bytes) {
    splices_.push_back(std::move(bytes));
    return marker_prefix_ + zero_padded(splices_.size() - 1, index_digits, 10);
}

void pdf_file_output::write(const unsigned char* data, size_t length) {
    held_.append(reinterpret_cast<const char*>(data), length);
    splice_markers();
    if (held_.size() < hold_back + write_block) return;
    const std::size_t ready = held_.size() - hold_back;
    put({held_.data(), ready});
    held_.erase(0, ready);
    held_from_ += ready;
    scanned_ -= std::min(scanned_, ready);
}

void pdf_file_output::splice_markers() {
    const std::size_t marker_length = marker_prefix_.size() + index_digits;
    for (;;) {
        const std::size_t at = held_.find(marker_prefix_, scanned_);
        if (at != std::string::npos && at + marker_length <= held_.size()) {
            splice_at(at);
            continue;
        }
        // A marker may begin in the last bytes and end in the next piece.
        scanned_ = at != std::string::npos ? at : held_.size() - std::min(held_.size(), marker_length - 1);
        return;
    }
}

// qpdf writes "/Length <marker length> >>\nstream\n<marker>"; the real length and bytes replace them.
void pdf_file_output::splice_at(std::size_t at) {
    const std::size_t marker_length = marker_prefix_.size() + index_digits;
    const std::size_t index = number_at(held_, at + marker_prefix_.size(), index_digits);
    const std::string marker_length_text = std::to_string(marker_length);
    const std::string dictionary_end = "/Length " + marker_length_text + " >>\nstream\n";
    if (index >= splices_.size() || !splices_[index].copy || at < dictionary_end.size() ||
        held_.compare(at - dictionary_end.size(), dictionary_end.size(), dictionary_end) != 0)
        unexpected_layout();
    splice& bytes = splices_[index];
    const std::string length_text = std::to_string(bytes.length);
    put({held_.data(), at - dictionary_end.size()});
    put("/Length " + length_text + " >>\nstream\n");
    std::uintmax_t copied = 0;
    bytes.copy([this, &copied](std::string_view piece) {
        write_all(fd_, piece);
        copied += piece.size();
    });
    if (copied != bytes.length) throw std::runtime_error("a stream's bytes did not reach the PDF file whole");
    bytes.copy = nullptr;
    ++spliced_;
    digest_low_ = (digest_low_ ^ bytes.digest) * 0x100000001B3ull;
    digest_high_ = std::rotl(digest_high_, 23) ^ (bytes.digest + bytes.length);
    const auto grown = static_cast<std::int64_t>(length_text.size() + bytes.length) -
                       static_cast<std::int64_t>(marker_length_text.size() + marker_length);
    shifts_.emplace_back(held_from_ + at, (shifts_.empty() ? 0 : shifts_.back().second) + grown);
    held_.erase(0, at + marker_length);
    held_from_ += at + marker_length;
    scanned_ = 0;
}

void pdf_file_output::digest(std::string_view bytes) {
    const auto chunk = std::hash<std::string_view>{}(bytes);
    digest_low_ = (digest_low_ ^ chunk) * 0x100000001B3ull;
    digest_high_ = std::rotl(digest_high_, 23) ^ (chunk + bytes.size());
}

void pdf_file_output::put(std::string_view bytes) {
    digest(bytes);
    write_all(fd_, bytes);
}

// The file ends "xref ... trailer << ... /ID [<placeholder><placeholder>] >>\nstartxref\n<offset>\n%%EOF\n".
void pdf_file_output::complete() {
    if (spliced_ != splices_.size()) throw std::runtime_error("a picture's bytes did not reach the PDF file");
    digest(held_);
    const std::string placeholder = "/ID [<" + std::string(placeholder_id_hex) + "><" + std::string(placeholder_id_hex) + ">]";
    const std::size_t id_at = held_.rfind(placeholder);
    const std::size_t startxref_at = held_.rfind("\nstartxref\n");
    if (id_at == std::string::npos || startxref_at == std::string::npos || !held_.ends_with("\n%%EOF\n"))
        unexpected_layout();
    const std::string hex = zero_padded(digest_high_, 16, 16) + zero_padded(digest_low_, 16, 16);
    held_.replace(id_at, placeholder.size(), "/ID [<" + hex + "><" + hex + ">]");
    const std::size_t offset_at = startxref_at + std::string_view("\nstartxref\n").size();
    const std::size_t offset_end = held_.size() - std::string_view("\n%%EOF\n").size();
    if (offset_end <= offset_at) unexpected_layout();
    const std::uint64_t xref_at = number_at(held_, offset_at, offset_end - offset_at);
    held_.replace(offset_at, offset_end - offset_at, std::to_string(xref_at + moved(xref_at)));
    write_all(fd_, held_);
    held_.clear();
    if (!shifts_.empty()) correct_cross_references(xref_at);
}

std::int64_t pdf_file_output::moved(std::uint64_t qpdf_offset) const {
    const auto after = std::lower_bound(shifts_.begin(), shifts_.end(), qpdf_offset,
                                        [](const auto& shift, std::uint64_t offset) { return shift.first < offset; });
    return after == shifts_.begin() ? 0 : std::prev(after)->second;
}

// Read back from the file, where it now lies, and rewritten in place: every offset keeps its ten digits.
void pdf_file_output::correct_cross_references(std::uint64_t xref_at) {
    const std::uint64_t table_at = xref_at + moved(xref_at);
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0 || static_cast<std::uint64_t>(end) <= table_at) cannot_write();
    std::string table(static_cast<std::size_t>(end) - table_at, '\0');
    if (::pread(fd_, table.data(), table.size(), static_cast<off_t>(table_at)) != static_cast<ssize_t>(table.size()))
        cannot_write();
    if (!table.starts_with("xref\n")) unexpected_layout();
    std::size_t at = 5;
    while (!std::string_view(table).substr(at).starts_with("trailer")) {
        // A subsection: "<first object> <count>\n" and its entries.
        const std::size_t line_end = table.find('\n', at);
        const std::size_t space = table.find(' ', at);
        if (line_end == std::string::npos || space == std::string::npos || space > line_end) unexpected_layout();
        const std::uint64_t count = number_at(table, space + 1, line_end - space - 1);
        at = line_end + 1;
        if (at + count * xref_entry_length > table.size()) unexpected_layout();
        for (std::uint64_t entry = 0; entry < count; ++entry, at += xref_entry_length) {
            if (table[at + 17] != 'n') continue;
            const std::uint64_t offset = number_at(table, at, xref_offset_digits);
            table.replace(at, xref_offset_digits, zero_padded(offset + moved(offset), xref_offset_digits, 10));
        }
    }
    if (::pwrite(fd_, table.data(), at, static_cast<off_t>(table_at)) != static_cast<ssize_t>(at)) cannot_write();
}

#pragma once
// Whether a file is a PDF at all, told apart from a damaged PDF: every module names a file that
// is none the same way, and a damaged PDF keeps the reader's own reason.
#include <filesystem>
#include <optional>
#include <string>

// "<name> is not a PDF file." for a regular file that does not say "%PDF-" in its first kilobyte
// (an empty file, a picture or a text named .pdf); nothing for one that does, or for a file that
// cannot be read at all, whose own reason stands.
std::optional<std::string> not_a_pdf(const std::filesystem::path& file);

// "<name> is not a PDF file." for an entry that is no regular file (a FIFO, whose reading would
// wait for a writer that may never come, a folder or a device); nothing for a regular file, a
// link to one, or a missing entry, whose reader's own reason stands.
std::optional<std::string> not_a_pdf_entry(const std::filesystem::path& file);

#pragma once
// Measures every page of a PDF through the engine, for the PDF INFO report.
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pdftools/pdf_info_report.h"

class pdf_engine;

struct pdf_info_analysis {
    bool readable = false;  // false: the file could not be opened, has no pages or a page failed
    pdf_info_results results;
    std::string error;  // the engine's reason when not readable
    std::vector<std::string> warnings;  // qpdf's, when it repaired the file on reading
};

// The message shown in place of a report for a file that is not readable.
inline const QString unreadable_pdf_message = QStringLiteral("Unable to read PDF");

// What the window shows: the report with what qpdf repaired under it, or the message with the
// reason on the line under it. Lines end in "\r", as in the report.
QString analysis_text(const pdf_info_analysis& analysis, const QString& pdf_name);

// between_pages runs after each page is measured, so a window can stay responsive.
pdf_info_analysis analyze_pdf(pdf_engine& engine, const std::filesystem::path& pdf,
                              const std::function<void()>& between_pages = {});

#pragma once
// Measures every page of a PDF through the engine, for the PDF INFO report.
#include <QString>
#include <filesystem>

#include "pdftools/pdf_info_report.h"

class pdf_engine;

struct pdf_info_analysis {
    bool readable = false;  // false: the file could not be opened, has no pages or a page failed
    pdf_info_results results;
    std::string error;  // the engine's reason when not readable
};

// The message shown in place of a report for a file that is not readable.
inline const QString unreadable_pdf_message = QStringLiteral("Unable to read PDF");

pdf_info_analysis analyze_pdf(pdf_engine& engine, const std::filesystem::path& pdf);

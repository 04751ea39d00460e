#include "pdftools/pdf_info_analysis.h"

#include <optional>

#include "pdf/pdf_engine.h"
#include "pdftools/read_notes.h"

namespace {

// Import everything a page may hold, so the template measures as the page does.
constexpr std::uint32_t import_everything = 0x0FFFFFFE | 0x80000000;

std::optional<page_measure> measure_page(pdf_engine& engine, int page) {
    const int templ = engine.import_page(page);
    if (templ < 0) return std::nullopt;
    return page_measure{engine.get_templ_width(templ), engine.get_templ_height(templ),
                        engine.get_in_orientation(page)};
}

pdf_info_analysis unreadable(pdf_engine& engine, std::string reason) {
    pdf_info_analysis analysis;
    analysis.error = std::move(reason);
    engine.close_file();
    engine.free_pdf();
    return analysis;
}

}  // namespace

pdf_info_analysis analyze_pdf(pdf_engine& engine, const std::filesystem::path& pdf,
                              const std::function<void()>& between_pages) {
    engine.set_import_flags(import_everything);
    engine.set_use_global_imp_files(true);
    if (engine.open_import_file(pdf, 0, "") < 0) return unreadable(engine, engine.last_error());
    const int page_count = engine.get_in_page_count();
    if (page_count < 1) return unreadable(engine, "The PDF has no pages");
    engine.create_new_pdf();

    std::vector<page_measure> pages;
    for (int page = 1; page <= page_count; ++page) {
        const std::optional<page_measure> measure = measure_page(engine, page);
        if (!measure) return unreadable(engine, engine.last_error());
        pages.push_back(*measure);
        if (between_pages) between_pages();
    }
    std::vector<std::string> warnings = engine.get_in_warnings();
    engine.close_file();
    engine.free_pdf();
    return {true, summarize_pages(pages), {}, std::move(warnings)};
}

QString analysis_text(const pdf_info_analysis& analysis, const QString& pdf_name) {
    if (!analysis.readable) return unreadable_pdf_message + '\r' + QString::fromStdString(analysis.error);
    const QString report = pdf_info_report(analysis.results);
    const QString note = repair_note(pdf_name, analysis.warnings);
    if (note.isEmpty()) return report;
    // A page table ends in its own line end; a one-line report does not.
    const QString gap = report.endsWith('\r') ? "\r" : "\r\r";
    return report + gap + QString(note).replace('\n', '\r');
}

// The operations that take whole pages over unchanged: concatenation, interleaving, appending
// the last PDF, inserting and replacing.
#include <algorithm>

#include "combine/combine_frame.h"
#include "combine/combine_geometry.h"
#include "pdf/pdf_engine.h"
#include "shared/page_selection.h"

namespace {

// The size is set straight after each append, so each blank is finished before the next is added.
// A count of zero appends nothing and succeeds.
bool add_blank_pages(combine_frame& frame, int count, laid_size size) {
    for (int i = 0; i < count; ++i)
        if (!frame.check(frame.engine.append() && frame.engine.set_page_width(size.width) &&
                         frame.engine.set_page_height(size.height)))
            return false;
    return true;
}

// Imports every page of a file at `dest_page` and closes it; the file's page count, or nothing.
std::optional<int> import_whole(combine_frame& frame, const std::filesystem::path& file, int dest_page) {
    // An import that brings in a page count other than the one open reported is a failure, so the
    // returned count is also the number of pages added. do_last_pdf relies on it to place the next
    // file.
    auto input = frame.open(file);
    if (!input || !frame.check(frame.engine.import_pdf_file(dest_page, 1.0, 1.0) == input->pages) ||
        !frame.close(input->handle))
        return std::nullopt;
    return input->pages;
}

// Both ends are 1-based and inclusive. A range that ends before it starts, such as 1 to 0, imports
// nothing and succeeds, which do_insert_replace needs when no page goes before or after the second
// PDF. Callers select the input first.
bool import_pages(combine_frame& frame, int first, int last) {
    for (int page = first; page <= last; ++page)
        if (!frame.check(frame.engine.import_pdf_page(page, 1.0, 1.0) > 0)) return false;
    return true;
}

}  // namespace

combine_result do_combine(pdf_engine& engine, const combine_files& files, int blank_multiple,
                          const combine_events& events) {
    combine_frame frame(engine, files, events);
    frame.caption("Reading PDF");
    if (files.empty()) return frame.fail();
    // A multiple beyond any real document is a mistyped one; it would add blank pages for ever.
    if (blank_multiple > max_listed_page)
        return frame.refuse("Please enter a multiple of at most " + QString::number(max_listed_page) + " pages.");
    auto output = output_beside(files.front(), "_Combined.pdf");
    if (!frame.outputs_clear({output})) return frame.fail();
    frame.caption("Combining PDFs");
    if (!frame.begin(output)) return frame.fail();
    // Holds the 1-based position where the next import goes. It must grow by everything added,
    // blanks included, or the next file would land inside earlier pages.
    int dest_page = 1;
    for (std::size_t row = 0; row < files.size(); ++row) {
        auto input = frame.open(files[row]);
        if (!input || !frame.check(engine.import_pdf_file(dest_page, 1.0, 1.0) == input->pages)) return frame.fail();
        dest_page += input->pages;
        // This is the remainder, not the number of blanks. With 10 pages and a multiple of 4 it is
        // 2, so 4 - 2 = 2 blanks follow and dest_page goes from 1 to 13. A multiple of 1 or less
        // gives 0, which also keeps zero out of the division.
        int short_by = blank_multiple > 1 ? input->pages % blank_multiple : 0;
        if (short_by > 0) {
            int blanks = blank_multiple - short_by;
            // The blanks take the visible size of the input's last page, measured before the input
            // is closed below.
            if (!add_blank_pages(frame, blanks, visible_size(engine, input->pages))) return frame.fail();
            dest_page += blanks;
        }
        if (!frame.close(input->handle)) return frame.fail();
        frame.row_reached(static_cast<int>(row));
    }
    return frame.finish() ? frame.succeed() : frame.fail();
}

// Takes one page from each file in turn, and starts a shorter file again from its first page.
// Files A with 3 pages and B with 2 give A1 B1 A2 B2 A3 B1.
combine_result do_int(pdf_engine& engine, const combine_files& files, const combine_events& events) {
    combine_frame frame(engine, files, events);
    frame.caption("Reading PDF");
    if (files.empty()) return frame.fail();
    auto output = output_beside(files.front(), "_Combined.pdf");
    if (!frame.outputs_clear({output})) return frame.fail();
    // All inputs are opened before the first import, because each pass goes back to every one of
    // them by its handle.
    std::vector<combine_frame::opened> inputs;
    for (const auto& file : files) {
        auto input = frame.open(file);
        if (!input) return frame.fail();
        inputs.push_back(*input);
    }
    // Each count is compared with the first file's. Declining the question ends the job before the
    // output is begun.
    for (const auto& input : inputs)
        if (input.pages != inputs.front().pages && !frame.confirm("Uneven page count. Repeat pages ?"))
            return frame.fail();
    // The longest file sets the number of passes. Dereferencing the result needs at least one
    // input, which the empty check at the top ensures.
    int passes = std::max_element(inputs.begin(), inputs.end(), [](auto a, auto b) { return a.pages < b.pages; })->pages;
    frame.caption("Combining PDFs");
    if (!frame.begin(output)) return frame.fail();
    for (int pass = 0; pass < passes; ++pass)
        for (const auto& input : inputs)
            if (!frame.select(input.handle) || !import_pages(frame, pass % input.pages + 1, pass % input.pages + 1))
                return frame.fail();
    return frame.finish() ? frame.succeed() : frame.fail();
}

combine_result do_last_pdf(pdf_engine& engine, const combine_files& files, const combine_events& events) {
    combine_frame frame(engine, files, events);
    frame.caption("Reading PDF");
    if (files.size() < 2) return frame.fail();
    std::vector<std::filesystem::path> outputs;
    for (std::size_t row = 0; row + 1 < files.size(); ++row)
        outputs.push_back(output_beside(files[row], "_Combined.pdf"));
    // Every output is checked before the first is begun, so a clash on a later row stops the job
    // before any file is written.
    if (!frame.outputs_clear(outputs)) return frame.fail();
    frame.caption("Combining PDFs");
    for (std::size_t row = 0; row < outputs.size(); ++row) {
        frame.row_reached(static_cast<int>(row));
        if (!frame.begin(outputs[row])) return frame.fail();
        auto base_pages = import_whole(frame, files[row], 1);
        // The last PDF starts right after the base file, at page 11 for a 10-page base.
        // import_whole closes what it opens, so the last PDF is opened afresh for each output.
        if (!base_pages || !import_whole(frame, files.back(), *base_pages + 1) || !frame.finish()) return frame.fail();
    }
    return frame.succeed();
}

// Only the first two files are used; later rows are ignored.
combine_result do_insert_replace(pdf_engine& engine, const combine_files& files, insert_mode mode,
                                 const QString& page_text, const combine_events& events) {
    combine_frame frame(engine, files, events);
    frame.caption("Reading PDF");
    if (files.size() < 2) return frame.fail();
    bool inserting = mode == insert_mode::insert;
    auto output = output_beside(files[0], inserting ? "_Inserted.pdf" : "_Replaced.pdf");
    if (!frame.outputs_clear({output})) return frame.fail();
    frame.caption(inserting ? "Inserting PDFs" : "Replacing PDFs");
    auto main = frame.open(files[0]);
    // The second file is opened only once the first has been, so the single test below covers
    // both.
    auto second = main ? frame.open(files[1]) : std::nullopt;
    if (!second) return frame.fail();
    auto span = inserting ? insert_span(page_text, main->pages) : replace_span(page_text, main->pages);
    if (!span) {
        auto count = QString::number(main->pages);
        auto typed = "\"" + page_text + "\"";
        return frame.refuse(inserting ? typed + " is not a page of the first PDF: please enter a page from 0 to " +
                                            count + "."
                                      : typed + " is not a page or a range of pages of the first PDF: please enter "
                                                "a page from 1 to " + count + " or a range such as 10-15.");
    }
    // With lead 3 and resume 4 in a 10-page file, the output is pages 1-3, the whole second PDF
    // from page 4, then pages 4-10. With lead 4 and resume 8, pages 5-7 drop out. Each import is
    // preceded by a select because the job switches between two open inputs.
    if (!frame.begin(output) || !frame.select(main->handle) || !import_pages(frame, 1, span->lead) ||
        !frame.select(second->handle) ||
        !frame.check(engine.import_pdf_file(span->lead + 1, 1.0, 1.0) == second->pages) ||
        !frame.select(main->handle) || !import_pages(frame, span->resume, main->pages) || !frame.finish())
        return frame.fail();
    return frame.succeed();
}

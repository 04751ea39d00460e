// The operations that lay pages out as templates on new pages: joining on a side, attaching
// side by side and placing.
#include <algorithm>

#include "combine/combine_frame.h"
#include "combine/combine_geometry.h"
#include "pdf/pdf_engine.h"
#include "shared/page_selection.h"

namespace {

// A template handle belongs to the document it was imported into, so it is taken anew for each
// output.
struct laid_template {
    int handle = -1;
    laid_size size;
};

// A page of the current import file as a template, at the size it lies on the page.
std::optional<laid_template> import_laid(combine_frame& frame, int page) {
    // The page number refers to the file selected or opened last, so callers must make the right
    // file current first. The handle is checked before the template's width and height are asked
    // for.
    int handle = frame.engine.import_page(page);
    if (!frame.check(handle >= 0)) return std::nullopt;
    auto& engine = frame.engine;
    return laid_template{handle, lay(engine.get_templ_width(handle), engine.get_templ_height(handle),
                                     engine.get_in_orientation(page))};
}

// The three calls count as one step: the first that fails skips the rest and drops the document.
// The place calls that follow draw on this page.
bool new_page(combine_frame& frame, double width, double height) {
    auto& engine = frame.engine;
    return frame.check(engine.append() && engine.set_page_width(width) && engine.set_page_height(height));
}

// The lower-left corner goes to x, y and the template is fitted to the given size, so a size other
// than its own stretches it.
bool place(combine_frame& frame, int handle, double x, double y, laid_size size) {
    return frame.check(frame.engine.place_template_ex(handle, x, y, size.width, size.height));
}

const char* join_suffix(join_side side) {
    switch (side) {
    case join_side::left: return "_Join_left.pdf";
    case join_side::right: return "_Join_right.pdf";
    case join_side::top: return "_Join_top.pdf";
    default: return "_Join_bottom.pdf";
    }
}

// One new page: the page grown across the join edge by the join page, both at their laid sizes.
bool join_page(combine_frame& frame, join_side side, const laid_template& page, const laid_template& join) {
    // Only the extent across the join edge grows; the other stays the page's own. A 600 by 800
    // page with a 100 by 800 join page on the left gives a 700 by 800 sheet, the join page at x 0
    // and the page at x 100.
    auto [w, h] = page.size;
    auto [r, q] = join.size;
    switch (side) {
    case join_side::left:
        return new_page(frame, w + r, h) && place(frame, join.handle, 0, 0, join.size) &&
               place(frame, page.handle, r, 0, page.size);
    case join_side::right:
        return new_page(frame, w + r, h) && place(frame, page.handle, 0, 0, page.size) &&
               place(frame, join.handle, w, 0, join.size);
    // Heights count from the bottom, so the join page on top starts at y = h, and one at the
    // bottom lifts the page by q.
    case join_side::top:
        return new_page(frame, w, h + q) && place(frame, page.handle, 0, 0, page.size) &&
               place(frame, join.handle, 0, h, join.size);
    default:
        return new_page(frame, w, h + q) && place(frame, join.handle, 0, 0, join.size) &&
               place(frame, page.handle, 0, q, page.size);
    }
}

}  // namespace

// Each file but the last gives one output. The join file is opened once and stays open through all
// rows, while each input is opened and closed within its own row.
combine_result do_join(pdf_engine& engine, const combine_files& files, join_side side, const combine_events& events) {
    combine_frame frame(engine, files, events);
    frame.caption("Reading PDF");
    if (files.size() < 2) return frame.fail();
    std::vector<std::filesystem::path> outputs;
    for (std::size_t row = 0; row + 1 < files.size(); ++row) outputs.push_back(output_beside(files[row], join_suffix(side)));
    if (!frame.outputs_clear(outputs)) return frame.fail();
    frame.caption("Merging PDFs");
    auto join_file = frame.open(files.back());
    if (!join_file) return frame.fail();
    // Tested before the first begin, so a refusal leaves no output behind.
    if (join_file->pages > 1) return frame.refuse_then_fail("Last PDF should have only one page.");
    for (std::size_t row = 0; row < outputs.size(); ++row) {
        frame.row_reached(static_cast<int>(row));
        // The join page is imported into each new document. It has to be selected and imported
        // before the row's file is opened, since opening makes that file current for the page loop
        // below.
        if (!frame.begin(outputs[row]) || !frame.select(join_file->handle)) return frame.fail();
        auto join = import_laid(frame, 1);
        auto input = join ? frame.open(files[row]) : std::nullopt;
        if (!input) return frame.fail();
        for (int page = 1; page <= input->pages; ++page) {
            auto laid = import_laid(frame, page);
            if (!laid || !join_page(frame, side, *laid, *join)) return frame.fail();
        }
        if (!frame.close(input->handle) || !frame.finish()) return frame.fail();
    }
    return frame.succeed();
}

// Works in two passes: the first page of every file fixes the slot sizes and the sheet, then each
// sheet takes page k of every file. All files stay open, because the sheets switch between them.
combine_result do_attach(pdf_engine& engine, const combine_files& files, const attach_options& options,
                         const combine_events& events) {
    combine_frame frame(engine, files, events);
    frame.caption("Reading PDF");
    if (files.empty()) return frame.fail();
    auto output = output_beside(files.front(), options.horizontal ? "_Join_Hor.pdf" : "_Join_Ver.pdf");
    if (!frame.outputs_clear({output})) return frame.fail();
    struct attached_file {
        int handle;
        int pages;
        laid_size size;
    };
    std::vector<attached_file> attached;
    // Every file is opened before the document is begun, so an unreadable or empty one ends the
    // run before any output is started.
    for (const auto& file : files) {
        auto input = frame.open(file);
        if (!input) return frame.fail();
        attached.push_back({input->handle, input->pages, {}});
    }
    frame.caption("Joining PDFs");
    if (!frame.begin(output)) return frame.fail();
    int page_count = 0;
    laid_size sheet;
    for (auto& s : attached) {
        auto first = frame.select(s.handle) ? import_laid(frame, 1) : std::nullopt;
        if (!first) return frame.fail();
        // The first page sets the slot for the whole file: its later pages are drawn at this size,
        // whatever their own.
        s.size = first->size;
        page_count = std::max(page_count, s.pages);
        // The sheet adds up the extents along the row or column and takes the largest across it.
        // Files of 200 by 300 and 100 by 400 in a row with a gutter of 10 give 310 by 400.
        if (options.horizontal) {
            sheet.width += s.size.width;
            sheet.height = std::max(sheet.height, s.size.height);
        } else {
            sheet.height += s.size.height;
            sheet.width = std::max(sheet.width, s.size.width);
        }
    }
    // One gutter fewer than files, as none lies at the outer edges.
    auto gutters = (static_cast<double>(attached.size()) - 1) * options.gutter_pt;
    (options.horizontal ? sheet.width : sheet.height) += gutters;
    // A row runs left to right; a column is filled from the bottom, so its first slot is the lowest.
    bool in_list_order = options.horizontal != options.reverse;
    // There are as many sheets as the longest file has pages, and all have the same size.
    for (int page = 1; page <= page_count; ++page) {
        if (!new_page(frame, sheet.width, sheet.height)) return frame.fail();
        double position = 0;
        for (std::size_t i = 0; i < attached.size(); ++i) {
            const auto& s = attached[in_list_order ? i : attached.size() - 1 - i];
            // A file that has run out leaves its slot blank; position still advances past it, so
            // the other files keep their places.
            if (page <= s.pages) {
                auto laid = frame.select(s.handle) ? import_laid(frame, page) : std::nullopt;
                if (!laid) return frame.fail();
                double x = options.horizontal ? position : 0, y = options.horizontal ? 0 : position;
                if (!place(frame, laid->handle, x, y, s.size)) return frame.fail();
            }
            position += (options.horizontal ? s.size.width : s.size.height) + options.gutter_pt;
        }
        // Flipped after each sheet, so the first keeps the chosen order and the second runs the
        // other way round.
        if (options.alternate) in_list_order = !in_list_order;
    }
    return frame.finish() ? frame.succeed() : frame.fail();
}

namespace {

// Remembers one file's last import within one output. It must not be shared between files or
// documents, because only the page number tells whether the handle can be reused.
struct placed_page {
    int number = 0;  // imported last; 0 none
    int handle = -1;
    laid_size size;
    laid_size natural;  // the template's own laid size, which `size` stretches
};

// Takes the page again only when it is not the one imported last.
bool take_page(combine_frame& frame, int handle, int page, placed_page& taken) {
    // Selected even when the page is reused; an import and visible_size both read the current
    // file.
    if (!frame.select(handle)) return false;
    if (page == taken.number) return true;
    auto laid = import_laid(frame, page);
    if (!laid) return false;
    taken = {page, laid->handle, visible_size(frame.engine, page), laid->size};
    return true;
}

// The base page's art, bleed, crop and trim boxes, on the page that shows it from its corner, so
// that a later imposition or a RIP finds the trim and the bleed where they were.
bool keep_page_boxes(combine_frame& frame, const placed_page& base) {
    constexpr int art_box = 0, trim_box = 3;
    // Without an extent there is no scale to compute, so the boxes are left out and the page still
    // counts as done.
    if (base.natural.width <= 0 || base.natural.height <= 0) return true;
    // The boxes are measured on the template, but the page is drawn at its visible size. If 600 is
    // shown as 300, across is 0.5 and a box from 100 to 500 becomes 50 to 250.
    const double across = base.size.width / base.natural.width, up = base.size.height / base.natural.height;
    for (int boundary = art_box; boundary <= trim_box; ++boundary) {
        auto box = frame.engine.get_templ_bbox(base.handle, boundary);
        if (!box) continue;
        const pdf_rect shown{std::max(0.0, box->left * across), std::max(0.0, box->bottom * up),
                             std::min(base.size.width, box->right * across), std::min(base.size.height, box->top * up)};
        if (shown.right <= shown.left || shown.top <= shown.bottom) continue;  // wholly outside the page
        if (!frame.check(frame.engine.set_bbox(boundary, shown))) return false;
    }
    return true;
}

bool place_on_base(combine_frame& frame, const place_options& options, int base_handle, int overlay_handle,
                   int overlay_pages) {
    auto& engine = frame.engine;
    // The page count below is that of the current file, so the base must be selected first.
    if (!frame.select(base_handle)) return false;
    int base_pages = engine.get_in_page_count();
    auto chosen_pages = expand_page_selection(options.pages, base_pages);
    // The shorter file repeats: a base of 2 pages under an overlay of 5 gives 5 sheets, showing
    // base pages 1, 2, 1, 2, 1.
    int page_count = std::max(base_pages, overlay_pages);
    // Both start at number 0, so the first sheet of every output imports its pages afresh.
    placed_page base, overlay;
    int overlay_next = 1;
    for (int page = 1; page <= page_count; ++page) {
        frame.progress(page, page_count);
        // The overlay moves on only after a chosen sheet. With 2 overlay pages and sheets 1, 3 and
        // 5 chosen, they get overlay pages 1, 2 and 1.
        if (overlay_next > overlay_pages) overlay_next = 1;
        if (!take_page(frame, base_handle, (page - 1) % base_pages + 1, base) ||
            !take_page(frame, overlay_handle, overlay_next, overlay))
            return false;
        // The commas on both sides keep page 1 from matching inside 12.
        bool chosen = chosen_pages.contains(',' + QString::number(page) + ',');
        laid_size scaled{overlay.size.width * options.scale, overlay.size.height * options.scale};
        // On a base 600 wide, an offset of -20 from the far edge anchors at 580; an overlay of 100
        // at scale 0.5, aligned right, then gets x = 530.
        double x = aligned_corner(anchor_position(static_cast<int>(options.x.measured), options.x.pt, base.size.width),
                                  options.align_x, scaled.width);
        double y = aligned_corner(anchor_position(static_cast<int>(options.y.measured), options.y.pt, base.size.height),
                                  options.align_y, scaled.height);
        if (!new_page(frame, base.size.width, base.size.height) || !keep_page_boxes(frame, base)) return false;
        // Both drawings are held back as lambdas so that the line choosing the order decides which
        // runs first; what is drawn later covers what is below it. A sheet not chosen counts as a
        // drawn overlay.
        auto draw_base = [&] { return place(frame, base.handle, 0, 0, base.size); };
        auto draw_overlay = [&] { return !chosen || place(frame, overlay.handle, x, y, scaled); };
        if (!(options.background ? draw_overlay() && draw_base() : draw_base() && draw_overlay())) return false;
        if (chosen) ++overlay_next;
    }
    return true;
}

}  // namespace

// Refusals and opens all come before the first begin, so a wrong scale, name or page text writes
// nothing for any row. The overlay file stays open to the last row.
combine_result do_place(pdf_engine& engine, const combine_files& files, const place_options& options,
                        const combine_events& events) {
    combine_frame frame(engine, files, events);
    if (files.size() < 2) return frame.fail();
    // A file the overlay never reaches would be a copy of its base reported as placed.
    if (!(options.scale > 0))
        return frame.refuse("At a scale of " + QString::number(options.scale * 100) +
                            " % nothing is placed: please enter a scale above 0 %.");
    frame.caption("Reading PDF");
    std::vector<std::filesystem::path> outputs;
    for (std::size_t row = 0; row + 1 < files.size(); ++row) outputs.push_back(output_beside(files[row], "_Placed.pdf"));
    if (!frame.outputs_clear(outputs)) return frame.fail();
    std::vector<combine_frame::opened> inputs;
    for (const auto& file : files) {
        auto input = frame.open(file);
        if (!input) return frame.fail();
        inputs.push_back(*input);
    }
    // Every row is tested before one is written, against the sheet count place_on_base will use.
    // The selection is expanded for the base's pages but may name sheets beyond them when the
    // overlay is longer.
    for (std::size_t row = 0; row < outputs.size(); ++row) {
        const int page_count = std::max(inputs[row].pages, inputs.back().pages);
        if (selected_pages(expand_page_selection(options.pages, inputs[row].pages), page_count).empty())
            return frame.refuse("In pages \"" + options.pages + "\" names none of the " + QString::number(page_count) +
                                " pages made from " + name_of(files[row]) + ": nothing would be placed.");
    }
    frame.caption("Merging PDFs");
    for (std::size_t row = 0; row < outputs.size(); ++row) {
        frame.row_reached(static_cast<int>(row));
        // The base is closed once its sheets are laid, before the document is written; its handle
        // is not used again.
        if (!frame.begin(outputs[row]) ||
            !place_on_base(frame, options, inputs[row].handle, inputs.back().handle, inputs.back().pages) ||
            !frame.close(inputs[row].handle) || !frame.finish())
            return frame.fail();
    }
    return frame.succeed();
}

#pragma once
// The engine's internal state, shared by its source files (pdf_engine*.cpp). Never include it
// outside src/pdf.
//
// How a public method uses it:
//   bool pdf_engine::set_ext_gstate(int handle) {
//       return d_->guarded(false, [&] {
//           auto& document = d_->require_document();  // throws "no document open" otherwise
//           d_->require_page();                       // throws "no page open" otherwise
//           auto name = d_->add_page_resource(resource_kind::ext_gstate, document.ext_gstates.at(handle));
//           d_->append_operators(name + " gs");
//           return true;
//       });
//   }
// - `guarded` locks `mutex`, runs the body under a C locale for the calling thread
//   (c_locale_scope: qpdf and GraphicsMagick convert numbers through the C library), catches
//   every exception into `last_error` and returns the failure value instead. Every public method
//   of pdf_engine goes through it exactly once; last_error() is the one public call that does not
//   lock. The mutex is recursive, so calling another public method from inside is harmless, but
//   prefer the helpers here, which never lock.
// - Content: `append_operators("BT ... ET")` adds operators to the open page (a line end is added).
//   Numbers go through `pdf_number`, which never writes exponent notation nor a decimal comma.
// - Resources: `add_page_resource(resource_kind::font, indirect_font)` returns the name to use in
//   the content ("/F1"), the same name again for the same object on the same page.
// - Colour: `graphics().color_space` is the active space (0 RGB, 1 CMYK, 2 Gray),
//   `graphics().fill_color` the components last set (empty = the page's default black).
// - The output document is `doc` (empty when none is open), `doc->pdf` its QPDF. Per-document
//   state of text and images can hang on `doc->text_state` / `doc->image_state`; work that must
//   happen before the document is written (font subsets) goes into `doc->before_write`, which
//   runs after the open page has ended. `doc->min_version` raises the written PDF version.
// - Import files: `imports` (handle -> QPDF + path, and what the renderer opened of it),
//   `current_import` (-1 = none), or
//   `current_import_file()`, which throws when there is none.
#include <qpdf/PDFVersion.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/c_locale_scope.h"
#include "pdf/pdf_engine.h"
#include "pdf/write_failure.h"

// Fixed notation, at most 4 decimals, trailing zeros trimmed, never "-0".
std::string pdf_number(double v);

// Column-vector affine map [a b c d e f] as PDF writes it: x' = a x + c y + e, y' = b x + d y + f.
struct pdf_matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // The map that applies `inner` first, then this one.
    pdf_matrix then_after(const pdf_matrix& inner) const;
    std::string operators() const;  // "a b c d e f cm"
};

enum class resource_kind { font, xobject, ext_gstate };

struct graphics_state {
    int color_space = 0;
    std::vector<double> fill_color;
    std::vector<double> stroke_color;
};

struct open_page {
    QPDFObjectHandle page;
    std::string content;
    std::string pending_path;  // path segments not yet painted
    std::map<std::pair<int, int>, std::string> resource_names[3];  // per resource_kind: object id -> name
    std::vector<graphics_state> saved;  // one entry per open q
};

struct template_entry {
    QPDFObjectHandle form;  // form XObject in the output document
    pdf_rect box;           // the visible area in form space
    int rotate = 0;         // clockwise turn a viewer would apply (the page's /Rotate)
    // The page's boxes in form space, by the engine's boundary numbers; empty where it has none.
    std::array<std::optional<pdf_rect>, 5> page_boxes;
};

// A page that import_pdf_file or import_pdf_page copied whole into the output.
struct copied_page {
    std::shared_ptr<QPDF> source;
    QPDFObjGen original;    // the page in its file
    QPDFObjectHandle copy;  // the page in the output
};

// A link annotation of a copied page, and the one it was copied from.
struct copied_link {
    QPDFObjectHandle page;  // the output page that holds the copy
    QPDFObjectHandle copy;
    std::shared_ptr<QPDF> source;
    QPDFObjectHandle original;  // in its file, where its destination can still be read
};

struct output_document {
    std::shared_ptr<QPDF> pdf;
    std::filesystem::path target;  // empty: in memory, never written
    document_writer writer;        // empty: write_replacing()
    std::optional<open_page> page;
    std::vector<template_entry> templates;
    std::map<std::pair<const QPDF*, int>, template_entry> page_forms;  // (source, page index) -> form
    std::map<std::pair<std::pair<int, int>, int>, QPDFObjectHandle> turned_forms;  // (form id, angle)
    std::vector<QPDFObjectHandle> ext_gstates;
    std::map<std::string, int> ext_gstate_handles;  // serialised dictionary -> handle
    // Every file this document copied from: qpdf copies lazily, so they stay open until written.
    std::vector<std::shared_ptr<QPDF>> sources;
    // Of those, the file the job opened first (the lowest import handle): a job opens its main
    // file before the files it adds to it, which may come first in the output.
    QPDF* main_source = nullptr;
    int main_source_handle = -1;
    PDFVersion min_version{1, 4};
    std::vector<std::function<void()>> before_write;
    std::shared_ptr<void> text_state;
    std::shared_ptr<void> image_state;
    // Output page -> (import handle, page index) for pages import_pdf_page copied whole; nothing
    // draws on them afterwards, so a render may read them straight from their file.
    std::map<QPDFObjGen, std::pair<int, int>> imported_pages;
    // Pages copied whole and their links, in the order copied: the links and the files' outlines
    // are pointed at the copies once every page is in place (copied_navigation.h).
    std::vector<copied_page> copied_pages;
    std::vector<copied_link> copied_links;
};

struct import_file {
    std::shared_ptr<QPDF> pdf;
    std::filesystem::path path;
    // The file as the renderer opened it for drawing, on the first render of one of its pages;
    // it closes with the import file.
    std::shared_ptr<void> render_source;
    // Page index -> the page as a form in this file, made once: every output document that
    // imports the page as a template copies the same form.
    std::map<int, QPDFObjectHandle> page_forms;
    // qpdf's warnings taken from `pdf` so far: qpdf hands each one out only once.
    std::vector<std::string> warnings;
    // The appearances a form asks viewers to make (NeedAppearances) are made in `pdf`, once,
    // before its first page becomes a template.
    bool asked_appearances_made = false;
};

// Settings of inserted images; they persist on the object.
struct image_settings {
    bool save_new_image_format = false;
    int jpeg_quality = 70;
    int resolution = 0;
    std::uint32_t gstate_flags = 0;
    bool use_transparency = true;
};

// `body` run under a C locale for the calling thread (c_locale_scope: qpdf and GraphicsMagick
// convert numbers through the C library); an exception it throws is caught into `reason`, and
// `on_failure` returned instead.
template <class R, class F>
R caught(R on_failure, std::string& reason, F&& body) {
    const c_locale_scope c_numbers;
    try {
        return body();
    } catch (const std::exception& e) {
        reason = plain_reason(e);
    } catch (...) {
        reason = "unknown failure";
    }
    return on_failure;
}

struct pdf_engine::impl {
    std::recursive_mutex mutex;
    std::string last_error;

    std::uint32_t import_flags = 0x0FFFFFFE;
    std::uint32_t import_flags2 = 0;
    bool global_import_files = false;
    image_settings images;

    std::optional<output_document> doc;
    graphics_state state;  // the active state; the open page's `saved` holds the outer ones

    std::map<int, import_file> imports;
    int current_import = -1;
    int next_import_handle = 0;

    template <class R, class F>
    R guarded(R on_failure, F&& body) {
        std::lock_guard lock(mutex);
        return caught(std::move(on_failure), last_error, std::forward<F>(body));
    }

    output_document& require_document();
    open_page& require_page();
    import_file& current_import_file();
    QPDFObjectHandle current_input_page(int page);  // 1-based, of the current import file
    // Keeps the current import file open until the document is written and raises the
    // document's version to the file's.
    void copying_from_current_import();
    graphics_state& graphics() { return state; }

    // Writes the pending path away with "n" (nothing painted) so state operators may follow.
    void end_pending_path();
    void append_operators(std::string_view operators);
    std::string add_page_resource(resource_kind kind, QPDFObjectHandle object);

    // Finishes the open page: pending path dropped, every open q closed, content and resources stored.
    void end_page();
    // Stores the open page's content so far (open q closed in the copy) without ending the page,
    // so that a renderer sees what has been drawn.
    void commit_page();
    // The document as PDF bytes in memory (the open page committed first).
    std::string document_bytes();
};

#pragma once
// The PDF engine: documents, pages, import files, templates, drawing, text, images, rendering.
// Plain C++ without Qt. Every public call is safe in every state and never throws: a failing
// call returns false (or -1, 0, an empty value) and keeps the reason in last_error().
// Public calls are serialised by one internal mutex, so a worker thread may drive the engine.
//
// Units are PDF points; the origin is the lower-left corner of the page, y upward.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf/render_page.h"

struct flate_image;
struct output_document;
class finished_pdf;

struct pdf_rect {
    double left, bottom, right, top;
};

// The record an extended graphics state is made from. A field left empty is not written.
struct pdf_ext_gstate {
    // 0 absolute colorimetric, 1 perceptual, 2 relative colorimetric, 3 saturation, 4 none
    std::optional<int> rendering_intent;
    std::optional<double> fill_alpha;
    std::optional<double> stroke_alpha;
};

// What writes a document's file: fills it through `write` and puts it at `target`, failing as
// write_replacing() (pdf/replace_file.h) does, which is what writes it when none is given.
using document_writer =
    std::function<void(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write)>;

class pdf_engine {
public:
    pdf_engine();
    ~pdf_engine();
    pdf_engine(const pdf_engine&) = delete;
    pdf_engine& operator=(const pdf_engine&) = delete;

    // Output document. An empty path gives an in-memory document that close_file never writes.
    // A document still open is discarded, unwritten. `writer` writes it, when given.
    bool create_new_pdf(const std::filesystem::path& out = {}, document_writer writer = {});
    bool append();  // a new A4 page at the end; it stays the drawing page until the next page or close
    bool set_page_width(double w_pt);
    bool set_page_height(double h_pt);
    bool set_bbox(int boundary, const pdf_rect& box);  // of the open page; boundaries as get_in_bbox
    bool delete_page(int page);  // 1-based
    // Writes through a temporary file in the target folder. `written`, when given, hears how much
    // of the document is in the file, 0 to 100, as the write goes on; it runs inside the engine
    // and must not call it.
    bool close_file(const std::function<void(int percent)>& written = {});
    // The open document finished as close_file finishes it and taken from the engine, which is
    // free for the next document at once: written apart, on another thread too. Empty, with the
    // reason in last_error(), where it cannot be finished, or where it holds pages of import files,
    // which the engine goes on reading: close_file writes such a document.
    std::optional<finished_pdf> finish_pdf();
    bool free_pdf();             // drops the document (unwritten) and every import file

    // Settings that persist on the object across documents.
    bool set_import_flags(std::uint32_t flags);
    bool set_import_flags2(std::uint32_t flags);
    bool set_use_global_imp_files(bool global);

    // Import files: the last opened or re-opened one is current.
    int open_import_file(const std::filesystem::path& file, int password_type, const std::string& password);
    bool re_open_import_file(int handle);
    bool close_import_file();
    bool close_import_file_ex(int handle);
    int get_in_page_count();                                     // 0 on failure
    std::optional<pdf_rect> get_in_bbox(int page, int boundary); // 0 art, 1 bleed, 2 crop, 3 trim, 4 media
    int get_in_orientation(int page);                            // 0, 90, 180, 270
    // What qpdf reported while reading the current import file so far (a cross-reference it
    // rebuilt, an object it skipped): a file that opened with warnings was repaired on reading.
    std::vector<std::string> get_in_warnings();
    // Pages imported, -1 failure. When the document is written, the links of copied pages and
    // the outlines of the files copied from go to the first copy of their page; those whose page
    // is not in the document are left out.
    int import_pdf_file(int dest_page, double scale_x, double scale_y);
    int import_pdf_page(int page, double scale_x, double scale_y);       // new page number, -1 failure

    // Templates: pages of the current import file drawn as form XObjects, as the page prints: with
    // the appearance of every annotation marked for print and not hidden (a filled form, flattened).
    int import_page(int page);  // template handle, -1 failure
    double get_templ_width(int templ);
    double get_templ_height(int templ);
    // The box of the template's page (boundaries as get_in_bbox) where it lies when the template
    // is placed at its natural size at 0, 0; nothing when the page has no such box.
    std::optional<pdf_rect> get_templ_bbox(int templ, int boundary);
    int rotate_template(int templ, double angle, bool rotate_coords);  // turned clockwise; new handle
    // Lower-left corner at (x, y), stretched to w x h; 0 and 0 natural size, one 0 keeps the
    // aspect ratio, -1 natural size mirrored, negative mirrors.
    bool place_template_ex(int templ, double x, double y, double w, double h);

    // Graphics state and coordinates (each call composes onto the current system).
    bool save_graphic_state();
    bool restore_graphic_state();
    bool translate_coords(double ox, double oy);
    bool rotate_coords(double alpha_deg, double ox, double oy);  // origin to (ox, oy), then counter-clockwise
    int create_ext_gstate(const pdf_ext_gstate& state);          // handle, -1 failure
    bool set_ext_gstate(int handle);

    // Colour: the active space is engine state and decides how colour components are read.
    int get_color_space();
    bool set_color_space(int space);  // 0 DeviceRGB, 1 DeviceCMYK, 2 DeviceGray
    bool set_fill_color(const std::vector<double>& components);
    bool set_stroke_color(const std::vector<double>& components);

    // Paths. Fill modes: 3 fill, 4 stroke, 5 fill and stroke, 6 even-odd fill, 7 even-odd fill and stroke.
    bool set_line_width(double w);
    bool move_to(double x, double y);
    bool line_to(double x, double y);
    bool stroke_path();
    bool rectangle(double x, double y, double w, double h, int fill_mode);
    bool draw_circle(double x, double y, double r, int fill_mode);
    // Whatever is drawn afterwards shows only inside this rectangle (and inside any clip already
    // in force) until the graphics state saved before it is restored.
    bool clip_rectangle(double x, double y, double w, double h);

    const std::string& last_error() const;

    // Text.
    bool set_font(const std::string& name, std::uint32_t style, double size, bool embed, int code_page);
    double get_text_width(const std::string& utf8);
    double get_ascent();
    double get_descent();
    bool write_text(double x, double y, const std::string& utf8);
    std::vector<std::string> list_font_families();

    // Images.
    bool set_save_new_image_format(bool on);
    bool set_jpeg_quality(int q);
    bool set_resolution(int ppi);
    bool set_gstate_flags(std::uint32_t flags, bool reset);
    bool set_use_transparency(bool on);
    bool insert_image_from_buffer(double x, double y, double w, double h, const std::string& bytes, int index);
    bool insert_image_file(const std::filesystem::path& file, double x, double y, double w, double h);
    // Image data made ready by flate_image_of (pdf/image_embed.h), placed as it is.
    bool insert_flate_image(double x, double y, double w, double h, const flate_image& image);

    // Rendering.
    bool render_page_to_image(int page, const std::filesystem::path& file, int resolution, int width, int height,
                              int flags, int pixel_format, int filter, int format);
    // Pages of the current import file to JPEG files, several at once, straight from the file
    // (or from the engine's repaired copy where MuPDF cannot read it). `next` gives the pages
    // one by one; `done` reports each, in that order; both run on the calling thread, which
    // holds the engine meanwhile. A page that cannot be drawn is reported as failed with its
    // reason; false when nothing could be drawn (no import file, settings refused), every page
    // given by `next` then being reported failed.
    bool render_import_pages(int resolution, int pixel_format, const next_page_to_render& next,
                             const page_rendered& done);

    struct impl;  // src/pdf/engine_state.h, for the engine's own source files

private:
    std::unique_ptr<impl> d_;
};

// A document finish_pdf() took from its engine, written once by whichever thread holds it, or
// dropped unwritten.
class finished_pdf {
public:
    finished_pdf(finished_pdf&&) noexcept;
    finished_pdf& operator=(finished_pdf&&) noexcept;
    ~finished_pdf();
    // As close_file writes it: false with the reason in error(), the document dropped either way.
    bool write(const std::function<void(int percent)>& written = {});
    const std::string& error() const { return error_; }

private:
    friend class pdf_engine;
    explicit finished_pdf(std::unique_ptr<output_document> document);
    void write_here(const std::function<void(int percent)>& written);  // throws where it fails
    std::unique_ptr<output_document> document_;
    std::string error_;
};

// Rendering a page of the output document to a JPEG file.
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

#include "pdf/engine_state.h"
#include "pdf/pdf_engine_text.h"
#include "pdf/render_page.h"

namespace {

// Renders use a fixed quality: the JPEG quality setting belongs to the images of album jobs,
// which may run in between.
constexpr int render_jpeg_quality = 90;

render_settings settings_for(int resolution, int width, int height, int pixel_format, int format) {
    if (format != 1) throw std::invalid_argument("only JPEG output is supported");
    if (width != 0 || height != 0) throw std::invalid_argument("only a size from the resolution is supported");
    if (resolution <= 0) throw std::invalid_argument("resolution 0");
    const auto colour = render_colour_from_pixel_format(pixel_format);
    if (!colour) throw std::invalid_argument("pixel format " + std::to_string(pixel_format) + " is not written as JPEG");
    return {resolution, *colour, render_jpeg_quality};
}

// One MuPDF context for the program. Import files opened for drawing keep it alive, so that
// one closing after the program's statics are gone can still be let go under its lock.
class rendering {
public:
    static std::shared_ptr<rendering> shared() {
        static const auto instance = std::make_shared<rendering>();
        return instance;
    }
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
    page_renderer& renderer() { return renderer_; }

private:
    std::mutex mutex_;
    page_renderer renderer_;
};

// An import file as MuPDF reads it: the file itself, null when MuPDF cannot open it alone (a
// user password, say); and, made when the file fails, the engine's own copy of its pages,
// repaired and decrypted by qpdf.
struct render_source {
    std::shared_ptr<rendering> owner;
    std::unique_ptr<render_document> original;
    std::unique_ptr<render_document> repaired;
    ~render_source() {
        auto lock = owner->lock();
        original.reset();
        repaired.reset();
    }
};

// Opened once per import file, with the rendering lock held.
render_source& source_for_drawing(const std::shared_ptr<rendering>& shared, import_file& file) {
    if (!file.render_source) {
        std::string ignored;
        auto source = std::make_shared<render_source>();
        source->original = shared->renderer().open_file(file.path, ignored);
        source->owner = shared;
        file.render_source = std::move(source);
    }
    return *std::static_pointer_cast<render_source>(file.render_source);
}

// The pages as qpdf reads them, copied into a new file: a page tree that qpdf walked but that
// miscounts, a repaired table or an encryption are gone from the copy.
std::string import_file_bytes(import_file& file) {
    file.pdf->pushInheritedAttributesToPage();
    QPDF copy;
    copy.emptyPDF();
    for (const auto& page : file.pdf->getAllPages()) copy.addPage(page, false);
    QPDFWriter writer(copy);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

// The import file as the engine reads it, for the pages MuPDF cannot draw from the file; null
// when even that fails (`error` says why).
render_document* repaired_for_drawing(const std::shared_ptr<rendering>& shared, import_file& file, std::string& error) {
    render_source& source = source_for_drawing(shared, file);
    if (!source.repaired) {
        try {
            source.repaired = shared->renderer().open_memory(import_file_bytes(file), error);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    return source.repaired.get();
}

// The original when MuPDF reads the same pages from it as the engine does.
render_document* original_for_drawing(const std::shared_ptr<rendering>& shared, import_file& file) {
    render_document* original = source_for_drawing(shared, file).original.get();
    const auto engine_pages = static_cast<int>(file.pdf->getAllPages().size());
    return original && original->page_count() == engine_pages ? original : nullptr;
}

struct import_page {
    import_file* file = nullptr;
    int index = 0;
};

// The import page that an unchanged imported output page copies, if the page is one.
std::optional<import_page> unchanged_import(pdf_engine::impl& d, int page) {
    auto& document = d.require_document();
    const auto& pages = document.pdf->getAllPages();
    if (page < 1 || page > static_cast<int>(pages.size())) return std::nullopt;
    const auto copied = document.imported_pages.find(pages[page - 1].getObjGen());
    if (copied == document.imported_pages.end()) return std::nullopt;
    const auto file = d.imports.find(copied->second.first);
    if (file == d.imports.end()) return std::nullopt;
    return import_page{&file->second, copied->second.second};
}

}  // namespace

bool pdf_engine::render_page_to_image(int page, const std::filesystem::path& file, int resolution, int width,
                                      int height, int /*flags*/, int pixel_format, int /*filter*/, int format) {
    return d_->guarded(false, [&] {
        const auto settings = settings_for(resolution, width, height, pixel_format, format);
        const auto shared = rendering::shared();
        std::string error;
        const auto imported = unchanged_import(*d_, page);
        auto lock = shared->lock();
        render_document* original = imported ? original_for_drawing(shared, *imported->file) : nullptr;
        if (original && shared->renderer().render_to_jpeg(*original, imported->index + 1, settings, file, error))
            return true;
        write_document_fonts(d_->require_document());
        auto document = shared->renderer().open_memory(d_->document_bytes(), error);
        if (!document || !shared->renderer().render_to_jpeg(*document, page, settings, file, error))
            throw std::runtime_error(error);
        return true;
    });
}

// The pages go to the drawing threads from the file; a page that fails there is drawn again,
// on this thread, from the engine's repaired copy before it is reported.
bool pdf_engine::render_import_pages(int resolution, int pixel_format, const next_page_to_render& next,
                                     const page_rendered& done) {
    bool asked_to_end = false;
    const next_page_to_render asked = [&]() -> std::optional<page_to_render> {
        std::optional<page_to_render> request;
        if (!asked_to_end) request = next();
        asked_to_end = !request;
        return request;
    };
    const bool ran = d_->guarded(false, [&] {
        import_file& file = d_->current_import_file();
        const auto settings = settings_for(resolution, 0, 0, pixel_format, 1);
        const auto shared = rendering::shared();
        auto lock = shared->lock();
        page_renderer& renderer = shared->renderer();
        // A page whose file could not be made is not drawn again: its folder takes no file.
        const page_rendered redraw_failed = [&](const rendered_page& drawn) {
            rendered_page reported = drawn;
            const bool redraw = !reported.written && !reported.unwritable;
            render_document* repaired = redraw ? repaired_for_drawing(shared, file, reported.error) : nullptr;
            if (repaired) renderer.render_to_jpeg(*repaired, settings, reported);
            done(reported);
        };
        if (render_document* original = original_for_drawing(shared, file)) {
            renderer.render_pages(*original, settings, asked, redraw_failed);
            return true;
        }
        std::string error;
        render_document* repaired = repaired_for_drawing(shared, file, error);
        if (!repaired) throw std::runtime_error(error);
        renderer.render_pages(*repaired, settings, asked, done);
        return true;
    });
    if (!ran)
        while (auto request = asked()) done({std::move(*request), false, d_->last_error});
    return ran;
}

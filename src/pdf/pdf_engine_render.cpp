// Rendering a page of the output document to a JPEG file.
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

// An import file as MuPDF reads it; null when MuPDF cannot open it alone (a user password, say).
struct render_source {
    std::shared_ptr<rendering> owner;
    std::unique_ptr<render_document> document;
    ~render_source() {
        auto lock = owner->lock();
        document.reset();
    }
};

// Opened once per import file, with the rendering lock held.
render_document* source_for_drawing(const std::shared_ptr<rendering>& shared, import_file& file) {
    if (!file.render_source) {
        std::string ignored;
        auto source = std::make_shared<render_source>();
        source->document = shared->renderer().open_file(file.path, ignored);
        source->owner = shared;
        file.render_source = std::move(source);
    }
    return std::static_pointer_cast<render_source>(file.render_source)->document.get();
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
        if (render_document* source = imported ? source_for_drawing(shared, *imported->file) : nullptr) {
            if (!shared->renderer().render_to_jpeg(*source, imported->index + 1, settings, file, error))
                throw std::runtime_error(error);
            return true;
        }
        write_document_fonts(d_->require_document());
        auto document = shared->renderer().open_memory(d_->document_bytes(), error);
        if (!document || !shared->renderer().render_to_jpeg(*document, page, settings, file, error))
            throw std::runtime_error(error);
        return true;
    });
}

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

// One MuPDF context for the program; the engine's lock already serialises calls on one engine,
// this one serialises engines.
page_renderer& shared_renderer(std::unique_lock<std::mutex>& lock) {
    static std::mutex mutex;
    static page_renderer renderer;
    lock = std::unique_lock(mutex);
    return renderer;
}

}  // namespace

bool pdf_engine::render_page_to_image(int page, const std::filesystem::path& file, int resolution, int width,
                                      int height, int /*flags*/, int pixel_format, int /*filter*/, int format) {
    return d_->guarded(false, [&] {
        const auto settings = settings_for(resolution, width, height, pixel_format, format);
        write_document_fonts(d_->require_document());
        auto bytes = d_->document_bytes();
        std::unique_lock<std::mutex> lock;
        auto& renderer = shared_renderer(lock);
        std::string error;
        auto document = renderer.open_memory(std::move(bytes), error);
        if (!document || !renderer.render_to_jpeg(*document, page, settings, file, error))
            throw std::runtime_error(error);
        return true;
    });
}

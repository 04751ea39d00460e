#include "pdf/render_page.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <mupdf/fitz.h>

#include "pdf/image_jpeg.h"
#include "pdf/replace_file.h"

// Every fz_try below sits in a function whose frame holds no object with a destructor:
// MuPDF leaves it by longjmp.
namespace {

void keep_message(fz_context* ctx, std::string* error) {
    error->assign(fz_caught_message(ctx));
}

void ignore_message(void*, const char*) {}

// Bands are drawn on several threads, each with a context cloned from the renderer's; MuPDF
// needs these locks for that.
std::mutex fitz_locks[FZ_LOCK_MAX];
void lock_fitz(void*, int lock) { fitz_locks[lock].lock(); }
void unlock_fitz(void*, int lock) { fitz_locks[lock].unlock(); }
fz_locks_context fitz_locking{nullptr, lock_fitz, unlock_fitz};

// The caught message is kept for last_error; MuPDF's own printing to stderr is switched off.
fz_context* try_new_context() {
    fz_context* ctx = fz_new_context(nullptr, &fitz_locking, FZ_STORE_DEFAULT);
    if (!ctx) return nullptr;
    fz_set_error_callback(ctx, ignore_message, nullptr);
    fz_set_warning_callback(ctx, ignore_message, nullptr);
    fz_try(ctx) fz_register_document_handlers(ctx);
    fz_catch(ctx) {
        fz_drop_context(ctx);
        return nullptr;
    }
    return ctx;
}

fz_document* try_open_file(fz_context* ctx, const char* path, std::string* error) {
    fz_document* document = nullptr;
    fz_var(document);
    fz_try(ctx) {
        document = fz_open_document(ctx, path);
        if (fz_needs_password(ctx, document)) fz_throw(ctx, FZ_ERROR_GENERIC, "the file needs a password");
    }
    fz_catch(ctx) {
        fz_drop_document(ctx, document);
        keep_message(ctx, error);
        return nullptr;
    }
    return document;
}

fz_document* try_open_memory(fz_context* ctx, const unsigned char* data, size_t size, std::string* error) {
    fz_stream* stream = nullptr;
    fz_document* document = nullptr;
    fz_var(stream);
    fz_var(document);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, data, size);
        document = fz_open_document_with_stream(ctx, "application/pdf", stream);
    }
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) {
        keep_message(ctx, error);
        return nullptr;
    }
    return document;
}

int try_count_pages(fz_context* ctx, fz_document* document) {
    int count = 0;
    fz_var(count);
    fz_try(ctx) count = fz_count_pages(ctx, document);
    fz_catch(ctx) count = 0;
    return count;
}

fz_colorspace* device_colorspace(fz_context* ctx, render_colour colour) {
    switch (colour) {
    case render_colour::grey: return fz_device_gray(ctx);
    case render_colour::cmyk: return fz_device_cmyk(ctx);
    case render_colour::rgb: break;
    }
    return fz_device_rgb(ctx);
}

// A page recorded once as a display list, to be drawn into its pixmap band by band.
struct recorded_page {
    fz_display_list* list = nullptr;
    fz_pixmap* pixmap = nullptr;  // white, the page's size in pixels
    fz_matrix ctm;
};

void drop_recorded(fz_context* ctx, recorded_page* page) {
    fz_drop_display_list(ctx, page->list);
    fz_drop_pixmap(ctx, page->pixmap);
}

// The crop box and /Rotate are applied by fz_bound_page; the pixel count is checked before
// any memory is taken for the pixels.
bool try_record_page(fz_context* ctx, fz_document* document, int page_index, float scale,
                     fz_colorspace* colourspace, recorded_page* recorded, std::string* error) {
    fz_page* page = nullptr;
    fz_var(page);
    fz_try(ctx) {
        page = fz_load_page(ctx, document, page_index);
        recorded->ctm = fz_scale(scale, scale);
        const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), recorded->ctm));
        const long long pixels = static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0);
        if (pixels <= 0 || pixels > max_render_pixels)
            fz_throw(ctx, FZ_ERROR_GENERIC, "page of %d Mpx is outside the limit", static_cast<int>(pixels / 1000000));
        recorded->list = fz_new_display_list_from_page(ctx, page);
        recorded->pixmap = fz_new_pixmap_with_bbox(ctx, colourspace, box, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, recorded->pixmap, 0xFF);  // paper white, in CMYK too
    }
    fz_always(ctx) fz_drop_page(ctx, page);
    fz_catch(ctx) {
        drop_recorded(ctx, recorded);
        keep_message(ctx, error);
        return false;
    }
    return true;
}

// Rows [top, bottom) of the page's pixmap, sharing its samples.
fz_pixmap* try_band_of(fz_context* ctx, fz_pixmap* whole, int top, int bottom) {
    fz_pixmap* band = nullptr;
    fz_var(band);
    fz_try(ctx) {
        const fz_irect whole_box = fz_pixmap_bbox(ctx, whole);
        const fz_irect box{whole_box.x0, whole_box.y0 + top, whole_box.x1, whole_box.y0 + bottom};
        unsigned char* rows = fz_pixmap_samples(ctx, whole) + static_cast<std::ptrdiff_t>(top) * fz_pixmap_stride(ctx, whole);
        band = fz_new_pixmap_with_bbox_and_data(ctx, fz_pixmap_colorspace(ctx, whole), box, nullptr, 0, rows);
    }
    fz_catch(ctx) return nullptr;
    return band;
}

// Runs on its own thread with its own (cloned) context.
bool try_draw_band(fz_context* ctx, fz_display_list* list, fz_pixmap* band, fz_matrix ctm) {
    fz_device* device = nullptr;
    fz_var(device);
    fz_try(ctx) {
        device = fz_new_draw_device(ctx, fz_identity, band);
        fz_run_display_list(ctx, list, device, ctm, fz_rect_from_irect(fz_pixmap_bbox(ctx, band)), nullptr);
        fz_close_device(ctx, device);
    }
    fz_always(ctx) fz_drop_device(ctx, device);
    fz_catch(ctx) return false;
    return true;
}

// Rasterising dominates a page at print resolution, so the bands are drawn on all cores.
int band_count(const recorded_page& page, fz_context* ctx) {
    constexpr long long pixels_per_band = 1'000'000;
    const long long pixels = static_cast<long long>(fz_pixmap_width(ctx, page.pixmap)) * fz_pixmap_height(ctx, page.pixmap);
    const long long cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp(pixels / pixels_per_band, 1LL, std::min(cores, 16LL)));
}

bool draw_in_bands(fz_context* ctx, const recorded_page& page) {
    const int bands = band_count(page, ctx);
    const int height = fz_pixmap_height(ctx, page.pixmap);
    std::vector<fz_pixmap*> band_pixmaps;
    std::vector<fz_context*> contexts{ctx};
    for (int i = 0; i < bands; ++i) {
        band_pixmaps.push_back(try_band_of(ctx, page.pixmap, height * i / bands, height * (i + 1) / bands));
        if (i > 0) contexts.push_back(fz_clone_context(ctx));
    }
    std::vector<char> drawn(bands, 0);
    auto draw = [&](int i) {
        drawn[i] = contexts[i] && band_pixmaps[i] && try_draw_band(contexts[i], page.list, band_pixmaps[i], page.ctm);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < bands; ++i) {
        try {
            workers.emplace_back(draw, i);
        } catch (const std::system_error&) {
            draw(i);  // no thread to be had: this one draws the band
        }
    }
    draw(0);
    for (auto& worker : workers) worker.join();
    for (int i = 0; i < bands; ++i) {
        fz_drop_pixmap(ctx, band_pixmaps[i]);
        if (i > 0) fz_drop_context(contexts[i]);
    }
    return std::all_of(drawn.begin(), drawn.end(), [](char ok) { return ok != 0; });
}

std::shared_ptr<fz_context> make_context() {
    return std::shared_ptr<fz_context>(try_new_context(), [](fz_context* ctx) {
        if (ctx) fz_drop_context(ctx);
    });
}


}  // namespace

std::optional<render_colour> render_colour_from_pixel_format(int pixel_format) {
    switch (pixel_format) {
    case 1: return render_colour::grey;
    case 2: return render_colour::rgb;
    case 9: return render_colour::cmyk;
    default: return std::nullopt;
    }
}

render_document::render_document(std::shared_ptr<fz_context> context, fz_document* document, std::string bytes)
    : context_(std::move(context)), document_(document), bytes_(std::move(bytes)) {}

// MuPDF's store keeps what it decoded of a document (pictures above all), up to 256 MB, even
// after the document is gone. Documents are drawn one at a time, so the cache goes with each.
render_document::~render_document() {
    fz_drop_document(context_.get(), document_);
    fz_empty_store(context_.get());
}

int render_document::page_count() const { return try_count_pages(context_.get(), document_); }

page_renderer::page_renderer() : context_(make_context()) {}

std::unique_ptr<render_document> page_renderer::open_file(const std::filesystem::path& pdf, std::string& error) {
    if (!ready()) {
        error = "the renderer could not start";
        return nullptr;
    }
    fz_document* document = try_open_file(context_.get(), pdf.c_str(), &error);
    if (!document) return nullptr;
    return std::unique_ptr<render_document>(new render_document(context_, document, {}));
}

std::unique_ptr<render_document> page_renderer::open_memory(std::string pdf_bytes, std::string& error) {
    if (!ready()) {
        error = "the renderer could not start";
        return nullptr;
    }
    // The stream reads the bytes in place, so they move into the document before it is opened.
    auto opened = std::unique_ptr<render_document>(new render_document(context_, nullptr, std::move(pdf_bytes)));
    const auto* data = reinterpret_cast<const unsigned char*>(opened->bytes_.data());
    opened->document_ = try_open_memory(context_.get(), data, opened->bytes_.size(), &error);
    if (!opened->document_) return nullptr;
    return opened;
}

bool page_renderer::render_to_jpeg(render_document& document, int page, const render_settings& settings,
                                   const std::filesystem::path& jpeg, std::string& error) {
    fz_context* ctx = context_.get();
    if (settings.resolution_ppi <= 0) {
        error = "resolution 0";
        return false;
    }
    if (page < 1 || page > document.page_count()) {
        error = "page " + std::to_string(page) + " does not exist";
        return false;
    }
    recorded_page recorded;
    if (!try_record_page(ctx, document.document_, page - 1, settings.resolution_ppi / 72.0f,
                         device_colorspace(ctx, settings.colour), &recorded, &error))
        return false;
    std::optional<std::string> encoded;
    if (draw_in_bands(ctx, recorded)) {
        fz_pixmap* pixmap = recorded.pixmap;
        const raster_view raster{fz_pixmap_samples(ctx, pixmap), fz_pixmap_width(ctx, pixmap),
                                 fz_pixmap_height(ctx, pixmap), fz_pixmap_stride(ctx, pixmap),
                                 fz_pixmap_components(ctx, pixmap)};
        // libjpeg writes no JFIF header (and so no density) for CMYK.
        encoded = encode_jpeg(raster, {settings.jpeg_quality, settings.resolution_ppi}, error);
    } else {
        error = "the page could not be drawn";
    }
    drop_recorded(ctx, &recorded);
    return encoded && write_file_replacing(jpeg, *encoded, error);
}

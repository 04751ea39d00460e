#include "pdf/render_page.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <sys/mman.h>

#include "pdf/image_jpeg.h"
#include "pdf/machine_capacity.h"
#include "pdf/replace_file.h"

// Every fz_try below sits in a function whose frame holds no object with a destructor:
// MuPDF leaves it by longjmp.
namespace {

void keep_message(fz_context* ctx, std::string* error) {
    error->assign(fz_caught_message(ctx));
}

void ignore_message(void*, const char*) {}

// Pages are drawn on several threads, each with a context cloned from the renderer's; MuPDF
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

// MuPDF draws a layer by the state it holds for that object, but sets those states from the
// file's lists of layers on and off by comparing dictionaries: of layers whose dictionaries are
// equal (layers of one name from files another program combined), the first takes the state
// listed for any of them and the others keep the base state, so a layer set not to print prints.
// In the copy MuPDF reads, never written, each layer's dictionary gets a key of its own before
// MuPDF reads the states, which it does when it first draws a page. A file it cannot mark so is
// drawn as MuPDF reads it.
void try_tell_layers_apart(fz_context* ctx, fz_document* document) {
    pdf_document* pdf = pdf_specifics(ctx, document);
    if (!pdf) return;
    fz_try(ctx) {
        pdf_obj* layers = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/OCProperties/OCGs");
        const int count = pdf_array_len(ctx, layers);
        for (int i = 0; count > 1 && i < count; ++i) {
            pdf_obj* layer = pdf_array_get(ctx, layers, i);
            if (pdf_is_dict(ctx, layer)) pdf_dict_puts_drop(ctx, layer, "DrawnLayer", pdf_new_int(ctx, i));
        }
    }
    fz_catch(ctx) {}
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

// A loaded page; recorded once as a display list when it is drawn in more than one band.
struct recorded_page {
    fz_page* page = nullptr;
    fz_display_list* list = nullptr;
    fz_irect box;  // the page in pixels
    fz_matrix ctm;
};

// The crop box and /Rotate are applied by fz_bound_page; the size is checked before any
// memory is taken for pixels.
bool try_load_page(fz_context* ctx, fz_document* document, int page_index, float scale, recorded_page* recorded,
                   std::string* error) {
    fz_try(ctx) {
        recorded->page = fz_load_page(ctx, document, page_index);
        recorded->ctm = fz_scale(scale, scale);
        recorded->box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, recorded->page), recorded->ctm));
        const int width = recorded->box.x1 - recorded->box.x0, height = recorded->box.y1 - recorded->box.y0;
        if (width <= 0 || height <= 0 || width > max_render_side_px || height > max_render_side_px)
            fz_throw(ctx, FZ_ERROR_GENERIC, "a page of %d x %d pixels is outside what JPEG holds", width, height);
    }
    fz_catch(ctx) {
        keep_message(ctx, error);
        return false;
    }
    return true;
}

// The page as it prints, as the engine's page templates show it imposed or placed: the content
// meant for print, and of the annotations and form fields only those marked for print and neither
// hidden nor invisible (a reviewer's note, a screen-only stamp stay off). Throws as MuPDF does.
void run_page_for_print(fz_context* ctx, fz_page* page, fz_device* device, fz_matrix ctm) {
    if (pdf_page* pdf = pdf_page_from_fz_page(ctx, page))
        pdf_run_page_with_usage(ctx, pdf, device, ctm, "Print", nullptr);
    else
        fz_run_page(ctx, page, device, ctm, nullptr);
}

bool try_record_page(fz_context* ctx, recorded_page* recorded) {
    fz_device* device = nullptr;
    fz_var(device);
    fz_try(ctx) {
        recorded->list = fz_new_display_list(ctx, fz_bound_page(ctx, recorded->page));
        device = fz_new_list_device(ctx, recorded->list);
        run_page_for_print(ctx, recorded->page, device, fz_identity);
        fz_close_device(ctx, device);
    }
    fz_always(ctx) fz_drop_device(ctx, device);
    fz_catch(ctx) return false;
    return true;
}

// Draws the rows of `band` (in page pixels) into `samples`, on paper white.
bool try_draw_band(fz_context* ctx, const recorded_page* page, fz_colorspace* colourspace, fz_irect band,
                   unsigned char* samples) {
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    fz_var(pixmap);
    fz_var(device);
    fz_try(ctx) {
        pixmap = fz_new_pixmap_with_bbox_and_data(ctx, colourspace, band, nullptr, 0, samples);
        fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);  // paper white, in CMYK too
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        if (page->list)
            fz_run_display_list(ctx, page->list, device, page->ctm, fz_rect_from_irect(band), nullptr);
        else
            run_page_for_print(ctx, page->page, device, page->ctm);
        fz_close_device(ctx, device);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) return false;
    return true;
}

// The pixels of a band, kept by a drawing thread from page to page: memory the system has
// mapped once is not mapped, faulted in and given back again for every page. It is asked for
// in huge pages where the system offers them: a page at print resolution is tens of megabytes,
// and faulting it in 4 KB at a time cost more than clearing it to paper white.
class band_memory {
public:
    unsigned char* at_least(std::size_t bytes) {
        if (bytes > size_) {
            samples_.reset();
            size_ = 0;
            void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) return nullptr;
            madvise(mapped, bytes, MADV_HUGEPAGE);  // advice only: without it the pages are small
            samples_ = mapping(static_cast<unsigned char*>(mapped), unmap{bytes});
            size_ = bytes;
        }
        return samples_.get();
    }

private:
    struct unmap {
        std::size_t bytes;
        void operator()(unsigned char* samples) const { munmap(samples, bytes); }
    };
    using mapping = std::unique_ptr<unsigned char, unmap>;
    mapping samples_{nullptr, unmap{0}};
    std::size_t size_ = 0;
};

// Draws the page band by band, each band's rows going straight into the encoder.
void encode_in_bands(fz_context* ctx, recorded_page& page, fz_colorspace* colourspace,
                     const render_settings& settings, band_memory& memory, std::FILE* file) {
    const int width = page.box.x1 - page.box.x0, height = page.box.y1 - page.box.y0;
    const int components = fz_colorspace_n(ctx, colourspace);
    const std::size_t row_bytes = static_cast<std::size_t>(width) * components;
    const int band_rows = static_cast<int>(std::clamp<std::size_t>(settings.band_bytes / row_bytes, 1, height));
    unsigned char* samples = memory.at_least(row_bytes * band_rows);
    if (!samples) throw std::runtime_error("not enough memory to draw the page");
    // A page in one band is drawn straight from its content; bands replay it from a recording,
    // made here unless the page came recorded.
    if (band_rows < height && !page.list && !try_record_page(ctx, &page)) throw std::runtime_error("the page could not be read");
    jpeg_row_encoder encoder(file, width, height, components, {settings.jpeg_quality, settings.resolution_ppi});
    std::string error;
    for (int top = 0; top < height; top += band_rows) {
        const int rows = std::min(band_rows, height - top);
        const fz_irect band{page.box.x0, page.box.y0 + top, page.box.x1, page.box.y0 + top + rows};
        if (!try_draw_band(ctx, &page, colourspace, band, samples))
            throw std::runtime_error("the page could not be drawn");
        const raster_view raster{samples, width, rows, static_cast<std::ptrdiff_t>(row_bytes), components};
        if (!encoder.write_rows(raster, error)) throw std::runtime_error(error);
    }
    if (!encoder.finish(error)) throw std::runtime_error(error);
}

void release_page(fz_context* ctx, recorded_page& recorded) {
    fz_drop_display_list(ctx, recorded.list);
    fz_drop_page(ctx, recorded.page);
    recorded = {};
}

// Loads the page, and records it when asked, so that drawing it needs the document no more.
bool load_page(fz_context* ctx, fz_document* document, int page, const render_settings& settings, bool record,
               recorded_page& recorded, std::string& error) {
    if (settings.resolution_ppi <= 0) {
        error = "resolution 0";
        return false;
    }
    if (page < 1 || page > try_count_pages(ctx, document)) {
        error = "page " + std::to_string(page) + " does not exist";
        return false;
    }
    if (!try_load_page(ctx, document, page - 1, settings.resolution_ppi / 72.0f, &recorded, &error)) {
        release_page(ctx, recorded);
        return false;
    }
    if (record && !try_record_page(ctx, &recorded)) {
        error = "the page could not be read";
        release_page(ctx, recorded);
        return false;
    }
    return true;
}

// Why a page was not written: a page that could not be drawn, or a file that could not be made.
struct page_error {
    std::string reason;
    bool unwritable = false;
};

bool write_page(fz_context* ctx, recorded_page& recorded, const render_settings& settings, band_memory& memory,
                const page_to_render& request, page_error& error) {
    fz_colorspace* colourspace = device_colorspace(ctx, settings.colour);
    const auto encode = [&](std::FILE* file) { encode_in_bands(ctx, recorded, colourspace, settings, memory, file); };
    try {
        if (request.held)
            request.held->write(request.jpeg, encode);
        else
            write_replacing(request.jpeg, encode);
        return true;
    } catch (const std::system_error& e) {
        error = {e.code().message(), true};
        return false;
    } catch (const std::exception& e) {
        error = {e.what(), false};
        return false;
    }
}

bool draw_page_to_jpeg(fz_context* ctx, fz_document* document, const page_to_render& request,
                       const render_settings& settings, band_memory& memory, page_error& error) {
    recorded_page recorded;
    if (!load_page(ctx, document, request.page, settings, false, recorded, error.reason)) return false;
    const bool written = write_page(ctx, recorded, settings, memory, request, error);
    release_page(ctx, recorded);
    return written;
}

std::shared_ptr<fz_context> make_context() {
    return std::shared_ptr<fz_context>(try_new_context(), [](fz_context* ctx) {
        if (ctx) fz_drop_context(ctx);
    });
}

// Each thread's free memory share holds a page (or a band of one) with the pictures it decodes.
constexpr long long memory_per_thread_bytes = 2 * static_cast<long long>(default_band_bytes);

int thread_count() {
    return worker_count(usable_cores(), available_memory_bytes(), memory_per_thread_bytes,
                        std::numeric_limits<int>::max());
}

// A page handed to the drawing threads, kept in `next`'s order until it is reported.
struct page_slot {
    page_to_render request;
    bool finished = false;
    bool written = false;
    page_error error;
};

// Pages pass from the calling thread to the drawing threads and back under one lock.
struct page_handover {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<page_slot> in_order;  // handed out and not yet reported
    std::deque<page_slot*> waiting;  // not yet taken by a thread
    int unfinished = 0;
    bool closed = false;

    page_slot* take() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return closed || !waiting.empty(); });
        if (waiting.empty()) return nullptr;
        page_slot* slot = waiting.front();
        waiting.pop_front();
        return slot;
    }
    void finish(page_slot* slot, bool written, page_error error) {
        std::lock_guard lock(mutex);
        slot->finished = true;
        slot->written = written;
        slot->error = std::move(error);
        --unfinished;
        changed.notify_all();
    }
};

// The document is opened once and read by one thread at a time: under its lock a thread loads
// a page and records it, then draws the recording and encodes it while the others read. Pictures
// the pages share are so decoded once, into the store the threads' contexts share.
struct shared_document {
    fz_document* document;
    std::mutex lock;
};

bool draw_recorded_page(fz_context* ctx, shared_document& shared, const page_to_render& request,
                        const render_settings& settings, band_memory& memory, page_error& error) {
    recorded_page recorded;
    {
        std::lock_guard lock(shared.lock);
        if (!load_page(ctx, shared.document, request.page, settings, true, recorded, error.reason)) return false;
        fz_drop_page(ctx, recorded.page);
        recorded.page = nullptr;
    }
    const bool written = write_page(ctx, recorded, settings, memory, request, error);
    release_page(ctx, recorded);
    return written;
}

// A drawing thread: its own context, cloned on its first page from the one that opened the document.
void draw_handed_pages(page_handover& handover, fz_context* base, shared_document& shared,
                       const render_settings& settings) {
    fz_context* ctx = nullptr;
    band_memory memory;
    while (page_slot* slot = handover.take()) {
        if (!ctx) ctx = fz_clone_context(base);
        page_error error{"the renderer could not start"};
        const bool written = ctx && draw_recorded_page(ctx, shared, slot->request, settings, memory, error);
        handover.finish(slot, written, std::move(error));
    }
    if (ctx) fz_drop_context(ctx);
}

// Pages drawn ahead of the first one not yet reported wait with their files open (a caller's
// temporaries, held for their turn): so many per thread keep every thread busy past pages of
// unlike cost, and the bound keeps the open files and memory of a long PDF behind one slow page
// as few as for a short one.
constexpr int pages_ahead_per_thread = 4;
constexpr int most_pages_ahead = 64;

std::size_t pages_ahead(int threads) {
    return static_cast<std::size_t>(std::max(threads, std::min(threads * pages_ahead_per_thread, most_pages_ahead)));
}

// The calling thread's side: keeps every thread supplied, no further than pages_ahead() past the
// first page not yet reported, and reports pages in `next`'s order.
void hand_out_pages(page_handover& handover, int threads, const next_page_to_render& next, const page_rendered& done) {
    bool more = true;
    const std::size_t ahead = pages_ahead(threads);
    std::unique_lock lock(handover.mutex);
    const auto room = [&] { return more && handover.unfinished < threads && handover.in_order.size() < ahead; };
    for (;;) {
        while (room()) {
            lock.unlock();
            auto request = next();
            lock.lock();
            if (!request) {
                more = false;
                break;
            }
            handover.in_order.push_back(page_slot{std::move(*request), false, false, {}});
            handover.waiting.push_back(&handover.in_order.back());
            ++handover.unfinished;
            handover.changed.notify_all();
        }
        if (handover.in_order.empty() && !more) break;
        handover.changed.wait(lock, [&] { return handover.in_order.front().finished || room(); });
        while (!handover.in_order.empty() && handover.in_order.front().finished) {
            page_slot& first = handover.in_order.front();
            const rendered_page reported{std::move(first.request), first.written, std::move(first.error.reason),
                                         first.error.unwritable};
            handover.in_order.pop_front();
            lock.unlock();
            done(reported);
            lock.lock();
        }
    }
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
    try_tell_layers_apart(context_.get(), document);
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
    try_tell_layers_apart(context_.get(), opened->document_);
    return opened;
}

bool page_renderer::render_to_jpeg(render_document& document, int page, const render_settings& settings,
                                   const std::filesystem::path& jpeg, std::string& error) {
    rendered_page rendered{{page, jpeg}};
    render_to_jpeg(document, settings, rendered);
    error = rendered.error;
    return rendered.written;
}

void page_renderer::render_to_jpeg(render_document& document, const render_settings& settings,
                                   rendered_page& rendered) {
    band_memory memory;
    page_error error;
    rendered.written = draw_page_to_jpeg(context_.get(), document.document_, rendered.request, settings, memory, error);
    rendered.error = std::move(error.reason);
    rendered.unwritable = error.unwritable;
}

void page_renderer::render_pages(render_document& document, const render_settings& settings,
                                 const next_page_to_render& next, const page_rendered& done) {
    page_handover handover;
    std::vector<std::thread> threads;
    shared_document shared{document.document_, {}};
    for (int i = thread_count(); i > 1 && static_cast<int>(threads.size()) < i; ) {
        try {
            threads.emplace_back(draw_handed_pages, std::ref(handover), context_.get(), std::ref(shared),
                                 std::cref(settings));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones started draw every page
        }
    }
    if (threads.empty()) {
        while (auto request = next()) {
            rendered_page reported{std::move(*request)};
            render_to_jpeg(document, settings, reported);
            done(reported);
        }
        return;
    }
    auto stop_threads = [&] {
        {
            std::lock_guard lock(handover.mutex);
            handover.closed = true;
            handover.waiting.clear();
        }
        handover.changed.notify_all();
        for (auto& thread : threads) thread.join();
    };
    try {
        hand_out_pages(handover, static_cast<int>(threads.size()), next, done);
    } catch (...) {
        stop_threads();  // a callback failed: the pages being drawn end, no other is begun
        throw;
    }
    stop_threads();
}

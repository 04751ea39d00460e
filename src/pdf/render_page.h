#pragma once
// Pages of a PDF drawn by MuPDF and written as JPEG files.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct fz_context;
struct fz_document;

enum class render_colour { grey, rgb, cmyk };

// The library's pixel format numbers: 1 grey, 2 RGB, 9 CMYK; others are not JPEG models we write.
std::optional<render_colour> render_colour_from_pixel_format(int pixel_format);

// A page at print resolution is drawn whole (A4 at 600 dpi in CMYK takes 139 MB); a larger
// one, a poster or Letter at 2400 dpi (1.6 GB in RGB), in bands of at most this many bytes.
constexpr std::size_t default_band_bytes = 160u << 20;

struct render_settings {
    int resolution_ppi = 0;
    render_colour colour = render_colour::rgb;
    int jpeg_quality = 90;
    std::size_t band_bytes = default_band_bytes;
};

// JPEG stores each side in 16 bits and libjpeg takes at most 65 500; a page larger than that
// at the resolution is refused. Any page within it renders: pages too big to hold whole are
// drawn and encoded band by band.
constexpr int max_render_side_px = 65'500;

class held_temporaries;

// A page to draw (1-based) and the JPEG file it goes to: through a temporary file that takes its
// place once complete, or, with `held`, straight into a temporary of the caller's, which holds it
// until the caller puts it in place.
struct page_to_render {
    int page = 0;
    std::filesystem::path jpeg;
    held_temporaries* held = nullptr;
};

struct rendered_page {
    page_to_render request;
    bool written = false;
    std::string error;  // why not, when not written
    // The JPEG file itself could not be made (a folder that takes no file, a full disk): `error`
    // is then the system's reason, which every later page into that folder meets too.
    bool unwritable = false;
};

// Asked for the next page to draw; nothing ends the run and it is not asked again.
using next_page_to_render = std::function<std::optional<page_to_render>()>;
using page_rendered = std::function<void(const rendered_page&)>;

// A PDF opened for drawing, from a file or from bytes it keeps alive.
class render_document {
public:
    ~render_document();
    render_document(const render_document&) = delete;
    render_document& operator=(const render_document&) = delete;
    int page_count() const;

private:
    friend class page_renderer;
    render_document(std::shared_ptr<fz_context> context, fz_document* document, std::string bytes);
    std::shared_ptr<fz_context> context_;
    fz_document* document_;
    std::string bytes_;  // what it was opened from, when from memory
};

// One MuPDF context; used by one thread at a time (the engine holds its lock around every call).
class page_renderer {
public:
    page_renderer();
    bool ready() const { return context_ != nullptr; }
    std::unique_ptr<render_document> open_file(const std::filesystem::path& pdf, std::string& error);
    std::unique_ptr<render_document> open_memory(std::string pdf_bytes, std::string& error);
    // Page is 1-based. Writes through a temporary file in the target folder, so the target is
    // either untouched or complete. False (nothing written) for a bad page, resolution 0, a page
    // side over max_render_side_px or any MuPDF or file error.
    bool render_to_jpeg(render_document& document, int page, const render_settings& settings,
                        const std::filesystem::path& jpeg, std::string& error);
    // The same for the page and file `rendered` asks for, telling there whether it was written.
    void render_to_jpeg(render_document& document, const render_settings& settings, rendered_page& rendered);
    // Draws and encodes whole pages at once, one page per thread, each thread with its own
    // context, on as many threads as the process may use and its memory holds. The threads read
    // the document in turn, so pictures the pages share are decoded once. `next` and `done` run on
    // the calling thread: `next` when a thread is free and the page would be no more than a few
    // pages per thread past the first one not yet done, `done` once per page in the order `next`
    // gave them, as render_to_jpeg would.
    void render_pages(render_document& document, const render_settings& settings, const next_page_to_render& next,
                      const page_rendered& done);

private:
    std::shared_ptr<fz_context> context_;
};

#pragma once
// Pages of a PDF drawn by MuPDF and written as JPEG files.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct fz_context;
struct fz_document;

enum class render_colour { grey, rgb, cmyk };

// The library's pixel format numbers: 1 grey, 2 RGB, 9 CMYK; others are not JPEG models we write.
std::optional<render_colour> render_colour_from_pixel_format(int pixel_format);

struct render_settings {
    int resolution_ppi = 0;
    render_colour colour = render_colour::rgb;
    int jpeg_quality = 90;
};

// Larger pages are refused rather than risk running out of memory half-way.
constexpr long long max_render_pixels = 400'000'000;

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
    std::string bytes_;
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
    // over max_render_pixels or any MuPDF or file error.
    bool render_to_jpeg(render_document& document, int page, const render_settings& settings,
                        const std::filesystem::path& jpeg, std::string& error);

private:
    std::shared_ptr<fz_context> context_;
};

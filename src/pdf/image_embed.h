#pragma once
// Image bytes (JPEG, PNG, TIFF) turned into image XObjects of one output document.
//
// A JPEG that needs no resampling passes through byte for byte; anything else is decoded with
// GraphicsMagick. Every image keeps its own colour model (grey, RGB or CMYK) and ICC profile.
// Stream data waits in an anonymous spill file (or in the JPEG file it came from) until the
// document is written, so memory stays flat however many images a document holds; identical
// images are stored once.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

struct image_options {
    bool save_new_image_format = false;  // with a resolution: images above it are scaled down
    int jpeg_quality = 70;               // for images the store encodes itself
    int resolution = 0;                  // pixels per inch at the placed size; 0 = no limit
    std::uint32_t gstate_flags = 0;      // 16: no ICC profiles
};

// Pixel size after the resolution limit: an axis above `resolution` at its placed length in
// points comes down to ceil(length / 72 × resolution); nothing is ever scaled up.
std::pair<int, int> limited_pixel_size(int width_px, int height_px, double width_pt, double height_pt,
                                       const image_options& options);

class spill_file;

class image_store {
public:
    explicit image_store(QPDF& pdf);
    ~image_store();
    // The image XObject for frame `index` (1-based) of `bytes` drawn `width_pt` × `height_pt`.
    // `origin`, the file the bytes were read from, lets a JPEG that passes through be copied
    // from there when the document is written, so it must stay unchanged until then.
    // Throws std::runtime_error with the reason when the bytes are no image it can read.
    QPDFObjectHandle image_for(const std::string& bytes, int index, double width_pt, double height_pt,
                               const image_options& options, const std::filesystem::path& origin = {});

private:
    using cache_key = std::tuple<std::size_t, std::size_t, int, int, int, int, std::uint32_t>;
    QPDFObjectHandle icc_stream(const std::string& profile, int components);
    QPDFObjectHandle new_image(const std::string& data, const std::string& filter, int width, int height,
                               int components, bool inverted_cmyk, const std::string& icc_profile,
                               const image_options& options);

    QPDF& pdf_;
    std::shared_ptr<spill_file> spill_;
    std::map<cache_key, QPDFObjectHandle> images_;
    std::map<std::pair<std::size_t, std::size_t>, QPDFObjectHandle> profiles_;
};

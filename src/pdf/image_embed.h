#pragma once
// Image bytes (JPEG, PNG, TIFF) turned into image XObjects of one output document.
//
// A JPEG that needs no resampling passes through byte for byte; anything else is decoded with
// GraphicsMagick. Every image keeps its own colour model (grey, RGB or CMYK) and ICC profile.
// Stream data waits in an anonymous spill file (or in the JPEG file it came from) until the
// document is written, so memory stays flat however many images a document holds; identical
// images are stored once. Written into a PDF file, a JPEG file's bytes go from file to file in
// cache-sized blocks, never into qpdf's buffers (pdf_file_output).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// What a picture file was when it was placed: a later write checks it is still the same.
struct file_stamp {
    std::uintmax_t size = 0;
    std::int64_t modified_s = 0;
    std::int64_t modified_ns = 0;
    std::size_t head_hash = 0;  // of the first bytes, up to a few hundred KiB
    bool operator==(const file_stamp&) const = default;
};

namespace Magick {
class Image;
}

// A picture's image data made ready where it was decoded (on a worker thread), so that the
// document only places it: its samples Flate-compressed, as the store writes a picture that is
// no JPEG.
struct flate_image {
    std::string data;  // Flate-compressed rows of `components` bytes per pixel
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 RGB, 4 CMYK
    std::string icc_profile;
};

// The pixels of `image` as the store would write them had it read the image from a PNG or TIFF
// file of them: alpha flattened onto paper, 8 bits a sample, Flate-compressed. Throws
// std::runtime_error when GraphicsMagick cannot give the pixels.
flate_image flate_image_of(Magick::Image& image);

class spill_file;
class pdf_file_output;

class image_store {
public:
    explicit image_store(QPDF& pdf);
    ~image_store();
    // The image XObject for frame `index` (1-based) of `bytes` drawn `width_pt` × `height_pt`.
    // Throws std::runtime_error with the reason when the bytes are no image it can read.
    QPDFObjectHandle image_for(const std::string& bytes, int index, double width_pt, double height_pt,
                               const image_options& options);
    // The same for the first frame of a picture file. A JPEG that passes through is read here
    // only as far as its markers and copied from the file when the document is written, so the
    // file must stay unchanged until then: the write fails when its size, modification time or
    // first bytes differ from what they were here. Throws with the system's reason when the file
    // cannot be read.
    QPDFObjectHandle image_from_file(const std::filesystem::path& file, double width_pt, double height_pt,
                                     const image_options& options);
    // The image XObject for data made ready by flate_image_of; identical data is stored once.
    QPDFObjectHandle image_from_flate(const flate_image& image, const image_options& options);
    // While the document is written into `output`, the bytes of files that pass through go into
    // it by marker; nullptr again for writes that want the bytes themselves.
    void copy_files_into(pdf_file_output* output);

private:
    struct source;
    // Identical images need equal sizes and first bytes, and then equal hashes of all bytes.
    using cache_key = std::tuple<std::size_t, std::size_t, int, int, int, int, std::uint32_t>;
    struct made_image {
        QPDFObjectHandle image;
        std::optional<std::size_t> content_hash;  // for a file source: hashed when first needed
        std::filesystem::path file;
        std::optional<file_stamp> stamp;
    };

    QPDFObjectHandle image_of(const source& picture, int index, double width_pt, double height_pt,
                              const image_options& options);
    std::optional<QPDFObjectHandle> made_before(const cache_key& key, const source& picture);
    QPDFObjectHandle icc_stream(const std::string& profile, int components);
    QPDFObjectHandle new_image(std::string_view data, const std::string& filter, int width, int height,
                               int components, bool inverted_cmyk, const std::string& icc_profile,
                               const image_options& options);

    QPDF& pdf_;
    std::shared_ptr<spill_file> spill_;
    std::multimap<cache_key, made_image> images_;
    // Prepared pictures by their data's size and hash, their pixel size and components, and their
    // profile's hash: the same rows in other proportions or colours are another image.
    using flate_key = std::tuple<std::size_t, std::size_t, int, int, int, std::size_t>;
    std::map<flate_key, QPDFObjectHandle> flate_images_;
    std::map<std::pair<std::size_t, std::size_t>, QPDFObjectHandle> profiles_;
};

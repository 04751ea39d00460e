#include "pdf/image_embed.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <Magick++.h>
#include <malloc.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include "pdf/image_jpeg.h"
#include "pdf/magick_start.h"

// The stream data of the images, kept out of memory until the document is written: in an
// anonymous spill file, or, for a JPEG file that passes through, in that file itself.
class spill_file : public QPDFObjectHandle::StreamDataProvider {
public:
    spill_file() : file_(std::tmpfile()) {
        if (!file_) throw std::runtime_error("no temporary file for image data");
    }
    ~spill_file() override { std::fclose(file_); }

    void keep(QPDFObjectHandle stream, const std::string& data) {
        if (std::fseek(file_, 0, SEEK_END) != 0) throw std::runtime_error("image data cannot be stored");
        const long offset = std::ftell(file_);
        if (offset < 0 || std::fwrite(data.data(), 1, data.size(), file_) != data.size())
            throw std::runtime_error("image data cannot be stored");
        places_[stream.getObjGen()] = {{}, offset, data.size(), {}};
    }

    void refer(QPDFObjectHandle stream, const std::filesystem::path& file, std::size_t length) {
        places_[stream.getObjGen()] = {file, 0, length, std::filesystem::last_write_time(file)};
    }

    void provideStreamData(QPDFObjGen const& object, Pipeline* pipeline) override {
        const place& where = places_.at(object);
        if (!where.file.empty()) expect_unchanged(where);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> own(nullptr, std::fclose);
        if (!where.file.empty()) own.reset(std::fopen(where.file.c_str(), "rb"));
        std::FILE* from = where.file.empty() ? file_ : own.get();
        if (!from || std::fseek(from, where.offset, SEEK_SET) != 0)
            throw std::runtime_error("image data cannot be read back");
        std::vector<unsigned char> chunk(std::min<std::size_t>(where.length, 1 << 20));
        for (std::size_t left = where.length; left > 0;) {
            const std::size_t n = std::fread(chunk.data(), 1, std::min(left, chunk.size()), from);
            if (n == 0) throw std::runtime_error("image data cannot be read back");
            pipeline->write(chunk.data(), n);
            left -= n;
        }
        pipeline->finish();
    }

private:
    struct place {
        std::filesystem::path file;  // empty: the spill file
        long offset = 0;
        std::size_t length = 0;
        std::filesystem::file_time_type modified;  // of `file` when the picture was placed
    };

    // The image dictionary describes the file as it was placed; other bytes would make a
    // complete-looking PDF with a broken picture, so the write fails instead.
    static void expect_unchanged(const place& where) {
        std::error_code unreadable;
        if (std::filesystem::file_size(where.file, unreadable) != where.length ||
            std::filesystem::last_write_time(where.file, unreadable) != where.modified || unreadable)
            throw std::runtime_error("the picture " + where.file.string() + " changed before the PDF was written");
    }

    std::FILE* file_;
    std::map<QPDFObjGen, place> places_;
};

namespace {

constexpr std::uint32_t gstate_no_icc = 16;

struct pixel_data {
    std::string samples;  // rows of `components` bytes per pixel, no padding
    int width = 0;
    int height = 0;
    int components = 0;
    std::string icc_profile;
};

// GraphicsMagick reports recoverable oddities (unknown TIFF tags, say) as exceptions after it
// has done the work; they are no reason to refuse an image.
template <class F>
void tolerating_warnings(F&& step) {
    try {
        step();
    } catch (const Magick::Warning&) {
    }
}

Magick::Image read_frame(const std::string& bytes, int index, bool header_only) {
    ensure_magick();
    Magick::Image image;
    image.subImage(static_cast<unsigned>(std::max(index, 1) - 1));
    image.subRange(1);
    const Magick::Blob blob(bytes.data(), bytes.size());
    tolerating_warnings([&] { header_only ? image.ping(blob) : image.read(blob); });
    if (image.columns() == 0 || image.rows() == 0) throw std::runtime_error("the image cannot be read");
    return image;
}

int icc_components(std::string_view profile) {
    if (profile.size() < 128) return 0;
    const std::string_view space = profile.substr(16, 4);
    return space == "GRAY" ? 1 : space == "RGB " ? 3 : space == "CMYK" ? 4 : 0;
}

std::string icc_profile_of(const Magick::Image& image) {
    const Magick::Blob profile = image.iccColorProfile();
    return {static_cast<const char*>(profile.data()), profile.length()};
}

int model_components(Magick::Image& image, const std::string& icc_profile) {
    if (image.colorSpace() == Magick::CMYKColorspace) return 4;
    if (const int from_profile = icc_components(icc_profile); from_profile == 1 || from_profile == 3)
        return from_profile;
    const auto type = image.type();
    const bool grey = type == Magick::BilevelType || type == Magick::GrayscaleType || type == Magick::GrayscaleMatteType;
    return grey ? 1 : 3;
}

// Transparent parts become paper: white for grey and RGB, no ink for CMYK.
void flatten_alpha(const std::string& with_alpha, int components, std::string& out) {
    const int paper = components == 4 ? 0 : 255;
    const std::size_t pixels = with_alpha.size() / (components + 1);
    out.resize(pixels * components);
    const auto* in = reinterpret_cast<const unsigned char*>(with_alpha.data());
    for (std::size_t p = 0; p < pixels; ++p, in += components + 1) {
        const int alpha = in[components];
        for (int c = 0; c < components; ++c)
            out[p * components + c] = static_cast<char>((in[c] * alpha + paper * (255 - alpha) + 127) / 255);
    }
}

pixel_data decode_pixels(const std::string& bytes, int index, int width, int height) {
    Magick::Image image = read_frame(bytes, index, false);
    pixel_data pixels;
    pixels.icc_profile = icc_profile_of(image);
    pixels.components = model_components(image, pixels.icc_profile);
    if (static_cast<int>(image.columns()) != width || static_cast<int>(image.rows()) != height) {
        Magick::Geometry exact(width, height);
        exact.aspect(true);
        image.filterType(Magick::LanczosFilter);
        tolerating_warnings([&] { image.resize(exact); });
    }
    pixels.width = static_cast<int>(image.columns());
    pixels.height = static_cast<int>(image.rows());
    static const char* const maps[] = {"", "I", "", "RGB", "CMYK"};
    const bool alpha = image.matte();
    const std::string map = std::string(maps[pixels.components]) + (alpha ? "A" : "");
    std::string exported(static_cast<std::size_t>(pixels.width) * pixels.height * map.size(), '\0');
    image.write(0, 0, pixels.width, pixels.height, map, Magick::CharPixel, exported.data());
    if (alpha) flatten_alpha(exported, pixels.components, pixels.samples);
    else pixels.samples = std::move(exported);
    return pixels;
}

std::string flate(const std::string& data) {
    Pl_Buffer buffer("image flate");
    Pl_Flate deflate("image flate", &buffer, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    deflate.finish();
    const auto compressed = buffer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(compressed->getBuffer()), compressed->getSize()};
}

std::string jpeg_of(const pixel_data& pixels, int quality) {
    const raster_view raster{reinterpret_cast<const unsigned char*>(pixels.samples.data()), pixels.width, pixels.height,
                             static_cast<std::ptrdiff_t>(pixels.width) * pixels.components, pixels.components};
    std::string error;
    auto encoded = encode_jpeg(raster, {quality, 0}, error);
    if (!encoded) throw std::runtime_error(error);
    return std::move(*encoded);
}

const char* device_space(int components) {
    return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

int ceil_pixels(double length_pt, int resolution) {
    // A tolerance so that a length that is a whole number of pixels does not gain one.
    return static_cast<int>(std::ceil(length_pt / 72.0 * resolution - 1e-6));
}

int limited_axis(int pixels, double length_pt, const image_options& options) {
    const double length = std::abs(length_pt);
    if (!options.save_new_image_format || options.resolution <= 0 || length <= 0) return pixels;
    return std::clamp(ceil_pixels(length, options.resolution), 1, pixels);
}

struct source_facts {
    int width = 0;
    int height = 0;
    std::optional<jpeg_facts> jpeg;  // set when the bytes may pass through as they are
};

source_facts survey(const std::string& bytes, int index) {
    source_facts facts;
    if (is_jpeg(bytes)) facts.jpeg = read_jpeg_facts(bytes);
    if (facts.jpeg) {
        facts.width = facts.jpeg->width;
        facts.height = facts.jpeg->height;
        return facts;
    }
    const Magick::Image header = read_frame(bytes, index, true);
    facts.width = static_cast<int>(header.columns());
    facts.height = static_cast<int>(header.rows());
    return facts;
}

// qpdf holds each stream's data in fresh buffers while it writes it (growing one, then copying
// it), some tens of MB per photo. With glibc's defaults that memory goes back to the system
// after every image and is faulted in again for the next: writing 50 photos of 24 Mpx took 4x
// as long as with these thresholds, under which the heap keeps and reuses it. The setting is
// process-wide and made once, on the first image: the price is that up to 128 MB of freed heap
// stays with the program instead of returning to the system.
void keep_large_buffers_on_the_heap() {
    static std::once_flag set;
    std::call_once(set, [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
    });
}

}  // namespace

std::pair<int, int> limited_pixel_size(int width_px, int height_px, double width_pt, double height_pt,
                                       const image_options& options) {
    return {limited_axis(width_px, width_pt, options), limited_axis(height_px, height_pt, options)};
}

image_store::image_store(QPDF& pdf) : pdf_(pdf), spill_(std::make_shared<spill_file>()) {
    keep_large_buffers_on_the_heap();
}

image_store::~image_store() = default;

QPDFObjectHandle image_store::image_for(const std::string& bytes, int index, double width_pt, double height_pt,
                                        const image_options& options, const std::filesystem::path& origin) {
    const source_facts source = survey(bytes, index);
    const auto [width, height] = limited_pixel_size(source.width, source.height, width_pt, height_pt, options);
    const bool unscaled = width == source.width && height == source.height;
    const bool passes_through = source.jpeg && unscaled;
    const bool as_jpeg = !unscaled || is_jpeg(bytes);
    const cache_key key{std::hash<std::string>{}(bytes), bytes.size(), index, width, height,
                        passes_through || !as_jpeg ? 0 : options.jpeg_quality, options.gstate_flags & gstate_no_icc};
    if (const auto known = images_.find(key); known != images_.end()) return known->second;

    QPDFObjectHandle image;
    if (passes_through) {
        const auto& jpeg = *source.jpeg;
        image = new_image(origin.empty() ? bytes : std::string(), "/DCTDecode", width, height, jpeg.components,
                          jpeg.components == 4 && jpeg.adobe_marker, jpeg.icc_profile, options);
        if (!origin.empty()) spill_->refer(image, origin, bytes.size());
    } else {
        const pixel_data pixels = decode_pixels(bytes, index, width, height);
        const std::string data = as_jpeg ? jpeg_of(pixels, options.jpeg_quality) : flate(pixels.samples);
        // Our own CMYK JPEGs are stored inverted under an Adobe marker.
        image = new_image(data, as_jpeg ? "/DCTDecode" : "/FlateDecode", pixels.width, pixels.height,
                          pixels.components, as_jpeg && pixels.components == 4, pixels.icc_profile, options);
    }
    images_.emplace(key, image);
    return image;
}

QPDFObjectHandle image_store::new_image(const std::string& data, const std::string& filter, int width, int height,
                                        int components, bool inverted_cmyk, const std::string& icc_profile,
                                        const image_options& options) {
    auto dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    const bool with_profile = !(options.gstate_flags & gstate_no_icc) && icc_components(icc_profile) == components;
    dict.replaceKey("/ColorSpace", with_profile ? icc_stream(icc_profile, components)
                                                : QPDFObjectHandle::newName(device_space(components)));
    if (inverted_cmyk) dict.replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    auto stream = QPDFObjectHandle::newStream(&pdf_);
    stream.replaceDict(dict);
    stream.replaceStreamData(spill_, QPDFObjectHandle::newName(filter), QPDFObjectHandle::newNull());
    if (!data.empty()) spill_->keep(stream, data);
    return stream;
}

QPDFObjectHandle image_store::icc_stream(const std::string& profile, int components) {
    const std::pair key{std::hash<std::string>{}(profile), profile.size()};
    if (const auto known = profiles_.find(key); known != profiles_.end()) return known->second;
    auto stream = QPDFObjectHandle::newStream(&pdf_, profile);
    auto dict = stream.getDict();
    dict.replaceKey("/N", QPDFObjectHandle::newInteger(components));
    dict.replaceKey("/Alternate", QPDFObjectHandle::newName(device_space(components)));
    auto space = QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/ICCBased"), stream});
    profiles_.emplace(key, space);
    return space;
}

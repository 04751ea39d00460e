#include "pdf/image_embed.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <Magick++.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include "pdf/image_jpeg.h"
#include "pdf/magick_start.h"
#include "pdf/pdf_file_output.h"
#include "pdf/write_failure.h"

namespace {

// A picture's first bytes: enough for the markers of nearly every JPEG, ICC profile and EXIF
// thumbnail included, and the part that differs between two photos of the same size.
constexpr std::size_t head_length = 256 << 10;
constexpr std::size_t block_length = 1 << 20;

using picture_error = document_write_error;

// Read with the system's calls: stdio would copy every byte once more through its own buffer.
class open_file {
public:
    explicit open_file(const std::filesystem::path& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) fail();
    }
    ~open_file() { ::close(fd_); }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    // Fills `into` with up to `length` bytes; fewer only at the end of the file.
    std::size_t read(char* into, std::size_t length) {
        std::size_t done = 0;
        while (done < length) {
            const ssize_t n = ::read(fd_, into + done, length - done);
            if (n == 0) break;
            if (n < 0 && errno != EINTR) fail();
            if (n > 0) done += static_cast<std::size_t>(n);
        }
        return done;
    }

    // The size and modification time now, and the hash of the first bytes, read from the start.
    std::pair<file_stamp, std::string> stamp_and_head() {
        file_stamp stamp = size_and_time();
        std::string head(std::min<std::uintmax_t>(stamp.size, head_length), '\0');
        head.resize(read_head(stamp, head.data()));
        return {stamp, std::move(head)};
    }

    // As stamp_and_head(), the first bytes read into `head`, which has room for head_length: the
    // stamp and how many bytes were read.
    std::pair<file_stamp, std::size_t> stamp_and_head_into(char* head) {
        file_stamp stamp = size_and_time();
        const std::size_t read_length = read_head(stamp, head);
        return {stamp, read_length};
    }

    // The first bytes of a file of the stamp's size read into `head`, and their hash into the stamp;
    // how many were read.
    std::size_t read_head(file_stamp& stamp, char* head) {
        const std::size_t read_length = read(head, std::min<std::uintmax_t>(stamp.size, head_length));
        stamp.head_hash = std::hash<std::string_view>{}({head, read_length});
        return read_length;
    }

    // A stamp without the hash of the first bytes.
    file_stamp size_and_time() {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) fail();
        return {static_cast<std::uintmax_t>(status.st_size), status.st_mtim.tv_sec, status.st_mtim.tv_nsec, 0};
    }

    // What is left after the head.
    void read_rest(std::string& bytes, std::uintmax_t size) {
        const std::size_t at = bytes.size();
        bytes.resize(size);
        bytes.resize(at + read(bytes.data() + at, bytes.size() - at));
    }

private:
    [[noreturn]] void fail() const {
        throw picture_error("cannot read " + path_.string() + ": " + std::system_category().message(errno));
    }

    std::filesystem::path path_;
    int fd_;
};

std::size_t add_block(std::size_t hash, std::string_view block) {
    return (hash ^ std::hash<std::string_view>{}(block)) * 0x100000001B3ull;
}

// A hash of all the bytes, taken block by block so that a file hashes as it reads.
std::size_t content_hash(std::string_view bytes) {
    std::size_t hash = 0;
    for (std::size_t at = 0; at < bytes.size(); at += block_length) hash = add_block(hash, bytes.substr(at, block_length));
    return hash;
}

std::size_t content_hash(const std::filesystem::path& path) {
    open_file file(path);
    std::string block(block_length, '\0');
    std::size_t hash = 0;
    for (std::size_t n; (n = file.read(block.data(), block.size())) > 0;) hash = add_block(hash, {block.data(), n});
    return hash;
}

}  // namespace

// The stream data of the images, kept out of memory until the document is written: in an
// anonymous spill file, or, for a JPEG file that passes through, in that file itself. Written
// into a PDF file, such a file's bytes go from file to file, and qpdf sees only a marker.
class spill_file : public QPDFObjectHandle::StreamDataProvider {
public:
    ~spill_file() override {
        if (file_) std::fclose(file_);
    }

    // Flushed at once, so that a full disk or a file-size limit fails the picture that meets it.
    void keep(QPDFObjectHandle stream, std::string_view data) {
        if (!file_) make_file();
        if (std::fseek(file_, 0, SEEK_END) != 0) failed(errno);
        const long offset = std::ftell(file_);
        if (offset < 0 || std::fwrite(data.data(), 1, data.size(), file_) != data.size() || std::fflush(file_) != 0)
            failed(errno);
        places_[stream.getObjGen()] = {{}, offset, data.size(), {}};
    }

    void refer(QPDFObjectHandle stream, const std::filesystem::path& file, const file_stamp& stamp) {
        places_[stream.getObjGen()] = {file, 0, stamp.size, stamp};
    }

    void copy_files_into(pdf_file_output* output) { output_ = output; }

    std::vector<QPDFObjGen> file_streams() const {
        std::vector<QPDFObjGen> streams;
        for (const auto& [object, where] : places_)
            if (!where.file.empty()) streams.push_back(object);
        return streams;
    }

    void provideStreamData(QPDFObjGen const& object, Pipeline* pipeline) override {
        const place& where = places_.at(object);
        if (where.file.empty()) copy_spilled(where, pipeline);
        else if (output_) write_marker(where, pipeline);
        else copy_file(where, pipeline);
        pipeline->finish();
    }

private:
    struct place {
        std::filesystem::path file;  // empty: the spill file
        long offset = 0;
        std::size_t length = 0;
        file_stamp stamp;  // of `file` when the picture was placed
    };

    // In the temporary folder the user may choose (TMPDIR), nameless, so that it goes with the
    // process however that ends. Made for the first picture kept: a document whose pictures all
    // go in by their files (each face of a per-face album) never makes one.
    void make_file() {
        folder_ = temporary_folder();
        file_ = anonymous_file(folder_);
        if (!file_) failed(errno);
    }

    // The system's own where the one named is no folder.
    static std::filesystem::path temporary_folder() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        return error ? std::filesystem::path("/tmp") : folder;
    }

    static std::FILE* anonymous_file(const std::filesystem::path& folder) {
        int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
            // A file system without nameless files: a named one, its name taken away at once.
            std::string name = (folder / "zaduv-pictures-XXXXXX").string();
            fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd >= 0) ::unlink(name.c_str());
        }
        if (fd < 0) return nullptr;
        std::FILE* file = ::fdopen(fd, "w+b");
        if (!file) ::close(fd);
        return file;
    }

    [[noreturn]] void failed(int error) const {
        throw picture_error(temporary_write_failure_reason(error, folder_));
    }

    void copy_spilled(const place& where, Pipeline* pipeline) {
        if (std::fseek(file_, where.offset, SEEK_SET) != 0) failed(errno);
        char* const data = block();
        for (std::size_t left = where.length; left > 0;) {
            const std::size_t n = std::fread(data, 1, std::min(left, block_length), file_);
            if (n == 0) failed(std::ferror(file_) ? errno : EIO);
            pipeline->write(reinterpret_cast<const unsigned char*>(data), n);
            left -= n;
        }
    }

    // The image dictionary describes the file as it was placed; other bytes would make a
    // complete-looking PDF with a broken picture, so the write fails instead. Checking the head
    // before any byte goes out catches a replacement that kept the size and the time.
    void copy_file(const place& where, Pipeline* pipeline) {
        open_file file(where.file);
        const auto [stamp, head] = file.stamp_and_head();
        if (stamp != where.stamp) changed(where);
        // In one piece: qpdf's buffer for the stream then takes its size at once instead of
        // doubling (and copying) its way up to it.
        if (picture_capacity_ < where.length) {
            picture_.reset(new char[where.length]);
            picture_capacity_ = where.length;
        }
        std::copy(head.begin(), head.end(), picture_.get());
        const std::size_t rest = where.length - head.size();
        if (file.read(picture_.get() + head.size(), rest) != rest) changed(where);
        pipeline->write(reinterpret_cast<const unsigned char*>(picture_.get()), where.length);
    }

    void write_marker(const place& where, Pipeline* pipeline) {
        const file_stamp& stamp = where.stamp;
        const std::size_t digest = add_block(add_block(stamp.head_hash, std::to_string(stamp.size)),
                                             std::to_string(stamp.modified_s) + "." + std::to_string(stamp.modified_ns));
        const std::string marker = output_->marker_for(
            {where.length, digest, [this, where](const pdf_file_output::sink& out) { copy_checked(where, out); }});
        pipeline->write(reinterpret_cast<const unsigned char*>(marker.data()), marker.size());
    }

    // As copy_file, in blocks that stay in the processor's cache, and a change while the bytes
    // are copied fails the write too.
    void copy_checked(const place& where, const pdf_file_output::sink& out) {
        open_file file(where.file);
        char* const data = block();
        const auto [stamp, head] = file.stamp_and_head_into(data);
        if (stamp != where.stamp) changed(where);
        out({data, head});
        for (std::uintmax_t left = where.length - head; left > 0;) {
            const std::size_t n = file.read(data, std::min<std::uintmax_t>(left, block_length));
            if (n == 0) changed(where);
            out({data, n});
            left -= n;
        }
        file_stamp after = file.size_and_time();
        after.head_hash = where.stamp.head_hash;
        if (after != where.stamp) changed(where);
    }

    // One for each thread that writes documents, kept from one document to the next and left
    // uncleared (every byte is read into before it goes out): a per-face album writes many
    // documents of one picture each.
    static char* block() {
        thread_local const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(block_length);
        return block.get();
    }

    [[noreturn]] static void changed(const place& where) {
        throw picture_error("the picture " + where.file.string() + " changed before the PDF was written");
    }

    std::filesystem::path folder_;
    std::FILE* file_ = nullptr;
    pdf_file_output* output_ = nullptr;
    std::map<QPDFObjGen, place> places_;
    std::unique_ptr<char[]> picture_;
    std::size_t picture_capacity_ = 0;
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

Magick::Image read_frame(std::string_view bytes, int index, bool header_only) {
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

// The pixels of a decoded image at exactly `width` x `height`.
pixel_data pixels_of(Magick::Image& image, int width, int height) {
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

pixel_data decode_pixels(std::string_view bytes, int index, int width, int height) {
    Magick::Image image = read_frame(bytes, index, false);
    return pixels_of(image, width, height);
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

source_facts survey(std::string_view bytes, int index) {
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

// Whether a file's first bytes show a JPEG that passes through, so the rest need not be read.
bool passes_through_unread(std::string_view head, double width_pt, double height_pt, const image_options& options) {
    const auto jpeg = read_jpeg_facts(head);
    return jpeg && limited_pixel_size(jpeg->width, jpeg->height, width_pt, height_pt, options) ==
                       std::pair{jpeg->width, jpeg->height};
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

flate_image flate_image_of(Magick::Image& image) {
    pixel_data pixels = pixels_of(image, static_cast<int>(image.columns()), static_cast<int>(image.rows()));
    return {flate(pixels.samples), pixels.width, pixels.height, pixels.components, std::move(pixels.icc_profile)};
}

std::pair<int, int> limited_pixel_size(int width_px, int height_px, double width_pt, double height_pt,
                                       const image_options& options) {
    return {limited_axis(width_px, width_pt, options), limited_axis(height_px, height_pt, options)};
}

image_store::image_store(QPDF& pdf) : pdf_(pdf), spill_(std::make_shared<spill_file>()) {
    keep_large_buffers_on_the_heap();
}

image_store::~image_store() = default;

void image_store::copy_files_into(pdf_file_output* output) {
    // qpdf keeps the length of a stream's first data as its /Length and fails a later write
    // whose data differs from it: a file's bytes (for a render) and a marker do.
    for (const QPDFObjGen& stream : spill_->file_streams()) pdf_.getObject(stream).getDict().removeKey("/Length");
    spill_->copy_files_into(output);
}

// A picture's bytes as far as they were read: all of them, or the head of a file whose JPEG
// passes through.
struct image_store::source {
    std::string_view bytes;
    std::uintmax_t size = 0;
    std::filesystem::path file;  // empty for bytes from memory
    std::optional<file_stamp> stamp;
    bool whole() const { return bytes.size() == size; }
    // A file's stamp already holds it.
    std::size_t head_hash() const {
        return stamp ? stamp->head_hash : std::hash<std::string_view>{}(bytes.substr(0, head_length));
    }
};

QPDFObjectHandle image_store::image_for(const std::string& bytes, int index, double width_pt, double height_pt,
                                        const image_options& options) {
    return image_of({bytes, bytes.size(), {}, {}}, index, width_pt, height_pt, options);
}

QPDFObjectHandle image_store::image_from_file(const std::filesystem::path& file, double width_pt, double height_pt,
                                              const image_options& options) {
    open_file opened(file);
    auto [stamp, bytes] = opened.stamp_and_head();
    if (bytes.size() < stamp.size && !passes_through_unread(bytes, width_pt, height_pt, options))
        opened.read_rest(bytes, stamp.size);
    return image_of({bytes, stamp.size, file, stamp}, 1, width_pt, height_pt, options);
}

QPDFObjectHandle image_store::image_of(const source& picture, int index, double width_pt, double height_pt,
                                       const image_options& options) {
    const std::string_view bytes = picture.bytes;
    const source_facts source = survey(bytes, index);
    const auto [width, height] = limited_pixel_size(source.width, source.height, width_pt, height_pt, options);
    const bool unscaled = width == source.width && height == source.height;
    const bool passes_through = source.jpeg && unscaled;
    const bool as_jpeg = !unscaled || is_jpeg(bytes);
    const cache_key key{picture.size, picture.head_hash(), index, width, height,
                        passes_through || !as_jpeg ? 0 : options.jpeg_quality, options.gstate_flags & gstate_no_icc};
    if (const auto known = made_before(key, picture)) return *known;

    QPDFObjectHandle image;
    if (passes_through) {
        const auto& jpeg = *source.jpeg;
        // From a file the bytes are copied when the document is written.
        image = new_image(picture.file.empty() ? bytes : std::string_view(), "/DCTDecode", width, height,
                          jpeg.components, jpeg.components == 4 && jpeg.adobe_marker, jpeg.icc_profile, options);
        if (!picture.file.empty()) spill_->refer(image, picture.file, *picture.stamp);
    } else {
        const pixel_data pixels = decode_pixels(bytes, index, width, height);
        const std::string data = as_jpeg ? jpeg_of(pixels, options.jpeg_quality) : flate(pixels.samples);
        // Our own CMYK JPEGs are stored inverted under an Adobe marker.
        image = new_image(data, as_jpeg ? "/DCTDecode" : "/FlateDecode", pixels.width, pixels.height,
                          pixels.components, as_jpeg && pixels.components == 4, pixels.icc_profile, options);
    }
    // Bytes in memory are gone after this call; a file's are hashed only if another picture
    // of its size and head comes along.
    std::optional<std::size_t> hash;
    if (picture.whole()) hash = content_hash(bytes);
    images_.emplace(key, made_image{image, hash, picture.file, picture.stamp});
    return image;
}

QPDFObjectHandle image_store::image_from_flate(const flate_image& image, const image_options& options) {
    const flate_key key{image.data.size(), content_hash(std::string_view(image.data)), image.width, image.height,
                        image.components, content_hash(std::string_view(image.icc_profile))};
    if (const auto known = flate_images_.find(key); known != flate_images_.end()) return known->second;
    QPDFObjectHandle made = new_image(image.data, "/FlateDecode", image.width, image.height, image.components, false,
                                      image.icc_profile, options);
    flate_images_.emplace(key, made);
    return made;
}

std::optional<QPDFObjectHandle> image_store::made_before(const cache_key& key, const source& picture) {
    const auto [first, last] = images_.equal_range(key);
    std::optional<std::size_t> wanted;
    for (auto made = first; made != last; ++made) {
        auto& earlier = made->second;
        if (!picture.file.empty() && earlier.file == picture.file && earlier.stamp == picture.stamp)
            return earlier.image;
        if (!wanted) wanted = picture.whole() ? content_hash(picture.bytes) : content_hash(picture.file);
        try {
            if (!earlier.content_hash) earlier.content_hash = content_hash(earlier.file);
        } catch (const picture_error&) {
            continue;  // gone or unreadable: writing the document fails on it anyway
        }
        if (earlier.content_hash == wanted) return earlier.image;
    }
    return std::nullopt;
}

QPDFObjectHandle image_store::new_image(std::string_view data, const std::string& filter, int width, int height,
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
    // Left to itself qpdf asks for the data twice when it writes: once trying to decode it, once
    // taking it as it is, which the image data always is.
    stream.setFilterOnWrite(false);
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

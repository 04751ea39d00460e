/*
 * Reads what a PDF image dictionary needs from a JPEG's markers without decoding it, and encodes
 * raster rows as JPEG through libjpeg. The reader walks the segments up to the first scan and
 * accepts or refuses the data there. The encoder is a state machine: the first write_rows starts
 * compression, further bands continue it, and finish completes it once the declared height is
 * reached. Its libjpeg object, error trap and output block share one heap-allocated state, because
 * libjpeg keeps pointers into it between calls. An error inside libjpeg jumps back to the try_
 * function that called it, and a recorded failure blocks later rows and finishing.
 */
#include "pdf/image_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr unsigned char marker_soi = 0xD8;
constexpr std::string_view end_of_image{"\xFF\xD9", 2};
constexpr unsigned char marker_sof0 = 0xC0, marker_sof1 = 0xC1, marker_sof2 = 0xC2;
constexpr unsigned char marker_sos = 0xDA;
constexpr unsigned char marker_app2 = 0xE2;
constexpr unsigned char marker_app14 = 0xEE;
// The explicit length keeps the terminating zero, which is part of the tag; without it the view
// would end at the E.
constexpr std::string_view icc_tag{"ICC_PROFILE\0", 12};

// Big-endian, as JPEG stores its lengths and sizes: 01 2C gives 300. The caller makes sure that
// two bytes exist at `at`.
int read_u16(std::string_view bytes, std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool is_frame_header(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Lossless, hierarchical and arithmetic-coded JPEG are outside what DCTDecode reads.
bool is_huffman_dct(unsigned char marker) {
    return marker == marker_sof0 || marker == marker_sof1 || marker == marker_sof2;
}

// TEM, the restart markers and SOI stand alone. Reading a length after one of them would take the
// next marker for a size and lose the segment chain.
bool has_no_length(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= marker_soi);
}

// `segment` starts after the length field: one byte of precision, two of height, two of width, one
// of component count. A shorter one leaves the facts untouched; if they are still zero, the final
// check refuses the image.
void read_frame_header(std::string_view segment, jpeg_facts& facts) {
    if (segment.size() < 6) return;
    facts.bits = static_cast<unsigned char>(segment[0]);
    facts.height = read_u16(segment, 1);
    facts.width = read_u16(segment, 3);
    facts.components = static_cast<unsigned char>(segment[5]);
}

// The map is ordered by sequence number, so chunks that stand out of order in the file still join
// correctly.
std::string join_icc_chunks(const std::map<int, std::string_view>& chunks) {
    std::string profile;
    for (const auto& [sequence, chunk] : chunks) profile.append(chunk);
    return profile;
}

// `manager` has to stay the first member: libjpeg hands back only a pointer to it, and
// leave_by_jump casts that to the whole trap.
struct jpeg_error_trap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Filled by jpeg_mem_dest, which allocates with malloc, so the buffer is released with free and
// not delete.
struct encoded_block {
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

void append_u16(std::string& out, unsigned value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void append_u32(std::string& out, std::uint32_t value) {
    append_u16(out, value >> 16);
    append_u16(out, value & 0xFFFF);
}

// APP1 Exif: a big-endian TIFF header and one IFD with XResolution, YResolution (rationals
// stored after the IFD) and ResolutionUnit 2, inches.
std::string exif_resolution(int ppi) {
    constexpr unsigned type_short = 3, type_rational = 5;
    // Offsets count from the MM, six bytes into the string. The IFD takes 2 bytes of count, 3 × 12
    // of entries and 4 of next-IFD offset, so the two rationals start at 8 + 2 + 36 + 4 = 50 and
    // at 58.
    constexpr std::uint32_t ifd_offset = 8, entries = 3, data_offset = ifd_offset + 2 + entries * 12 + 4;
    std::string out("Exif\0\0MM\0\x2A", 10);
    append_u32(out, ifd_offset);
    append_u16(out, entries);
    const unsigned rational_tags[] = {0x011A, 0x011B};
    for (std::uint32_t i = 0; i < 2; ++i) {
        append_u16(out, rational_tags[i]);
        append_u16(out, type_rational);
        append_u32(out, 1);
        append_u32(out, data_offset + i * 8);
    }
    append_u16(out, 0x0128);
    append_u16(out, type_short);
    append_u32(out, 1);
    // A short sits in the first half of the four-byte value field; the zero after it pads the
    // rest.
    append_u16(out, 2);
    append_u16(out, 0);
    append_u32(out, 0);  // no next IFD
    for (int i = 0; i < 2; ++i) {
        append_u32(out, static_cast<std::uint32_t>(ppi));
        append_u32(out, 1);
    }
    return out;
}

// APP13 Photoshop: one image resource block 0x03ED, ResolutionInfo, in pixels per inch with
// the sizes shown in inches.
std::string photoshop_resolution(int ppi) {
    std::string out("Photoshop 3.0\0" "8BIM", 18);
    append_u16(out, 0x03ED);
    append_u16(out, 0);  // empty name, padded to an even length
    // Size of the data that follows: two axes of 4 + 2 + 2 bytes.
    append_u32(out, 16);
    for (int axis = 0; axis < 2; ++axis) {
        append_u32(out, static_cast<std::uint32_t>(ppi) << 16);  // 16.16 fixed point
        append_u16(out, 1);  // pixels per inch
        append_u16(out, 1);  // inches
    }
    return out;
}

// Anything but 1 and 3 maps to CMYK; start has already refused counts other than 1, 3 and 4.
J_COLOR_SPACE colour_space_of(int components) {
    return components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
}

}  // namespace

struct jpeg_row_encoder::state {
    jpeg_compress_struct info;
    jpeg_error_trap trap;
    // Set once jpeg_create_compress has returned, so the destructor destroys only an object that
    // exists; it also tells write_rows that compression has been started.
    bool created = false;
    bool failed = false;
    std::FILE* file = nullptr;  // null: to `block`
    encoded_block block;
    int width = 0, height = 0, components = 0;
    jpeg_settings settings;
    std::string exif, photoshop;               // written for CMYK with a density only
    std::vector<unsigned char> inverted_row;   // one row, for CMYK
};

namespace {

using encoder_state = jpeg_row_encoder::state;

// Replaces libjpeg's default handler, which would end the process. The message is formatted before
// the jump, while the error's details are at hand, and fail_in_library picks it up afterwards.
[[noreturn]] void leave_by_jump(j_common_ptr info) {
    auto* trap = reinterpret_cast<jpeg_error_trap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

void write_app_marker(j_compress_ptr info, int marker, const std::string& data) {
    if (!data.empty())
        jpeg_write_marker(info, marker, reinterpret_cast<const JOCTET*>(data.data()), static_cast<unsigned>(data.size()));
}

// libjpeg leaves the functions below by longjmp on error, so their frames hold nothing with a
// destructor.
bool try_start(encoder_state* s) {
    jpeg_compress_struct* info = &s->info;
    info->err = jpeg_std_error(&s->trap.manager);
    s->trap.manager.error_exit = leave_by_jump;
    s->trap.message[0] = '\0';
    // The trap is armed before jpeg_create_compress because that call can already fail, for
    // instance on a library version mismatch.
    if (setjmp(s->trap.jump)) return false;
    jpeg_create_compress(info);
    s->created = true;
    if (s->file) jpeg_stdio_dest(info, s->file);
    else jpeg_mem_dest(info, &s->block.data, &s->block.size);
    info->image_width = static_cast<JDIMENSION>(s->width);
    info->image_height = static_cast<JDIMENSION>(s->height);
    info->input_components = s->components;
    info->in_color_space = colour_space_of(s->components);
    // The defaults depend on in_color_space, so it is set first. They also reset quality and the
    // JFIF fields, so those are set afterwards.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, std::clamp(s->settings.quality, 1, 100), TRUE);
    if (s->settings.density_ppi > 0) {
        // libjpeg leaves JFIF out of CMYK; GraphicsMagick writes it there too, and it is the
        // one density its readers and Qt's take.
        info->write_JFIF_header = TRUE;
        info->density_unit = 1;  // dots per inch
        // The JFIF field has 16 bits, so a density of 70000 is stored as 65535.
        info->X_density = info->Y_density = static_cast<UINT16>(std::min(s->settings.density_ppi, 65535));
    }
    jpeg_start_compress(info, TRUE);
    // Extra markers are allowed only between jpeg_start_compress and the first row. Both strings
    // are empty for grey and RGB, and for CMYK without a density, and then nothing is written.
    write_app_marker(info, JPEG_APP0 + 1, s->exif);
    write_app_marker(info, JPEG_APP0 + 13, s->photoshop);
    return true;
}

bool try_write_rows(encoder_state* s, const raster_view* rows) {
    // Each of these functions arms the trap anew, since a jump target is dead once the function
    // that set it has returned.
    if (setjmp(s->trap.jump)) return false;
    const std::size_t row_bytes = static_cast<std::size_t>(s->width) * s->components;
    // A non-empty inverted_row is the sign for CMYK; other models hand their rows to libjpeg
    // straight from the caller's memory.
    unsigned char* inverted = s->inverted_row.empty() ? nullptr : s->inverted_row.data();
    for (int y = 0; y < rows->height; ++y) {
        const unsigned char* source = rows->samples + rows->stride * y;
        JSAMPROW row = const_cast<JSAMPROW>(source);
        if (inverted) {
            // Goes through a separate row so the caller's samples stay as they are: no ink, 0, is
            // stored as 255.
            for (std::size_t i = 0; i < row_bytes; ++i) inverted[i] = 255 - source[i];
            row = inverted;
        }
        // Neither the stdio nor the memory destination suspends, so the one row is always taken
        // and the returned count needs no check.
        jpeg_write_scanlines(&s->info, &row, 1);
    }
    return true;
}

// Flushes the remaining coded data; for memory output, this is also when the block receives its
// final pointer and size.
bool try_finish(encoder_state* s) {
    if (setjmp(s->trap.jump)) return false;
    jpeg_finish_compress(&s->info);
    return true;
}

}  // namespace

bool is_jpeg(std::string_view bytes) {
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == marker_soi;
}

std::optional<jpeg_facts> read_jpeg_facts(std::string_view bytes) {
    if (!is_jpeg(bytes)) return std::nullopt;
    jpeg_facts facts;
    std::map<int, std::string_view> icc_chunks;
    std::size_t at = 2;
    bool scan_reached = false;
    while (at + 1 < bytes.size()) {
        // Segments must follow each other without a gap, so any other byte here means the chain is
        // broken.
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        // Steps back one byte so the second FF can open the marker: in FF FF E0 the next round
        // reads FF E0.
        if (marker == 0xFF) { --at; continue; }  // fill byte
        if (has_no_length(marker)) continue;
        if (marker == marker_sos) {
            scan_reached = true;
            facts.first_scan_at = at - 2;
            break;
        }
        if (at + 2 > bytes.size()) break;
        const int length = read_u16(bytes, at);
        // The length counts its own two bytes, so less than 2 is impossible, and a segment running
        // past the data is refused before substr takes it.
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        const std::string_view segment = bytes.substr(at + 2, length - 2);
        if (is_frame_header(marker)) {
            read_frame_header(segment, facts);
            facts.frame_marker = marker;
        }
        if (marker == marker_app14 && segment.starts_with("Adobe")) facts.adobe_marker = true;
        // After the 12-byte tag come the chunk's sequence number and the chunk count, so profile
        // data starts at byte 14. A chunk with no data is skipped, and a repeated sequence number
        // replaces the earlier chunk.
        if (marker == marker_app2 && segment.size() > icc_tag.size() + 2 && segment.starts_with(icc_tag))
            icc_chunks[static_cast<unsigned char>(segment[icc_tag.size()])] = segment.substr(icc_tag.size() + 2);
        at += length;
    }
    // Data that ends before a scan leaves scan_reached false and is refused here, even when its
    // frame header was read.
    const bool usable = scan_reached && is_huffman_dct(facts.frame_marker) && facts.width > 0 && facts.height > 0 &&
                        facts.bits == 8 && (facts.components == 1 || facts.components == 3 || facts.components == 4);
    if (!usable) return std::nullopt;
    facts.icc_profile = join_icc_chunks(icc_chunks);
    return facts;
}

bool holds_end_of_image(std::string_view bytes) { return bytes.find(end_of_image) != std::string_view::npos; }

jpeg_row_encoder::jpeg_row_encoder(std::FILE* file, int width, int height, int components,
                                   const jpeg_settings& settings)
    : state_(std::make_unique<state>()) {
    state_->file = file;
    state_->width = width;
    state_->height = height;
    state_->components = components;
    state_->settings = settings;
    if (components == 4) {
        // A negative width would become a huge size here; it counts as 0, and start refuses it
        // later with an error.
        state_->inverted_row.resize(static_cast<std::size_t>(std::max(width, 0)) * 4);
        if (settings.density_ppi > 0) {
            state_->exif = exif_resolution(settings.density_ppi);
            state_->photoshop = photoshop_resolution(settings.density_ppi);
        }
    }
}

jpeg_row_encoder::jpeg_row_encoder(int width, int height, int components, const jpeg_settings& settings)
    : jpeg_row_encoder(nullptr, width, height, components, settings) {}

// Runs after a failure as well, when libjpeg's object still holds its memory. The file, if there
// is one, is left open.
jpeg_row_encoder::~jpeg_row_encoder() {
    if (state_->created) jpeg_destroy_compress(&state_->info);
    std::free(state_->block.data);
}

// Every later call fails too: libjpeg's state is not to be used after an error.
bool jpeg_row_encoder::fail(std::string& error, std::string reason) {
    error = std::move(reason);
    state_->failed = true;
    return false;
}

bool jpeg_row_encoder::fail_in_library(std::string& error) {
    return fail(error, std::string("JPEG encoding failed: ") + state_->trap.message);
}

bool jpeg_row_encoder::start(std::string& error) {
    const bool known_model = state_->components == 1 || state_->components == 3 || state_->components == 4;
    if (state_->width <= 0 || state_->height <= 0 || !known_model) return fail(error, "no pixels to encode");
    return try_start(state_.get()) || fail_in_library(error);
}

bool jpeg_row_encoder::write_rows(const raster_view& rows, std::string& error) {
    if (state_->failed) return fail(error, "JPEG encoding failed");
    if (!state_->created && !start(error)) return false;
    // Bands must match the declared width and components and may not pass the declared height:
    // with 64 of 100 rows written, a band of 36 fits and one of 37 fails the encoder. The height
    // is tested for being negative before it joins the unsigned row count.
    const bool fits = rows.samples && rows.width == state_->width && rows.components == state_->components &&
                      rows.height >= 0 && state_->info.next_scanline + rows.height <= state_->info.image_height;
    if (!fits) return fail(error, "no pixels to encode");
    return try_write_rows(state_.get(), &rows) || fail_in_library(error);
}

bool jpeg_row_encoder::finish(std::string& error) {
    // Keeps a reason the caller's string already holds, so a failed write_rows followed by finish
    // still reports the first cause.
    if (state_->failed || !state_->created || state_->info.next_scanline != state_->info.image_height)
        return fail(error, error.empty() ? "JPEG encoding failed: the image is incomplete" : error);
    return try_finish(state_.get()) || fail_in_library(error);
}

// Copies the block, which libjpeg completes in finish. An encoder writing to a file leaves the
// block empty, so the result is empty too.
std::string jpeg_row_encoder::encoded() const {
    return {reinterpret_cast<const char*>(state_->block.data), state_->block.size};
}

// The whole raster goes in as a single band, so its height is also the declared height and finish
// finds the image complete.
std::optional<std::string> encode_jpeg(const raster_view& raster, const jpeg_settings& settings,
                                       std::string& error) {
    jpeg_row_encoder encoder(raster.width, raster.height, raster.components, settings);
    if (!encoder.write_rows(raster, error) || !encoder.finish(error)) return std::nullopt;
    return encoder.encoded();
}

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
constexpr unsigned char marker_sof0 = 0xC0, marker_sof1 = 0xC1, marker_sof2 = 0xC2;
constexpr unsigned char marker_sos = 0xDA;
constexpr unsigned char marker_app2 = 0xE2;
constexpr unsigned char marker_app14 = 0xEE;
constexpr std::string_view icc_tag{"ICC_PROFILE\0", 12};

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

bool has_no_length(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= marker_soi);
}

void read_frame_header(std::string_view segment, jpeg_facts& facts) {
    if (segment.size() < 6) return;
    facts.bits = static_cast<unsigned char>(segment[0]);
    facts.height = read_u16(segment, 1);
    facts.width = read_u16(segment, 3);
    facts.components = static_cast<unsigned char>(segment[5]);
}

std::string join_icc_chunks(const std::map<int, std::string_view>& chunks) {
    std::string profile;
    for (const auto& [sequence, chunk] : chunks) profile.append(chunk);
    return profile;
}

struct jpeg_error_trap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leave_by_jump(j_common_ptr info) {
    auto* trap = reinterpret_cast<jpeg_error_trap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

struct encoded_block {
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

// libjpeg leaves this frame by longjmp on error, so nothing here may have a destructor.
// `inverted_row` has room for one row when the raster is CMYK.
bool compress_raster(const raster_view& raster, const jpeg_settings& settings,
                     unsigned char* inverted_row, encoded_block* out, jpeg_error_trap* trap) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&trap->manager);
    trap->manager.error_exit = leave_by_jump;
    trap->message[0] = '\0';
    if (setjmp(trap->jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->data, &out->size);
    info.image_width = static_cast<JDIMENSION>(raster.width);
    info.image_height = static_cast<JDIMENSION>(raster.height);
    info.input_components = raster.components;
    info.in_color_space = raster.components == 1 ? JCS_GRAYSCALE : raster.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(settings.quality, 1, 100), TRUE);
    if (settings.density_ppi > 0) {
        info.density_unit = 1;  // dots per inch
        info.X_density = info.Y_density = static_cast<UINT16>(std::min(settings.density_ppi, 65535));
    }
    jpeg_start_compress(&info, TRUE);
    const std::size_t row_bytes = static_cast<std::size_t>(raster.width) * raster.components;
    while (info.next_scanline < info.image_height) {
        const unsigned char* source = raster.samples + raster.stride * info.next_scanline;
        JSAMPROW row = const_cast<JSAMPROW>(source);
        if (inverted_row) {
            for (std::size_t i = 0; i < row_bytes; ++i) inverted_row[i] = 255 - source[i];
            row = inverted_row;
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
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
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        if (marker == 0xFF) { --at; continue; }  // fill byte
        if (has_no_length(marker)) continue;
        if (marker == marker_sos) {
            scan_reached = true;
            break;
        }
        if (at + 2 > bytes.size()) break;
        const int length = read_u16(bytes, at);
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        const std::string_view segment = bytes.substr(at + 2, length - 2);
        if (is_frame_header(marker)) {
            read_frame_header(segment, facts);
            facts.frame_marker = marker;
        }
        if (marker == marker_app14 && segment.starts_with("Adobe")) facts.adobe_marker = true;
        if (marker == marker_app2 && segment.size() > icc_tag.size() + 2 && segment.starts_with(icc_tag))
            icc_chunks[static_cast<unsigned char>(segment[icc_tag.size()])] = segment.substr(icc_tag.size() + 2);
        at += length;
    }
    const bool usable = scan_reached && is_huffman_dct(facts.frame_marker) && facts.width > 0 && facts.height > 0 &&
                        facts.bits == 8 && (facts.components == 1 || facts.components == 3 || facts.components == 4);
    if (!usable) return std::nullopt;
    facts.icc_profile = join_icc_chunks(icc_chunks);
    return facts;
}

std::optional<std::string> encode_jpeg(const raster_view& raster, const jpeg_settings& settings,
                                       std::string& error) {
    const bool known_model = raster.components == 1 || raster.components == 3 || raster.components == 4;
    if (!raster.samples || raster.width <= 0 || raster.height <= 0 || !known_model) {
        error = "no pixels to encode";
        return std::nullopt;
    }
    std::vector<unsigned char> inverted_row;
    if (raster.components == 4) inverted_row.resize(static_cast<std::size_t>(raster.width) * 4);
    jpeg_error_trap trap;
    encoded_block block;
    const bool done = compress_raster(raster, settings, inverted_row.empty() ? nullptr : inverted_row.data(),
                                      &block, &trap);
    std::optional<std::string> encoded;
    if (done) encoded.emplace(reinterpret_cast<const char*>(block.data), block.size);
    else error = std::string("JPEG encoding failed: ") + trap.message;
    std::free(block.data);
    return encoded;
}

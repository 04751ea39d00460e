#pragma once
// JPEG in both directions without decoding: the facts a PDF image dictionary needs, read from the
// markers, and libjpeg encoding of 8-bit samples.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct jpeg_facts {
    int width = 0;
    int height = 0;
    int components = 0;         // 1 grey, 3 RGB (or YCbCr), 4 CMYK (or YCCK)
    int bits = 0;
    unsigned char frame_marker = 0;  // SOF0..SOF15: the coding process
    bool adobe_marker = false;  // APP14 "Adobe": CMYK samples are stored inverted
    std::string icc_profile;    // APP2 ICC_PROFILE chunks joined in sequence order; empty when none
};

bool is_jpeg(std::string_view bytes);

// Reads the markers up to the first scan; nullopt when the data is not a JPEG that PDF's
// DCTDecode reads (8-bit Huffman-coded baseline, extended or progressive) or ends before its
// first scan, so the start of a file tells whether the whole may pass through.
std::optional<jpeg_facts> read_jpeg_facts(std::string_view bytes);

// Rows of 8-bit samples, `components` per pixel (1 grey, 3 RGB, 4 CMYK with 0 = no ink).
struct raster_view {
    const unsigned char* samples = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    int components = 0;
};

struct jpeg_settings {
    int quality = 90;
    int density_ppi = 0;  // 0 leaves the JFIF density unset (1:1 aspect)
};

// Encodes the raster. CMYK is stored inverted under an Adobe marker, the way every reader of
// CMYK JPEG expects it. Returns nullopt and fills `error` on failure.
std::optional<std::string> encode_jpeg(const raster_view& raster, const jpeg_settings& settings,
                                       std::string& error);

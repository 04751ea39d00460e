#pragma once
// JPEG in both directions without decoding: the facts a PDF image dictionary needs, read from the
// markers, and libjpeg encoding of 8-bit samples.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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
    std::size_t first_scan_at = 0;  // offset of the first SOS marker: the coded data follows it
};

bool is_jpeg(std::string_view bytes);

// Reads the markers up to the first scan; nullopt when the data is not a JPEG that PDF's
// DCTDecode reads (8-bit Huffman-coded baseline, extended or progressive) or ends before its
// first scan, so the start of a file tells whether the whole may pass through.
std::optional<jpeg_facts> read_jpeg_facts(std::string_view bytes);

// Whether `bytes`, taken from after the first scan began, hold the end-of-image marker. Coded
// data cannot hold it, so a file cut short by an interrupted copy has none; some cameras append
// data after it, so the bytes are a tail of the file, not its last two.
bool holds_end_of_image(std::string_view bytes);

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

// Encodes rows as they arrive, band after band, so a page too big to hold whole is never held
// whole; the compressed bytes go to a file or to memory. A stored density is written in every
// colour model: JFIF (which GraphicsMagick and Qt read) and, for CMYK, also the EXIF and
// Photoshop resolution that prepress programs read there. CMYK is stored inverted under an
// Adobe marker, the way every reader of CMYK JPEG expects it.
class jpeg_row_encoder {
public:
    // `components`: 1 grey, 3 RGB, 4 CMYK with 0 = no ink. `file` stays open; the caller closes it.
    jpeg_row_encoder(std::FILE* file, int width, int height, int components, const jpeg_settings& settings);
    // The bytes are kept in memory; take them with `encoded` after `finish`.
    jpeg_row_encoder(int width, int height, int components, const jpeg_settings& settings);
    ~jpeg_row_encoder();
    jpeg_row_encoder(const jpeg_row_encoder&) = delete;
    jpeg_row_encoder& operator=(const jpeg_row_encoder&) = delete;

    // The next rows of the image, top to bottom; false with `error` filled on failure, after
    // which every call fails.
    bool write_rows(const raster_view& rows, std::string& error);
    bool finish(std::string& error);
    std::string encoded() const;

    struct state;

private:
    bool start(std::string& error);
    bool fail(std::string& error, std::string reason);
    bool fail_in_library(std::string& error);
    std::unique_ptr<state> state_;
};

// Encodes the whole raster into memory. Returns nullopt and fills `error` on failure.
std::optional<std::string> encode_jpeg(const raster_view& raster, const jpeg_settings& settings,
                                       std::string& error);

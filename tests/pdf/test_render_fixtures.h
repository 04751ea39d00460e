#pragma once
// Small PDFs and images built in code for the rendering, image and font tests.
#include <Magick++.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

struct page_spec {
    std::array<double, 4> media{0, 0, 595.276, 841.89};   // A4
    std::optional<std::array<double, 4>> crop;
    int rotate = 0;
    std::string content = "q Q";                           // page content stream
};

inline QPDFObjectHandle box(const std::array<double, 4>& r) {
    return QPDFObjectHandle::newArray({QPDFObjectHandle::newReal(r[0], 3), QPDFObjectHandle::newReal(r[1], 3),
                                       QPDFObjectHandle::newReal(r[2], 3), QPDFObjectHandle::newReal(r[3], 3)});
}

inline std::string make_pdf(const std::vector<page_spec>& pages) {
    QPDF pdf;
    pdf.emptyPDF();
    for (const auto& spec : pages) {
        auto page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", box(spec.media));
        if (spec.crop) page.replaceKey("/CropBox", box(*spec.crop));
        if (spec.rotate) page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(spec.rotate));
        page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, spec.content));
        pdf.addPage(pdf.makeIndirectObject(page), false);
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Output of a shell command (the independent tools: gm, qpdf, pdffonts, pdftotext, pdftoppm).
inline std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return out;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) out.append(chunk, n);
    return out;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A fresh folder per test, removed afterwards.
struct scratch_folder {
    std::filesystem::path path;
    scratch_folder() {
        char pattern[] = "/tmp/zaduv-media-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~scratch_folder() { std::filesystem::remove_all(path); }
};

inline void start_magick() {
    static const bool started = [] {
        Magick::InitializeMagick(nullptr);
        return true;
    }();
    (void)started;
}

// An image of solid colour in `magick` format ("JPEG", "PNG", "TIFF").
inline std::string encoded_image(Magick::Image image, const std::string& magick) {
    start_magick();
    image.magick(magick);
    Magick::Blob blob;
    image.write(&blob);
    return {static_cast<const char*>(blob.data()), blob.length()};
}

}  // namespace fixture

#pragma once
// Small PDFs and images built in code for the rendering, image and font tests.
#include <Magick++.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pdf/magick_start.h"
#include "pdf/pdf_test_support.h"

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

using pdf_test::read_file;

// Output of a shell command whose exit status does not matter.
inline std::string run(const std::string& command) {
    int exit_code = 0;
    return pdf_test::run(command, exit_code);
}

using pdf_test::quoted;

// A fresh folder per test, removed afterwards.
struct scratch_folder {
    std::filesystem::path path;
    scratch_folder() {
        char pattern[] = "/tmp/zaduv-media-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~scratch_folder() { std::filesystem::remove_all(path); }
};

// An image of solid colour in `magick` format ("JPEG", "PNG", "TIFF").
inline std::string encoded_image(Magick::Image image, const std::string& magick) {
    ensure_magick();
    image.magick(magick);
    Magick::Blob blob;
    image.write(&blob);
    return {static_cast<const char*>(blob.data()), blob.length()};
}

}  // namespace fixture

// Rendering a 20-page vector A4 PDF at 300 dpi page by page, as the PDF-to-JPEG job does, against
// pdftoppm and mutool on the same file. Prints the times and their ratios.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "pdf/pdf_engine.h"

namespace {

constexpr int page_count = 20;
constexpr int resolution = 300;

// Filled and stroked shapes and curves in several colours: a busy vector page.
std::string vector_page_content(std::mt19937& random) {
    std::uniform_real_distribution<double> x(0, 595), y(0, 842), size(5, 120), tint(0, 1);
    std::string content;
    char op[256];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(op, sizeof op, "%.3f %.3f %.3f %.3f k %.2f %.2f %.2f %.2f re f\n", tint(random), tint(random),
                      tint(random), 0.0, x(random), y(random), size(random), size(random));
        content += op;
        std::snprintf(op, sizeof op, "%.2f w %.3f %.3f %.3f RG %.2f %.2f m %.2f %.2f %.2f %.2f %.2f %.2f c S\n",
                      size(random) / 60, tint(random), tint(random), tint(random), x(random), y(random), x(random),
                      y(random), x(random), y(random), x(random), y(random));
        content += op;
    }
    return content;
}

void write_vector_pdf(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.emptyPDF();
    std::mt19937 random(7);
    for (int p = 0; p < page_count; ++p) {
        auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595.276 841.89] /Resources << >> >>");
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, vector_page_content(random)));
        pdf.addPage(pdf.makeIndirectObject(page), false);
    }
    QPDFWriter writer(pdf, file.c_str());
    writer.write();
}

template <class F>
double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double run_tool(const std::string& command) {
    return seconds([&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

}  // namespace

int main() {
    char pattern[] = "/tmp/bench-pdf-render-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const auto pdf = folder / "vector.pdf";
    write_vector_pdf(pdf);

    int failures = 0;
    const double ours = seconds([&] {
        pdf_engine e;
        e.create_new_pdf();
        e.open_import_file(pdf, 0, "");
        for (int n = 1; n <= page_count; ++n) {
            e.import_pdf_page(n, 1.0, 1.0);
            const auto jpeg = folder / ("ours_" + std::to_string(n) + ".jpg");
            if (!e.render_page_to_image(1, jpeg, resolution, 0, 0, 0, 2, 0, 1)) ++failures;
            e.delete_page(1);
        }
        e.close_file();
        e.free_pdf();
    });
    const std::string in = " '" + pdf.string() + "' ";
    const double poppler = run_tool("pdftoppm -r 300 -jpeg" + in + "'" + (folder / "poppler").string() + "'");
    const double mupdf = run_tool("mutool draw -q -r 300 -o '" + (folder / "mutool_%d.pnm").string() + "'" + in + " 2>/dev/null");

    std::printf("%d vector A4 pages at %d dpi to JPEG (RGB), page by page\n", page_count, resolution);
    std::printf("  render_page_to_image   %7.2f s  (%d failures)\n", ours, failures);
    std::printf("  pdftoppm -jpeg         %7.2f s  ratio ours/pdftoppm %.2f (target <= 1)\n", poppler, ours / poppler);
    std::printf("  mutool draw (PNM)      %7.2f s  ratio ours/mutool   %.2f\n", mupdf, ours / mupdf);
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}

// PDF to JPEG against pdftoppm on the same 20-page vector A4 file at 300 dpi, RGB and CMYK.
// Prints each time and the ratio pdftoppm / ours: 1.00 or more means at least as fast.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>

#include "common/pdf_test_support.h"
#include "pdf/pdf_engine.h"
#include "pdftools/pdf_jpeg_job.h"

namespace {

constexpr int page_count = 20;
constexpr int resolution_dpi = 300;
using pdf_test::a4_height_pt;
using pdf_test::a4_width_pt;

// A page of artwork: small filled and stroked curved shapes in RGB and CMYK spread over the
// page, as a brochure page of vector drawings has.
std::string artwork(std::mt19937& random) {
    std::uniform_real_distribution<double> x(0, a4_width_pt), y(0, a4_height_pt), unit(0, 1), near(-30, 30);
    std::ostringstream out;
    out << std::fixed;
    out.precision(3);
    for (int shape = 0; shape < 800; ++shape) {
        if (shape % 2 == 0)
            out << unit(random) << ' ' << unit(random) << ' ' << unit(random) << " rg\n";
        else
            out << unit(random) << ' ' << unit(random) << ' ' << unit(random) << ' ' << unit(random) * 0.3 << " k\n";
        const double cx = x(random), cy = y(random);
        out << cx << ' ' << cy << " m ";
        for (int curve = 0; curve < 3; ++curve) {
            for (int point = 0; point < 3; ++point) out << cx + near(random) << ' ' << cy + near(random) << ' ';
            out << "c ";
        }
        out << (shape % 3 == 0 ? "h S\n" : "h f\n");
    }
    return out.str();
}

void write_brochure(const QString& file) {
    std::mt19937 random(20);
    std::vector<pdf_test::fixture_page> pages;
    for (int page = 0; page < page_count; ++page)
        pages.push_back(pdf_test::sized_page(a4_width_pt, a4_height_pt, artwork(random)));
    pdf_test::write_fixture(file.toStdString(), pages);
}

template <class F>
double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double our_seconds(pdf_engine& engine, const QFileInfo& pdf, const QString& cspace, const QString& folder) {
    pdf_jpeg_settings settings;
    settings.resolution_dpi = resolution_dpi;
    settings.cspace = cspace;
    settings.fc = destination::select_folder;
    settings.chosen_folder = QFileInfo(folder);
    QDir().mkpath(folder);
    pdf_jpeg_job job(engine, settings, {pdf});
    int written = 0;
    const double time = seconds([&] { written = job.run().files.at(0).written.size(); });
    if (written != page_count) std::fprintf(stderr, "only %d of %d pages written\n", written, page_count);
    return time;
}

double pdftoppm_seconds(const QFileInfo& pdf, const char* format, const QString& folder) {
    QDir().mkpath(folder);
    const QStringList arguments = {"-r", QString::number(resolution_dpi), format, pdf.absoluteFilePath(),
                                   folder + "/page"};
    return seconds([&] {
        if (QProcess::execute("pdftoppm", arguments) != 0) std::fprintf(stderr, "pdftoppm failed\n");
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    const QFileInfo pdf(dir.filePath("brochure.pdf"));
    write_brochure(pdf.absoluteFilePath());
    pdf_engine engine;

    const struct {
        const char* cspace;
        const char* pdftoppm_format;
    } runs[] = {{"RGB", "-jpeg"}, {"CMYK", "-jpegcmyk"}};
    std::printf("%d vector A4 pages at %d dpi\n", page_count, resolution_dpi);
    for (const auto& run : runs) {
        const double ours = our_seconds(engine, pdf, run.cspace, dir.filePath(QString("ours_") + run.cspace));
        const double theirs = pdftoppm_seconds(pdf, run.pdftoppm_format, dir.filePath(QString("pdftoppm_") + run.cspace));
        std::printf("%-5s pdf_jpeg_job %.2f s   pdftoppm %s %.2f s   ratio pdftoppm/ours %.2f\n", run.cspace, ours,
                    run.pdftoppm_format, theirs, theirs / ours);
    }
    return 0;
}

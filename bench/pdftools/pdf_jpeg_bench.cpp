// PDF to JPEG through the job class against mutool draw -T 8 and pdftoppm, every side run as a
// whole child process so that wall time, CPU time and peak memory are measured the same way
// (wait4's rusage). After a warm-up the sides alternate; each ratio is the median of the paired
// ratios, with their spread. Then the peak memory of the two largest pages the job accepts.
//
// Run by hand: build/bench/pdftools/pdf_jpeg_bench [runs]
#include <Magick++.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "pdf/machine_capacity.h"
#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"
#include "pdf/render_page.h"
#include "pdftools/pdf_jpeg_job.h"

namespace {

constexpr int page_count = 24;
constexpr int resolution_dpi = 300;
constexpr int jpeg_quality = 90;  // the job's fixed quality, given to pdftoppm too
constexpr int photo_count = 4;

// A photograph-like picture: a plasma fractal, as a camera JPEG of 1600 x 1200.
std::string photo_jpeg(int seed) {
    ensure_magick();
    Magick::Image image(Magick::Geometry(1600, 1200), Magick::Color("white"));
    image.read("plasma:fractal");
    image.addNoise(Magick::GaussianNoise);
    image.rotate(seed * 90.0);
    image.resize(Magick::Geometry("1600x1200!"));
    image.quality(85);
    image.magick("JPEG");
    Magick::Blob blob;
    image.write(&blob);
    return {static_cast<const char*>(blob.data()), blob.length()};
}

QPDFObjectHandle photo_xobject(QPDF& pdf, const std::string& jpeg) {
    auto image = QPDFObjectHandle::newStream(&pdf, jpeg);
    image.replaceDict(QPDFObjectHandle::parse(
        "<< /Type /XObject /Subtype /Image /Width 1600 /Height 1200 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /DCTDecode >>"));
    return image;
}

// Text in two fonts, 250 filled and stroked curves, and two photographs.
std::string heavy_page_content(std::mt19937& random, int page) {
    std::uniform_real_distribution<double> x(20, 575), y(20, 820), unit(0, 1), near(-40, 40);
    std::ostringstream out;
    out << std::fixed;
    out.precision(2);
    out << "q 250 0 0 188 30 620 cm /P" << page % photo_count << " Do Q\n";
    out << "q 250 0 0 188 315 420 cm /P" << (page + 1) % photo_count << " Do Q\n";
    for (int curve = 0; curve < 250; ++curve) {
        out << unit(random) << ' ' << unit(random) << ' ' << unit(random) << (curve % 2 ? " rg\n" : " RG 1.5 w\n");
        const double cx = x(random), cy = y(random);
        out << cx << ' ' << cy << " m ";
        for (int segment = 0; segment < 3; ++segment)
            out << cx + near(random) << ' ' << cy + near(random) << ' ' << cx + near(random) << ' '
                << cy + near(random) << ' ' << cx + near(random) << ' ' << cy + near(random) << " c ";
        out << (curve % 2 ? "h f\n" : "S\n");
    }
    out << "0 g BT /F1 10 Tf 12 TL 40 400 Td\n";
    for (int line = 0; line < 30; ++line)
        out << "(Line " << line << " of a brochure page set in Helvetica, with enough words to fill the measure.) '\n";
    out << "/F2 14 Tf (Times headline on page " << page + 1 << ") ' ET\n";
    return out.str();
}

void write_heavy_pdf(const std::string& file) {
    QPDF pdf;
    pdf.emptyPDF();
    auto photos = QPDFObjectHandle::newDictionary();
    for (int n = 0; n < photo_count; ++n) photos.replaceKey("/P" + std::to_string(n), photo_xobject(pdf, photo_jpeg(n)));
    const auto fonts = QPDFObjectHandle::parse(
        "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
        "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >>");
    std::mt19937 random(12);
    for (int n = 0; n < page_count; ++n) {
        auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595.28 841.89] >>");
        auto resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", photos);
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, heavy_page_content(random, n)));
        pdf.addPage(pdf.makeIndirectObject(page), false);
    }
    QPDFWriter writer(pdf, file.c_str());
    writer.write();
}

void write_one_page(const std::string& file, double width_pt, double height_pt) {
    QPDF pdf;
    pdf.emptyPDF();
    std::ostringstream box;
    box << "<< /Type /Page /MediaBox [0 0 " << width_pt << ' ' << height_pt << "] /Resources << >> >>";
    auto page = QPDFObjectHandle::parse(box.str());
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "0.2 0.4 0.6 rg 36 36 200 200 re f 0 0 1 RG 4 w "
                                                                   "36 36 m 500 700 l S"));
    pdf.addPage(pdf.makeIndirectObject(page), false);
    QPDFWriter writer(pdf, file.c_str());
    writer.write();
}

// The child's side of "ours": the job as the window runs it, into an empty folder.
int run_job(const QString& pdf, const QString& folder, int dpi, const QString& cspace) {
    pdf_jpeg_settings settings;
    settings.resolution_dpi = dpi;
    settings.cspace = cspace;
    settings.fc = destination::select_folder;
    settings.chosen_folder = QFileInfo(folder);
    pdf_engine engine;
    pdf_jpeg_job job(engine, settings, {QFileInfo(pdf)});
    const pdf_jpeg_result result = job.run();
    return result.files.size() == 1 && result.files[0].failed_pages.isEmpty() ? 0 : 1;
}

struct measured {
    double wall_s = 0;
    double cpu_s = 0;
    long peak_kb = 0;
    bool ok = false;
};

// Runs a command line through the shell as a child and measures that child alone.
measured run_child(const std::string& command) {
    measured m;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    m.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpu_s = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.peak_kb = usage.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

std::string quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

int files_in(const QString& folder, const QString& pattern) {
    return static_cast<int>(QDir(folder).entryList({pattern}, QDir::Files).size());
}

// A fresh, empty output folder for each run.
QString fresh(const QTemporaryDir& dir, const QString& name) {
    const QString folder = dir.filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

struct side {
    const char* name;
    const char* threads;
    std::function<std::string(const QString& folder)> command;
    QString output_pattern;
};

void compare(const QTemporaryDir& dir, const side& ours, const side& peer, int runs, double goal) {
    std::vector<double> ratios, our_wall, our_cpu, peer_wall, peer_cpu;
    long our_peak = 0, peer_peak = 0;
    bool outputs_ok = true;
    auto once = [&](const side& s, std::vector<double>& wall, std::vector<double>& cpu, long& peak) {
        const QString folder = fresh(dir, s.name);
        const measured m = run_child(s.command(folder));
        outputs_ok = outputs_ok && m.ok && files_in(folder, s.output_pattern) == page_count;
        wall.push_back(m.wall_s);
        cpu.push_back(m.cpu_s);
        peak = std::max(peak, m.peak_kb);
        return m.wall_s;
    };
    std::vector<double> ignored;
    long ignored_peak = 0;
    once(ours, ignored, ignored, ignored_peak);  // warm-up: page cache, fonts
    once(peer, ignored, ignored, ignored_peak);
    for (int run = 0; run < runs; ++run) {
        const double a = once(ours, our_wall, our_cpu, our_peak);
        const double b = once(peer, peer_wall, peer_cpu, peer_peak);
        ratios.push_back(a / b);
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  ours (%s threads)  wall %6.2f s  cpu %6.2f s  peak %5ld MB\n", ours.threads, median(our_wall),
                median(our_cpu), our_peak / 1024);
    std::printf("  %-28s wall %6.2f s  cpu %6.2f s  peak %5ld MB  (%s threads)\n", peer.name, median(peer_wall),
                median(peer_cpu), peer_peak / 1024, peer.threads);
    std::printf("  ratio ours/peer: median %.2f (spread %.2f-%.2f over %d pairs), goal <= %.2f%s\n", median(ratios),
                *low, *high, runs, goal, outputs_ok ? "" : "   OUTPUTS MISSING");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 6 && std::string(argv[1]) == "--job") return run_job(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string self = quoted(QCoreApplication::applicationFilePath());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("heavy.pdf");
    write_heavy_pdf(pdf.toStdString());

    const std::string dpi = std::to_string(resolution_dpi);
    const std::string cores = std::to_string(usable_cores());
    const side ours{"ours", cores.c_str(),
                    [&](const QString& folder) { return self + " --job " + quoted(pdf) + " " + quoted(folder) + " " + dpi + " RGB"; },
                    "*.jpg"};
    const side mutool{"mutool draw -T 8 (PNM)", "8", [&](const QString& folder) {
                          return "mutool draw -q -T 8 -B 256 -r " + dpi + " -o " + quoted(folder + "/page%d.pnm") + " " +
                                 quoted(pdf) + " 2>/dev/null";
                      },
                      "*.pnm"};
    const side pdftoppm{"pdftoppm -jpeg quality=90", "1", [&](const QString& folder) {
                            return "pdftoppm -r " + dpi + " -jpeg -jpegopt quality=" + std::to_string(jpeg_quality) + " " +
                                   quoted(pdf) + " " + quoted(folder + "/page");
                        },
                        "*.jpg"};
    std::printf("%d heavy A4 pages (text, 250 curves, 2 photos each) to RGB at %d dpi, %d runs after a warm-up\n",
                page_count, resolution_dpi, runs);
    std::printf("against mutool draw -T 8\n");
    compare(dir, ours, mutool, runs, 0.8);
    std::printf("against pdftoppm\n");
    compare(dir, ours, pdftoppm, runs, 0.25);

    // The largest pages the job accepts, drawn in bands: peak memory of the whole process.
    const struct {
        const char* name;
        double width_pt, height_pt;
        int dpi;
    } big[] = {{"Letter at 2400 dpi (20400 x 26400 px)", 612, 792, 2400},
               {"A0 at 600 dpi (19866 x 28087 px)", 2383.94, 3370.39, 600}};
    for (const auto& page : big) {
        const QString file = dir.filePath("big.pdf");
        write_one_page(file.toStdString(), page.width_pt, page.height_pt);
        const QString folder = fresh(dir, "big");
        const measured m = run_child(self + " --job " + quoted(file) + " " + quoted(folder) + " " +
                                     std::to_string(page.dpi) + " RGB");
        std::printf("%-40s wall %6.2f s  cpu %6.2f s  peak %5ld MB  %s\n", page.name, m.wall_s, m.cpu_s,
                    m.peak_kb / 1024, m.ok && files_in(folder, "*.jpg") == 1 ? "written" : "FAILED");
    }
    return 0;
}

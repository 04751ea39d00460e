// The album writer on 24 Mpx camera JPEGs, one picture per album page:
//  (a) pictures at the album's resolution, which go into the PDF as they are, against copying
//      the same JPEG bytes into one file;
//  (b) pictures above it, brought down to 300 ppi, against the same resampling done one picture
//      at a time by `gm convert` followed by the pass-through write of (a).
// Each run is a child process, so its peak resident memory is its own; it is printed for every
// page count given (10 and 40 by default) and must not grow with the count. The short runs of
// (a) are each the fastest of three.
//
//   album_writer_bench [pages ...]
#include <Magick++.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"
#include "zaduv/album_job_fixture.h"
#include "zaduv/album_writer.h"

extern char** environ;

namespace {

constexpr int width_px = 6000;
constexpr int height_px = 4000;

struct measured {
    double seconds = 0;
    long peak_kib = 0;
    int status = -1;
};

// Runs argv as a child process and waits for it.
measured run_child(const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    measured m;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return m;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    m.seconds = clock.nsecsElapsed() / 1e9;
    m.peak_kib = usage.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// The fastest of `runs` runs, and the largest peak: on a shared machine the fastest run is the
// one least disturbed by others.
measured best_of(int runs, const QStringList& arguments) {
    measured best = run_child(arguments);
    for (int k = 1; k < runs; ++k) {
        const measured m = run_child(arguments);
        if (m.seconds < best.seconds) best.seconds = m.seconds;
        best.peak_kib = std::max(best.peak_kib, m.peak_kib);
        best.status = std::max(best.status, m.status);
    }
    return best;
}

// One camera-like picture, then copies that differ by a comment segment, so no two are the same
// file (identical pictures would be stored once).
QStringList make_pictures(const QString& folder, int count) {
    ensure_magick();
    Magick::Image img(Magick::Geometry(width_px, height_px), Magick::Color("white"));
    img.read("plasma:fractal");  // detail like a photo's, so the encoder has work to do
    img.resize(Magick::Geometry(width_px, height_px));
    img.magick("JPEG");
    img.quality(90);
    Magick::Blob blob;
    img.write(&blob);
    const QByteArray jpeg(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
    QStringList files;
    for (int k = 0; k < count; ++k) {
        const QByteArray text = "picture " + QByteArray::number(k);
        QByteArray comment("\xFF\xFE", 2);
        comment.append(char((text.size() + 2) >> 8)).append(char((text.size() + 2) & 0xFF)).append(text);
        files << QDir(folder).filePath(QString("picture_%1.jpg").arg(k + 1, 3, 10, QChar('0')));
        QFile f(files.back());
        f.open(QIODevice::WriteOnly);
        f.write(jpeg.left(2) + comment + jpeg.mid(2));
    }
    return files;
}

QStringList pictures_in(const QString& folder, int count) {
    QStringList files;
    for (int k = 0; k < count; ++k)
        files << QDir(folder).filePath(QString("picture_%1.jpg").arg(k + 1, 3, 10, QChar('0')));
    return files;
}

// The job in this process: pictures listed at `ppi` (300: the album's resolution).
int run_job(const QString& folder, int count, int ppi) {
    const double w_mm = width_px * 25.4 / ppi;
    const double h_mm = height_px * 25.4 / ppi;
    album_job_settings settings = picture_album(pictures_in(folder, count), w_mm, h_mm, ppi, 1, folder);
    settings.output_folder = QDir(folder).filePath("out");
    QDir().mkpath(settings.output_folder);
    pdf_engine engine;
    const album_writer_result r = album_writer(settings, engine, {}).run();
    if (r.status != "END") std::fprintf(stderr, "job failed: %s\n", qPrintable(r.message));
    return r.status == "END" ? 0 : 1;
}

// Copies the pictures' bytes into one file: the least a pass-through writer must do.
int copy_bytes(const QString& folder, int count) {
    QFile out(QDir(folder).filePath("copied.bin"));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    for (const QString& file : pictures_in(folder, count)) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return 1;
        out.write(in.readAll());
    }
    return out.flush() ? 0 : 1;
}

void print(const char* what, int pages, const measured& m) {
    std::printf("%-44s %3d pages  %7.2f s  peak %7.1f MiB%s\n", what, pages, m.seconds, m.peak_kib / 1024.0,
                m.status == 0 ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--job") return run_job(args.value(2), args.value(3).toInt(), args.value(4).toInt());
    if (args.value(1) == "--copy") return copy_bytes(args.value(2), args.value(3).toInt());
    if (args.value(1) == "--make") return make_pictures(args.value(2), args.value(3).toInt()).size() > 0 ? 0 : 1;

    std::vector<int> counts;
    for (int k = 1; k < args.size(); ++k) counts.push_back(args[k].toInt());
    if (counts.empty()) counts = {10, 40};
    const int most = *std::max_element(counts.begin(), counts.end());

    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString self = app.applicationFilePath();
    std::printf("making %d pictures of %dx%d\n", most, width_px, height_px);
    // In a child, so that this process stays small: a child started from it begins with its size.
    run_child({self, "--make", folder, QString::number(most)});
    for (int pages : counts) {
        const QString n = QString::number(pages);
        run_child({self, "--copy", folder, n});  // warms the page cache alike for both sides
        const measured copied = best_of(3, {self, "--copy", folder, n});
        const measured pass = best_of(3, {self, "--job", folder, n, "300"});
        print("(a) copy of the JPEG bytes", pages, copied);
        print("(a) album, pictures at 300 ppi (pass-through)", pages, pass);

        QTemporaryDir converted;
        measured gm;
        for (const QString& file : pictures_in(folder, pages)) {
            const measured one = run_child({"gm", "convert", file, "-resize", "3000x2000!", "-quality", "90",
                                            QDir(converted.path()).filePath(QFileInfo(file).fileName())});
            gm.seconds += one.seconds;
            gm.peak_kib = std::max(gm.peak_kib, one.peak_kib);
            gm.status = std::max(gm.status, one.status);
        }
        const measured resampled = run_child({self, "--job", folder, n, "600"});
        print("(b) gm convert one at a time", pages, gm);
        print("(b) album, pictures at 600 ppi to 300", pages, resampled);
        std::printf("ratio (a) album / copy: %.2f (at most 2)\n", pass.seconds / copied.seconds);
        std::printf("ratio (b) album / (gm convert + pass-through): %.2f (at most 0.5)\n\n",
                    resampled.seconds / (gm.seconds + pass.seconds));
    }
    return 0;
}

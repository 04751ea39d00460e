// Re-encoding camera JPEGs of 24 Mpx to 200 ppi at quality 90: the job's own code against
// `gm convert` doing the same operations on each file in turn. Prints wall time and peak
// memory of both and their ratios. Each side runs in child processes so that its peak
// resident memory is its own.
//
//   jpeg_jpeg_bench [count=40] [source_ppi=300]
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

#include "common/jpeg_fixtures.h"
#include "jpegtools/jpeg_geometry.h"
#include "jpegtools/jpeg_jpeg_job.h"
#include "pdf/magick_start.h"

extern char** environ;

namespace {

constexpr int max_res = 200;
constexpr int quality = 90;
const QSize camera_pixels(6000, 4000);
// Cameras held upright, turned and upside down.
constexpr int orientations[] = {1, 6, 8, 3};

struct run_cost {
    double seconds = 0;
    long peak_kb = 0;
    bool ok = true;
};

// Runs a program to its end; its peak resident memory comes back with its exit status.
run_cost run_child(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    run_cost cost;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {0, 0, false};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cost.seconds = clock.elapsed() / 1000.0;
    cost.peak_kb = usage.ru_maxrss;
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

// A noisy gradient: decodes and encodes no faster than a photograph.
QByteArray camera_jpeg(int source_ppi) {
    ensure_magick();
    Magick::Image image;
    image.size(Magick::Geometry(camera_pixels.width(), camera_pixels.height()));
    image.read("gradient:#2a4a7a-#e8c890");
    image.addNoise(Magick::GaussianNoise);
    image.magick("JPEG");
    image.quality(92);
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(source_ppi, source_ppi));
    Magick::Blob blob;
    image.write(&blob);
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
}

int make_inputs(const QString& folder, int count, int source_ppi) {
    const QByteArray base = camera_jpeg(source_ppi);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QString("IMG_%1.jpg").arg(i + 1, 4, 10, QChar('0')));
        write_file(path, with_orientation(base, orientations[i % 4]));
    }
    return 0;
}

QList<QFileInfo> inputs_in(const QString& folder) {
    return QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name);
}

// The child that runs the job's own code over every input of the folder.
int run_job(const QString& folder, const QString& nf, int source_ppi) {
    jpeg_jpeg_settings settings;
    settings.m_max_res = max_res;
    settings.m_max_quality = quality;
    settings.nf = nf;
    const QList<QFileInfo> files = inputs_in(folder);
    for (int i = 0; i < files.size(); ++i) {
        settings.m_res << source_ppi;
        settings.m_parts << 1;
        settings.m_rot << 0;
    }
    jpeg_jpeg_job job(settings, files);
    const jpeg_jpeg_result result = job.run([](int) {});
    return result.written == files.size() ? 0 : 1;
}

run_cost run_gm_convert(const QList<QFileInfo>& files, const QString& nf, int source_ppi) {
    run_cost total;
    for (int i = 0; i < files.size(); ++i) {
        const bool turned = orientations[i % 4] >= 5;
        const QSize upright = turned ? camera_pixels.transposed() : camera_pixels;
        const QSize target = resampled_size(upright, max_res, source_ppi);
        const std::string density = std::to_string(max_res) + "x" + std::to_string(max_res);
        const run_cost one = run_child(
            {"gm", "convert", files[i].absoluteFilePath().toStdString(), "-auto-orient",
             "-quality", std::to_string(quality),
             "-scale", std::to_string(target.width()) + "x" + std::to_string(target.height()) + "!",
             "-units", "PixelsPerInch", "-density", density,
             "+profile", "EXIF", "+profile", "IPTC", "+profile", "XMP",
             QDir(nf).filePath(files[i].fileName()).toStdString()});
        total.seconds += one.seconds;
        total.peak_kb = std::max(total.peak_kb, one.peak_kb);
        total.ok = total.ok && one.ok;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The children: the parent stays small, since a child's peak memory counts from the
    // parent's when it is spawned.
    if (args.size() == 5 && args[1] == "--job") return run_job(args[2], args[3], args[4].toInt());
    if (args.size() == 5 && args[1] == "--make") return make_inputs(args[2], args[3].toInt(), args[4].toInt());

    const int count = args.size() > 1 ? args[1].toInt() : 40;
    const int source_ppi = args.size() > 2 ? args[2].toInt() : 300;
    if (count < 1 || source_ppi < 1) {
        std::fprintf(stderr, "usage: jpeg_jpeg_bench [count=40] [source_ppi=300]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString inputs = dir.filePath("inputs");
    const QString ours_out = dir.filePath("New_Jpegs");
    const QString gm_out = dir.filePath("gm_out");
    for (const QString& folder : {inputs, ours_out, gm_out}) QDir().mkpath(folder);
    std::printf("making %d camera JPEGs of %dx%d at %d ppi ...\n", count, camera_pixels.width(),
                camera_pixels.height(), source_ppi);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    run_child({self, "--make", inputs.toStdString(), std::to_string(count), std::to_string(source_ppi)});
    const QList<QFileInfo> files = inputs_in(inputs);

    const run_cost ours = run_child({self, "--job", inputs.toStdString(), ours_out.toStdString(),
                                     std::to_string(source_ppi)});
    const run_cost gm = run_gm_convert(files, gm_out, source_ppi);
    if (!ours.ok || !gm.ok) {
        std::fprintf(stderr, "a run failed (ours %d, gm convert %d)\n", ours.ok, gm.ok);
        return 1;
    }
    std::printf("to %d ppi, quality %d, %d files\n", max_res, quality, count);
    std::printf("  job:        %8.2f s  peak %8ld KiB\n", ours.seconds, ours.peak_kb);
    std::printf("  gm convert: %8.2f s  peak %8ld KiB (largest single run)\n", gm.seconds, gm.peak_kb);
    std::printf("  ratio job / gm convert: time %.2f, peak memory %.2f\n", ours.seconds / gm.seconds,
                double(ours.peak_kb) / gm.peak_kb);
    return 0;
}

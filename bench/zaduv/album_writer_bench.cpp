// The album writer on 24 Mpx camera JPEGs, one picture per album page:
//  (a) pictures at the album's resolution, which go into the PDF as they are, against copying
//      the same JPEG bytes into one file;
//  (b) pictures above it, brought down to 300 ppi, against the same resampling done one picture
//      at a time by `gm convert` followed by the pass-through write of (a).
//  (c) camera photos as a print shop gets them: 12 to 24 Mpx, a third held turned (EXIF
//      orientation 6 or 8), a few PNG and 16-bit TIFF files, brought down by odd ratios to the
//      album's 200 ppi, two to a face, one CMYK photo, with cut and registration marks,
//      descriptions and a default page with codes; against the same pictures turned and resampled by
//      `gm convert`, eight at a time, and their bytes copied into one file. The job's phases
//      (preparing pictures, writing sheets, finishing the file) are timed inside it.
//  (d) the job of (a) at 300 ppi, once more with one picture held turned (EXIF orientation 6) as
//      the sheet picture of every face: it is turned once for the job, not once per face.
//  (e) a per-face album, one picture to a face, into a shop's folder already holding 500 faces of
//      other albums, written there by earlier per-face jobs and known to the folder's record,
//      against the same album combined into one PDF in that folder. The job's phases (until the
//      first face is begun, drawing the faces, from the last face written to the end: for per-face
//      output the last step, where the faces take their places and the record is merged) are timed
//      inside it.
// Each run is a child process, so its peak resident memory is its own; it is printed for every
// page count given (10 and 40 by default) and must not grow with the count. The short runs of
// (a) are each the fastest of three.
//
//   album_writer_bench [pages ...]          (a), (b) and (c)
//   album_writer_bench --camera [pages]     (c) alone, 40 pictures by default
//   album_writer_bench --sheet [pages]      (d) alone, 40 pictures by default
//   album_writer_bench --face-folder [faces [held]]  (e) alone, 60 faces into a folder of 500
#include <unistd.h>

#include <Magick++.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <map>
#include <vector>

#include "bench_stats.h"
#include "pdf/magick_start.h"
#include "common/jpeg_fixtures.h"
#include "pdf/pdf_engine.h"
#include "zaduv/writer/album_job_fixture.h"
#include "zaduv/writer/album_writer.h"
#include "zaduv/writer/per_face_album.h"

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
QStringList make_pictures(const QString& folder, int count, int width = width_px, int height = height_px) {
    ensure_magick();
    Magick::Image img(Magick::Geometry(width, height), Magick::Color("white"));
    img.read("plasma:fractal");  // detail like a photo's, so the encoder has work to do
    img.resize(Magick::Geometry(width, height));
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

QStringList pictures_in(const QString& folder, int count, int first = 0) {
    QStringList files;
    for (int k = first; k < first + count; ++k)
        files << QDir(folder).filePath(QString("picture_%1.jpg").arg(k + 1, 3, 10, QChar('0')));
    return files;
}

// The job in this process: pictures listed at `ppi` (300: the album's resolution); with a sheet
// picture named for every face when one is given.
int run_job(const QString& folder, int count, int ppi, const QString& sheet_picture = {}) {
    const double w_mm = width_px * 25.4 / ppi;
    const double h_mm = height_px * 25.4 / ppi;
    album_job_settings settings = picture_album(pictures_in(folder, count), w_mm, h_mm, ppi, 1, folder);
    if (!sheet_picture.isEmpty()) {
        settings.snapshot.m_v5.fill(QFileInfo(sheet_picture).fileName());
        settings.snapshot.m_v8 = QStringList(settings.snapshot.m_v5.size(), sheet_picture);
    }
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

// (c) Camera photos. Three sizes of 3:2 pictures, each brought down by an odd ratio to the
// album's 200 ppi at 300 x 200 mm (2362 x 1575 px).
constexpr double camera_album_w_mm = 300, camera_album_h_mm = 200;
constexpr int camera_max_res = 200;
constexpr int camera_target_w = 2362, camera_target_h = 1575;
const int camera_sizes[][2] = {{4500, 3000}, {5400, 3600}, {6000, 4000}};

enum class camera_kind { jpeg, turned_6, turned_8, png, tiff16, cmyk };

// Every twelfth picture a PNG and another a 16-bit TIFF; a third of the JPEGs held turned; the
// fourth a CMYK JPEG.
camera_kind camera_kind_of(int k) {
    if (k == 3) return camera_kind::cmyk;
    if (k % 12 == 5) return camera_kind::png;
    if (k % 12 == 11) return camera_kind::tiff16;
    if (k % 3 == 1) return k % 2 ? camera_kind::turned_6 : camera_kind::turned_8;
    return camera_kind::jpeg;
}

QString camera_file(const QString& folder, int k) {
    const camera_kind kind = camera_kind_of(k);
    const char* extension = kind == camera_kind::png ? "png" : kind == camera_kind::tiff16 ? "tif" : "jpg";
    return QDir(folder).filePath(QString("camera_%1.%2").arg(k + 1, 3, 10, QChar('0')).arg(extension));
}

const int* camera_size_of(int k) { return camera_sizes[k % 3]; }

// A photo-like picture: plasma clouds with grain, so that the coders have work to do.
Magick::Image photo_like(int width, int height) {
    Magick::Image img(Magick::Geometry(width / 4, height / 4), Magick::Color("white"));
    img.read("plasma:fractal");
    img.resize(Magick::Geometry(width, height));
    img.addNoise(Magick::GaussianNoise);
    return img;
}

QByteArray encoded(Magick::Image img, const char* format, int depth = 8) {
    img.magick(format);
    img.depth(depth);
    img.quality(90);
    Magick::Blob blob;
    img.write(&blob);
    return {static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length())};
}

// An APP1 segment holding only the EXIF orientation tag, as a camera held turned writes it.
QByteArray exif_orientation_segment(int orientation) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);                       // little-endian header, IFD at 8
    tiff += QByteArray("\x01\0", 2);                                  // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);              // Orientation, SHORT, count 1
    tiff += char(orientation) + QByteArray("\0\0\0", 3);
    tiff += QByteArray("\0\0\0\0", 4);                                // no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    return segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
}

QByteArray with_segment_after_soi(const QByteArray& jpeg, const QByteArray& segment) {
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray comment_segment(int k) {
    const QByteArray text = "camera " + QByteArray::number(k);
    QByteArray comment("\xFF\xFE", 2);
    return comment.append(char((text.size() + 2) >> 8)).append(char((text.size() + 2) & 0xFF)).append(text);
}

int make_camera_pictures(const QString& folder, int count) {
    ensure_magick();
    std::map<std::pair<int, bool>, QByteArray> jpegs;  // by size and whether stored turned
    for (int k = 0; k < count; ++k) {
        const int* size = camera_size_of(k);
        const camera_kind kind = camera_kind_of(k);
        QByteArray bytes;
        if (kind == camera_kind::png || kind == camera_kind::tiff16) {
            Magick::Image img = photo_like(size[0], size[1]);
            img.pixelColor(k, 0, Magick::Color("red"));  // no two files alike
            bytes = kind == camera_kind::png ? encoded(img, "PNG") : encoded(img, "TIFF", 16);
        } else if (kind == camera_kind::cmyk) {
            Magick::Image img = photo_like(size[0], size[1]);
            img.colorSpace(Magick::CMYKColorspace);
            bytes = encoded(img, "JPEG");
        } else {
            const bool turned = kind != camera_kind::jpeg;
            QByteArray& base = jpegs[{k % 3, turned}];
            // A camera held turned stores the picture across: portrait pixels of a landscape view.
            if (base.isEmpty()) base = encoded(turned ? photo_like(size[1], size[0]) : photo_like(size[0], size[1]), "JPEG");
            bytes = with_segment_after_soi(base, comment_segment(k));
            if (turned) bytes = with_segment_after_soi(bytes, exif_orientation_segment(kind == camera_kind::turned_6 ? 6 : 8));
        }
        QFile f(camera_file(folder, k));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    }
    return 0;
}

// A job's three phases, told apart by two moments its callbacks note on a clock started with it.
struct job_phases {
    job_phases(const char* first, const char* middle, const char* last) : names{first, middle, last} {}
    const char* names[3];
    QElapsedTimer clock;
    double first_s = -1, last_s = -1;
    double now() const { return clock.nsecsElapsed() / 1e9; }
};

// The job in this process, the time of each phase printed; 1 where it failed, which it says.
int run_in_phases(const album_job_settings& settings, album_writer_callbacks callbacks, job_phases& phases) {
    phases.clock.start();
    pdf_engine engine;
    const album_writer_result r = album_writer(settings, engine, std::move(callbacks)).run();
    const double end_s = phases.now();
    if (r.status != "END") {
        std::fprintf(stderr, "job failed: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("    phases: %s %.3f s, %s %.3f s, %s %.3f s\n", phases.names[0], phases.first_s, phases.names[1],
                phases.last_s - phases.first_s, phases.names[2], end_s - phases.last_s);
    std::fflush(stdout);
    return 0;
}

// The album of (c), two pictures to a face, in this process, with the time of each phase.
int run_camera_job(const QString& folder, int count) {
    QStringList files;
    for (int k = 0; k < count; ++k) files << camera_file(folder, k);
    album_job_settings settings =
        picture_album(files, camera_album_w_mm, camera_album_h_mm, 300, 2, folder);
    album_job_snapshot& s = settings.snapshot;
    s.m_max_res = camera_max_res;
    for (int k = 0; k < count; ++k) s.m_res[k] = qRound(camera_size_of(k)[0] * 25.4 / camera_album_w_mm);
    add_every_decoration(settings);
    settings.output_folder = QDir(folder).filePath("out");
    QDir().mkpath(settings.output_folder);
    QDir(settings.output_folder).removeRecursively();
    QDir().mkpath(settings.output_folder);

    job_phases phases("until the first picture is drawn", "drawing the sheets (pictures prepared alongside)",
                      "finishing the file");
    album_writer_callbacks callbacks;
    // A cell is told when the writer comes to it: the second cell's, once the first is drawn.
    callbacks.progress = [&](int cells_done) {
        if (cells_done == 2) phases.first_s = phases.now();
    };
    callbacks.file_written = [&](int) {
        if (phases.last_s < 0) phases.last_s = phases.now();
    };
    return run_in_phases(settings, std::move(callbacks), phases);
}

// The peer of (c): every picture turned upright and resampled by `gm convert`, eight at a time
// (the cores of the machine the goal was set on), then their bytes copied into one file.
measured gm_convert_parallel(const QString& folder, int count) {
    const QString converted = QDir(folder).filePath("gm_out");
    QDir(converted).removeRecursively();
    QDir().mkpath(converted);
    QElapsedTimer clock;
    clock.start();
    measured all;
    all.status = 0;
    std::vector<pid_t> running;
    std::vector<std::vector<QByteArray>> arguments(static_cast<std::size_t>(count));
    const auto wait_one = [&] {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(-1, &status, 0, &usage);
        running.erase(std::remove(running.begin(), running.end(), done), running.end());
        all.peak_kib = std::max(all.peak_kib, usage.ru_maxrss);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) all.status = 1;
    };
    const QString size = QString("%1x%2!").arg(camera_target_w).arg(camera_target_h);
    for (int k = 0; k < count; ++k) {
        if (running.size() == 8) wait_one();
        const QString out = QDir(converted).filePath(QString("camera_%1.jpg").arg(k + 1, 3, 10, QChar('0')));
        auto& args = arguments[static_cast<std::size_t>(k)];
        for (const QString& a : QStringList{"gm", "convert", camera_file(folder, k), "-auto-orient", "-resize", size,
                                            "-quality", "90", out})
            args.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& b : args) argv.push_back(b.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            all.status = 1;
            continue;
        }
        running.push_back(pid);
    }
    while (!running.empty()) wait_one();
    QFile copy(QDir(folder).filePath("gm_copied.bin"));
    if (!copy.open(QIODevice::WriteOnly)) all.status = 1;
    for (const QFileInfo& file : QDir(converted).entryInfoList(QDir::Files, QDir::Name)) {
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly) || copy.write(in.readAll()) != file.size()) all.status = 1;
    }
    copy.close();
    all.seconds = clock.nsecsElapsed() / 1e9;
    return all;
}

void compare_camera_photos(const QString& self, int count) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    std::printf("(c) making %d camera photos (12-24 Mpx; turned, PNG and 16-bit TIFF among them)\n", count);
    std::fflush(stdout);
    run_child({self, "--make-camera", folder, QString::number(count)});
    const QString n = QString::number(count);
    gm_convert_parallel(folder, count);  // warm-up: files in the page cache
    std::vector<double> ratios;
    measured ours, peer;
    for (int pair = 0; pair < 3; ++pair) {
        const bool ours_first = pair % 2 == 0;
        if (!ours_first) peer = gm_convert_parallel(folder, count);
        ours = run_child({self, "--camera-job", folder, n});
        if (ours_first) peer = gm_convert_parallel(folder, count);
        ratios.push_back(ours.seconds / peer.seconds);
        print("(c) album of camera photos, 200 ppi", count, ours);
        print("(c) gm convert 8 at a time + copy", count, peer);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio (c) album / (parallel gm convert + copy): median %.2f (spread %.2f-%.2f), goal <= 1.0: %s\n\n",
                ratios[1], ratios.front(), ratios.back(), ratios[1] <= 1.0 ? "met" : "NOT met");
}


// (e) Pictures of 1500 x 1000 pixels, as an album's pages come to the shop already sized; the album
// is laid out at their 300 ppi, so that they pass through and the folder's work is what is weighed.
constexpr int face_picture_w = 1500, face_picture_h = 1000;
constexpr int faces_per_earlier_album = 50;

// The pictures `first` to `first + count - 1` written face by face into `out`, or combined into one
// PDF there; with the time of each phase.
int run_face_folder_job(const QString& folder, const QString& out, int first, int count, bool combined) {
    album_job_settings settings = per_face_album(pictures_in(folder, count, first), face_picture_w * 25.4 / 300,
                                                 face_picture_h * 25.4 / 300, 300, out);
    settings.snapshot.m_combine_jpegs = combined;
    job_phases phases("until the first face is begun", "drawing", "from the last face written to the end");
    album_writer_callbacks callbacks;
    callbacks.question = [](const QString& question) {
        std::fprintf(stderr, "asked: %s\n", qPrintable(question));
        return true;
    };
    callbacks.progress = [&](int cells_done) {
        if (cells_done == 1 && phases.first_s < 0) phases.first_s = phases.now();
    };
    callbacks.file_written = [&](int percent) {
        if (percent == 100) phases.last_s = phases.now();
    };
    return run_in_phases(settings, std::move(callbacks), phases);
}

// A fresh copy of the shop's folder for each job, so that every job finds the same folder; on the
// disk, as a shop's folder is, not still on its way there: a job's own syncs would otherwise wait
// behind the copy's hundreds of megabytes.
QString copy_of(const QString& folder, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(entry.filePath(), QDir(to).filePath(entry.fileName()));
    ::sync();
    return to;
}

void compare_face_folder(const QString& self, int faces, int held) {
    QTemporaryDir dir;
    const QString folder = dir.path(), shop = QDir(folder).filePath("shop");
    std::printf("(e) making %d pictures of %dx%d, then the folder's %d faces by earlier per-face jobs of %d faces:\n",
                held + faces, face_picture_w, face_picture_h, held, faces_per_earlier_album);
    std::fflush(stdout);
    run_child({self, "--make", folder, QString::number(held + faces), QString::number(face_picture_w),
               QString::number(face_picture_h)});
    QDir().mkpath(shop);
    for (int first = 0; first < held; first += faces_per_earlier_album)
        run_child({self, "--face-folder-job", folder, shop, QString::number(first),
                   QString::number(std::min(faces_per_earlier_album, held - first)), "per-face"});
    std::printf("    the folder holds %lld faces\n", qlonglong(QDir(shop).entryList({"*.pdf"}, QDir::Files).size()));
    const QString album_first = QString::number(held), n = QString::number(faces);
    const auto job = [&](const char* output) {
        const QString out = copy_of(shop, QDir(folder).filePath("out"));
        const measured m = run_child({self, "--face-folder-job", folder, out, album_first, n, output});
        print(std::strcmp(output, "combined") == 0 ? "(e) the same album combined into one PDF"
                                                   : "(e) per-face album into the folder of faces",
              faces, m);
        std::fflush(stdout);  // after the phases the job printed
        return m;
    };
    std::printf("(e) then each job, the first a warm-up, its phases above its time:\n");
    std::fflush(stdout);  // before the jobs print
    job("combined");  // warm-up: pictures and the folder in the page cache
    std::vector<double> ratios;
    for (int pair = 0; pair < 5; ++pair) {
        const bool per_face_first = pair % 2 == 0;
        measured combined;
        if (!per_face_first) combined = job("combined");
        const measured per_face = job("per-face");
        if (per_face_first) combined = job("combined");
        ratios.push_back(per_face.seconds / combined.seconds);
    }
    const double middle = median(ratios);
    std::printf("ratio (e) per-face / combined: median %.2f (spread %.2f-%.2f), goal <= 1.2: %s\n", middle,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                middle <= 1.2 ? "met" : "NOT met");
}

}  // namespace

// (d): the job of (a) against the same job under one turned sheet picture on every face.
void compare_sheet_picture(const QString& self, int pages) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    run_child({self, "--make", folder, QString::number(pages)});
    QFile first(pictures_in(folder, 1).front());
    first.open(QIODevice::ReadOnly);
    const QString turned = QDir(folder).filePath("turned sheet.jpg");
    QFile sheet(turned);
    sheet.open(QIODevice::WriteOnly);
    sheet.write(with_orientation(first.readAll(), 6));
    sheet.close();
    const QString n = QString::number(pages);
    const measured plain = best_of(3, {self, "--job", folder, n, "300"});
    const measured with_sheet = best_of(3, {self, "--job", folder, n, "300", turned});
    print("(d) album, pictures at 300 ppi", pages, plain);
    print("(d) the same under a turned sheet picture", pages, with_sheet);
    // One turn of the picture for the whole job: the extra time must not grow with the faces.
    std::printf("(d) extra for the sheet picture: %.2f s, %.3f s per face\n", with_sheet.seconds - plain.seconds,
                (with_sheet.seconds - plain.seconds) / pages);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--job")
        return run_job(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5));
    if (args.value(1) == "--sheet") {
        compare_sheet_picture(app.applicationFilePath(), args.size() > 2 ? args.value(2).toInt() : 40);
        return 0;
    }
    if (args.value(1) == "--copy") return copy_bytes(args.value(2), args.value(3).toInt());
    if (args.value(1) == "--make")
        return make_pictures(args.value(2), args.value(3).toInt(), args.value(4, QString::number(width_px)).toInt(),
                             args.value(5, QString::number(height_px)).toInt())
                       .size() > 0
                   ? 0
                   : 1;
    if (args.value(1) == "--face-folder-job")
        return run_face_folder_job(args.value(2), args.value(3), args.value(4).toInt(), args.value(5).toInt(),
                                   args.value(6) == "combined");
    if (args.value(1) == "--face-folder") {
        compare_face_folder(app.applicationFilePath(), args.size() > 2 ? args.value(2).toInt() : 60,
                            args.size() > 3 ? args.value(3).toInt() : 500);
        return 0;
    }
    if (args.value(1) == "--make-camera") return make_camera_pictures(args.value(2), args.value(3).toInt());
    if (args.value(1) == "--camera-job") return run_camera_job(args.value(2), args.value(3).toInt());
    if (args.value(1) == "--camera") {
        compare_camera_photos(app.applicationFilePath(), args.size() > 2 ? args.value(2).toInt() : 40);
        return 0;
    }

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
    compare_camera_photos(self, most);
    compare_sheet_picture(self, most);
    return 0;
}

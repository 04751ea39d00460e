// Re-encoding camera JPEGs of 24 Mpx to 200 ppi at quality 90: the job's own code against
// the same `gm convert` commands run one after another (`xargs -P 1`) and 8 at a time
// (`xargs -P 8`). Each side is a whole process tree that reads the same input files and
// writes its own folder, checked afterwards by the same reader. After a warm-up of each
// side, the sides take turns, in an order that flips every round; the figures are the
// median of the paired ratios of the rounds, with their spread. Peak memory is the largest
// sum of the resident memory of a side's processes, sampled alike for every side.
//
//   jpeg_jpeg_bench [count=40] [source_ppi=300] [rounds=3]
#include <Magick++.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_stats.h"
#include "common/jpeg_fixtures.h"
#include "jpegtools/jpeg_geometry.h"
#include "jpegtools/jpeg_jpeg_job.h"
#include "pdf/machine_capacity.h"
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
    double cpu_seconds = 0;   // user and system time of the process and all it waited for
    long peak_kb = 0;         // largest sampled sum of the resident memory of the process tree
    bool ok = true;
};

long resident_kb(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

pid_t parent_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the name may hold spaces, the last ')' ends it.
    const std::size_t after_name = line.rfind(')');
    if (after_name == std::string::npos || after_name + 4 >= line.size()) return 0;
    pid_t ppid = 0;
    const char* first = line.data() + after_name + 4;
    std::from_chars(first, line.data() + line.size(), ppid);
    return ppid;
}

// Resident memory of root and every process under it, now.
long tree_resident_kb(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> processes;   // pid, parent
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number) processes.emplace_back(pid, parent_of(pid));
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : processes)
            if (parent == tree[i]) tree.push_back(pid);
    long kb = 0;
    for (pid_t pid : tree) kb += resident_kb(pid);
    return kb;
}

double seconds_of(timeval t) {
    return t.tv_sec + t.tv_usec / 1e6;
}

// Runs a program to its end, stdin from a file when one is named, sampling its process tree's
// memory while it runs.
run_cost run_child(const std::vector<std::string>& args, const std::string& stdin_file = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdin_file.empty()) posix_spawn_file_actions_addopen(&actions, 0, stdin_file.c_str(), O_RDONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {0, 0, 0, false};
    run_cost cost;
    std::atomic<bool> running{true};
    std::thread sampler([&] {
        while (running) {
            cost.peak_kb = std::max(cost.peak_kb, tree_resident_kb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cost.seconds = clock.elapsed() / 1000.0;
    running = false;
    sampler.join();
    cost.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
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

// The child that says how many files the job would work on at once.
int tell_workers(const QString& folder, int source_ppi) {
    jpeg_jpeg_settings settings;
    settings.m_max_res = max_res;
    const QList<QFileInfo> files = inputs_in(folder);
    for (int i = 0; i < files.size(); ++i) settings.m_res << source_ppi;
    const int workers = jpeg_jpeg_job(settings, files).workers();
    std::printf("  job: one process, %d files at a time on %d usable cores, GraphicsMagick's OpenMP "
                "threads limited to %d per file\n",
                workers, usable_cores(), std::max(1, usable_cores() / workers));
    return 0;
}

QSize upright_target(int i, int source_ppi) {
    const bool turned = orientations[i % 4] >= 5;
    return resampled_size(turned ? camera_pixels.transposed() : camera_pixels, max_res, source_ppi);
}

// One line of `gm convert` arguments a file, for xargs: the job's operations on the same file.
QString gm_convert_lines(const QList<QFileInfo>& files, const QString& nf, int source_ppi) {
    QString lines;
    for (int i = 0; i < files.size(); ++i) {
        const QSize target = upright_target(i, source_ppi);
        const QString density = QString("%1x%1").arg(max_res);
        lines += QStringList{files[i].absoluteFilePath(), "-auto-orient", "-quality", QString::number(quality),
                             "-scale", QString("%1x%2!").arg(target.width()).arg(target.height()),
                             "-units", "PixelsPerInch", "-density", density,
                             "+profile", "EXIF", "+profile", "IPTC", "+profile", "XMP",
                             QDir(nf).filePath(files[i].fileName())}.join(' ') + "\n";
    }
    return lines;
}

// Every output of a side, read back by GraphicsMagick's command: the upright size at 200 ppi
// and quality 90, no camera orientation left.
bool outputs_right(const QList<QFileInfo>& files, const QString& nf, int source_ppi) {
    for (int i = 0; i < files.size(); ++i) {
        const QSize target = upright_target(i, source_ppi);
        const QString expected = QString("%1 %2 %3 %4 %4 PixelsPerInch")
                                     .arg(target.width()).arg(target.height()).arg(quality).arg(max_res);
        const QString found = gm_identify(QDir(nf).filePath(files[i].fileName()), "%w %h %Q %x %y %U %[EXIF:Orientation]");
        if (found != expected) {   // an orientation left behind follows the unit
            std::fprintf(stderr, "%s: %s, expected %s\n", qPrintable(files[i].fileName()), qPrintable(found),
                         qPrintable(expected));
            return false;
        }
    }
    return true;
}

void empty_folder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

struct side {
    const char* name;
    std::vector<std::string> command;
    std::string stdin_file;
    QString out;
    std::vector<run_cost> rounds;
};

run_cost run_side(side& s, const QList<QFileInfo>& files, int source_ppi) {
    empty_folder(s.out);
    run_cost cost = run_child(s.command, s.stdin_file);
    cost.ok = cost.ok && outputs_right(files, s.out, source_ppi);
    return cost;
}

void print_side(const side& s) {
    std::vector<double> wall, cpu, peak;
    for (const run_cost& c : s.rounds) {
        wall.push_back(c.seconds);
        cpu.push_back(c.cpu_seconds);
        peak.push_back(c.peak_kb / 1024.0);
    }
    std::printf("  %-24s wall %7.2f s  cpu %7.2f s  peak %7.0f MiB   (medians)\n", s.name, median(wall), median(cpu),
                median(peak));
}

double wall_seconds(const run_cost& c) { return c.seconds; }
double cpu_seconds(const run_cost& c) { return c.cpu_seconds; }
double peak_kb(const run_cost& c) { return static_cast<double>(c.peak_kb); }

// Median of ours / theirs over the rounds, with the smallest and largest.
void print_ratio(const char* what, const side& ours, const side& peer, double (*measure)(const run_cost&)) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < ours.rounds.size(); ++r)
        ratios.push_back(measure(ours.rounds[r]) / measure(peer.rounds[r]));
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  ratio job / %-24s %-5s %.2f  (spread %.2f to %.2f)\n", peer.name, what, median(ratios), *low, *high);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The children: the parent stays small, and GraphicsMagick runs in them alone.
    if (args.size() == 5 && args[1] == "--job") return run_job(args[2], args[3], args[4].toInt());
    if (args.size() == 4 && args[1] == "--workers") return tell_workers(args[2], args[3].toInt());
    if (args.size() == 5 && args[1] == "--make") return make_inputs(args[2], args[3].toInt(), args[4].toInt());

    const int count = args.size() > 1 ? args[1].toInt() : 40;
    const int source_ppi = args.size() > 2 ? args[2].toInt() : 300;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;
    if (count < 1 || source_ppi < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: jpeg_jpeg_bench [count=40] [source_ppi=300] [rounds=3]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString inputs = dir.filePath("inputs");
    QDir().mkpath(inputs);
    std::printf("making %d camera JPEGs of %dx%d at %d ppi ...\n", count, camera_pixels.width(),
                camera_pixels.height(), source_ppi);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    run_child({self, "--make", inputs.toStdString(), std::to_string(count), std::to_string(source_ppi)});
    const QList<QFileInfo> files = inputs_in(inputs);

    side ours{"job", {self, "--job", inputs.toStdString(), dir.filePath("New_Jpegs").toStdString(),
                      std::to_string(source_ppi)}, {}, dir.filePath("New_Jpegs"), {}};
    side serial{"gm convert, 1 at a time", {}, dir.filePath("gm_lines_1").toStdString(), dir.filePath("gm_1"), {}};
    side parallel{"gm convert, 8 at a time", {}, dir.filePath("gm_lines_8").toStdString(), dir.filePath("gm_8"), {}};
    for (side* gm : {&serial, &parallel}) {
        const int at_once = gm == &serial ? 1 : 8;
        gm->command = {"xargs", "-P", std::to_string(at_once), "-L", "1", "gm", "convert"};
        write_file(QString::fromStdString(gm->stdin_file), gm_convert_lines(files, gm->out, source_ppi).toUtf8());
    }
    std::printf("to %d ppi, quality %d, %d files, %d rounds after a warm-up\n", max_res, quality, count, rounds);
    std::fflush(stdout);   // before the child's line
    run_child({self, "--workers", inputs.toStdString(), std::to_string(source_ppi)});
    std::printf("  gm convert: one process a file, xargs -P 1 and -P 8; GraphicsMagick's OpenMP threads as it "
                "sets them (none of these operations uses them)\n");

    std::vector<side*> order{&ours, &serial, &parallel};
    for (side* s : order) {
        if (!run_side(*s, files, source_ppi).ok) {
            std::fprintf(stderr, "warm-up of %s failed\n", s->name);
            return 1;
        }
    }
    for (int r = 0; r < rounds; ++r) {
        for (side* s : order) {
            const run_cost cost = run_side(*s, files, source_ppi);
            if (!cost.ok) {
                std::fprintf(stderr, "round %d of %s failed\n", r + 1, s->name);
                return 1;
            }
            s->rounds.push_back(cost);
        }
        std::reverse(order.begin(), order.end());
    }
    for (const side* s : {&ours, &serial, &parallel}) print_side(*s);
    for (const side* peer : {&parallel, &serial}) {
        print_ratio("time", ours, *peer, wall_seconds);
        print_ratio("cpu", ours, *peer, cpu_seconds);
        print_ratio("peak", ours, *peer, peak_kb);
    }
    return 0;
}

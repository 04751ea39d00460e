// Inserting 50 JPEGs of 24 Mpx that need no resampling: they pass through undecoded, so the
// whole job should take at most twice as long as copying the same bytes from the same files into
// one file, and its peak memory should not grow with the number of images.
//
// Both sides run as whole processes (this program started again in a mode), one thread each,
// neither calls fsync; they alternate after a warm-up, and each prints wall time, CPU time and
// peak resident memory as the system accounts it for the process. The ratio is the median of
// the per-pair ratios, with their spread.
#include <Magick++.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"

extern char** environ;

namespace {

constexpr int image_count = 50;
constexpr int pairs = 5;
constexpr int width_px = 6000, height_px = 4000;
constexpr int resolution = 300;
// 6000 px at 300 ppi: 20 inches, so the limit is met exactly and nothing is resampled.
constexpr double width_pt = width_px * 72.0 / resolution, height_pt = height_px * 72.0 / resolution;

std::string photo_like_jpeg() {
    Magick::Image image(Magick::Geometry(width_px, height_px), Magick::Color("steelblue"));
    image.addNoise(Magick::GaussianNoise);
    image.quality(85);
    image.magick("JPEG");
    Magick::Blob blob;
    image.write(&blob);
    return {static_cast<const char*>(blob.data()), blob.length()};
}

// The same picture with a comment segment after SOI, so every file differs and none is shared.
std::string variant(const std::string& jpeg, int n) {
    const std::string comment = "variant " + std::to_string(n);
    const auto length = static_cast<char>(comment.size() + 2);
    return jpeg.substr(0, 2) + std::string("\xFF\xFE\x00", 3) + length + comment + jpeg.substr(2);
}

std::filesystem::path picture(const std::filesystem::path& folder, int i) {
    return folder / ("image_" + std::to_string(i) + ".jpg");
}

// Ours: the pictures placed one per page as the album writer does, and the PDF written.
int insert_into_pdf(const std::filesystem::path& folder, int count) {
    pdf_engine e;
    e.create_new_pdf(folder / "album.pdf");
    e.set_save_new_image_format(true);
    e.set_jpeg_quality(80);
    e.set_resolution(resolution);
    e.set_gstate_flags(8, true);
    e.set_use_transparency(false);
    for (int i = 0; i < count; ++i) {
        e.append();
        e.set_page_width(width_pt);
        e.set_page_height(height_pt);
        if (!e.insert_image_file(picture(folder, i), 0, 0, width_pt, height_pt)) {
            std::fprintf(stderr, "%s\n", e.last_error().c_str());
            return 1;
        }
    }
    if (e.close_file()) return 0;
    std::fprintf(stderr, "%s\n", e.last_error().c_str());
    return 1;
}

// The baseline: every picture file read and its bytes written into one file, through the same
// system calls and block size our image store uses.
int copy_into_one_file(const std::filesystem::path& folder, int count) {
    const int out = ::open((folder / "copy.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> block(1 << 20);
    for (int i = 0; i < count && out >= 0; ++i) {
        const int in = ::open(picture(folder, i).c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return 1;
        for (ssize_t n; (n = ::read(in, block.data(), block.size())) > 0;)
            if (::write(out, block.data(), static_cast<std::size_t>(n)) != n) return 1;
        ::close(in);
    }
    return out >= 0 && ::close(out) == 0 ? 0 : 1;
}

struct measured {
    double wall_s = 0;
    double cpu_s = 0;
    long peak_mib = 0;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

measured run_side(const char* mode, const std::filesystem::path& folder, int count) {
    // Neither side overwrites an old output: freeing its blocks would count against it.
    if (std::string(mode) == "ours") std::filesystem::remove(folder / "album.pdf");
    if (std::string(mode) == "copy") std::filesystem::remove(folder / "copy.bin");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string folder_text = folder.string(), count_text = std::to_string(count);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), const_cast<char*>(folder_text.c_str()),
                    const_cast<char*>(count_text.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error(std::string("the ") + mode + " run did not start");
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(std::string("the ") + mode + " run failed");
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss / 1024};
}

std::uintmax_t bytes_of_pictures(const std::filesystem::path& folder, int count) {
    std::uintmax_t total = 0;
    for (int i = 0; i < count; ++i) total += std::filesystem::file_size(picture(folder, i));
    return total;
}

// Both outputs checked as the other's: the copy holds every byte, the PDF every byte and more.
void check_outputs(const std::filesystem::path& folder, int count) {
    const std::uintmax_t total = bytes_of_pictures(folder, count);
    if (std::filesystem::file_size(folder / "copy.bin") != total ||
        std::filesystem::file_size(folder / "album.pdf") <= total)
        throw std::runtime_error("an output is short");
}

void print_side(const char* name, const std::vector<measured>& runs) {
    std::vector<double> wall, cpu, peak;
    for (const auto& run : runs) {
        wall.push_back(run.wall_s);
        cpu.push_back(run.cpu_s);
        peak.push_back(static_cast<double>(run.peak_mib));
    }
    std::printf("  %-34s wall %.2f s (%.2f-%.2f), CPU %.2f s, peak %.0f MiB, 1 thread\n", name, median(wall),
                *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()), median(cpu),
                median(peak));
}

void print_ratio(const char* what, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %s ours/copy: median %.2f (spread %.2f-%.2f over %zu pairs)\n", what, median(ratios), ratios.front(),
                ratios.back(), ratios.size());
}

int make_pictures(const std::filesystem::path& folder) {
    ensure_magick();
    const std::string jpeg = photo_like_jpeg();
    for (int i = 0; i < image_count; ++i) std::ofstream(picture(folder, i), std::ios::binary) << variant(jpeg, i);
    return 0;
}

// Pictures made, a warm-up, then the pairs; prints the comparison.
void compare(const std::filesystem::path& folder) {
    // In a process of its own: a child's peak memory starts from its parent's.
    run_side("make", folder, 0);
    std::printf("%d JPEGs of %d x %d px (%ju MiB in all) placed without resampling, against copying their bytes\n"
                "into one file (read and write in 1 MiB blocks); neither side calls fsync\n",
                image_count, width_px, height_px, bytes_of_pictures(folder, image_count) >> 20);
    std::fflush(stdout);

    run_side("ours", folder, image_count);  // warm-up: the files in the page cache, the libraries loaded
    run_side("copy", folder, image_count);
    check_outputs(folder, image_count);
    std::vector<measured> ours, copy;
    std::vector<double> wall_ratios, cpu_ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        // Each side goes first in every other pair, so a drift in the machine's speed evens out.
        const bool ours_first = pair % 2 == 0;
        const measured first = run_side(ours_first ? "ours" : "copy", folder, image_count);
        const measured second = run_side(ours_first ? "copy" : "ours", folder, image_count);
        ours.push_back(ours_first ? first : second);
        copy.push_back(ours_first ? second : first);
        wall_ratios.push_back(ours.back().wall_s / copy.back().wall_s);
        cpu_ratios.push_back(ours.back().cpu_s / copy.back().cpu_s);
    }
    print_side("ours (50 inserted, PDF written)", ours);
    print_side("copy (50 files into one)", copy);
    print_ratio("wall time", wall_ratios);
    print_ratio("CPU time ", cpu_ratios);
    std::printf("  goal: wall-time ratio <= 2.0\n");
    const measured ten = run_side("ours", folder, 10);
    std::printf("  peak memory of ours with 10 images: %ld MiB, with %d: %ld MiB (should not grow)\n", ten.peak_mib,
                image_count, ours.back().peak_mib);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        const std::string mode = argv[1];
        const int count = std::atoi(argv[3]);
        if (mode == "make") return make_pictures(argv[2]);
        return mode == "ours" ? insert_into_pdf(argv[2], count) : copy_into_one_file(argv[2], count);
    }
    char pattern[] = "/tmp/bench-pdf-images-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    try {
        compare(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}

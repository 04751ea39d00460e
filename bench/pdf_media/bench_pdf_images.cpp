// Inserting 50 JPEGs of 24 Mpx that need no resampling: they pass through undecoded, so the time
// should stay within twice that of writing the same bytes to disk, and peak memory should not
// grow with the number of images. Prints the times, the ratio and the peak memory.
#include <Magick++.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"

namespace {

constexpr int image_count = 50;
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

template <class F>
double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `work` in a child process and gives its peak resident memory, so that what this process
// used to make the pictures does not count.
template <class F>
long child_peak_rss_mb(F&& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss / 1024;
}

double insert_images(const std::vector<std::filesystem::path>& files, const std::filesystem::path& pdf, int count) {
    return seconds([&] {
        pdf_engine e;
        e.create_new_pdf(pdf);
        e.set_save_new_image_format(true);
        e.set_jpeg_quality(80);
        e.set_resolution(resolution);
        e.set_gstate_flags(8, true);
        e.set_use_transparency(false);
        for (int i = 0; i < count; ++i) {
            e.append();
            e.set_page_width(width_pt);
            e.set_page_height(height_pt);
            if (!e.insert_image_file(files[i], 0, 0, width_pt, height_pt)) std::fprintf(stderr, "%s\n", e.last_error().c_str());
        }
        if (!e.close_file()) std::fprintf(stderr, "%s\n", e.last_error().c_str());
    });
}

}  // namespace

int main() {
    ensure_magick();
    char pattern[] = "/tmp/bench-pdf-images-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::string jpeg = photo_like_jpeg();
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < image_count; ++i) files.push_back(folder / ("image_" + std::to_string(i) + ".jpg"));
    // Disk speed varies from run to run here: the best of three passes is the baseline.
    double disk = 1e9;
    for (int pass = 0; pass < 3; ++pass) {
        double taken = 0;
        for (int i = 0; i < image_count; ++i) {
            const std::string bytes = variant(jpeg, i);
            taken += seconds([&] { std::ofstream(files[i], std::ios::binary) << bytes; });
        }
        disk = std::min(disk, taken);
    }

    std::printf("%d JPEGs of %d x %d px (%zu KiB each) placed without resampling\n", image_count, width_px,
                height_px, jpeg.size() >> 10);
    std::printf("  writing their bytes to disk: %.2f s\n", disk);
    std::fflush(stdout);
    for (const int count : {10, image_count}) {
        std::fflush(stdout);
        const long peak_mb = child_peak_rss_mb([&] {
            const double taken = insert_images(files, folder / "album.pdf", count);
            const double same_bytes_to_disk = disk * count / image_count;
            std::printf("  %2d inserted and the PDF written: %.2f s, ratio to writing the bytes %.2f (target <= 2)\n",
                        count, taken, taken / same_bytes_to_disk);
            std::fflush(stdout);
        });
        std::printf("  peak memory with %2d images: %ld MiB\n", count, peak_mb);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

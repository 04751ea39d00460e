// Copying a 1000-page file against the qpdf command line, the size of an imposed sheet, the
// single-copy imposition of the whole file 8-up against the same qpdf copy, and the concatenation
// of 100 files of 10 pages against `qpdf --empty --pages ... --`.
// Run by hand: bench_pdf_engine [work folder [combine]], "combine" for the concatenation alone
// ("make" is the mode in which it makes the input; our side of the copy is bench_pdf_copy).
// Prints its findings; never a test.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "combine/combine_operations.h"
#include "impose/single_copy_job.h"
#include "pdf/pdf_engine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int page_count = 1000;
constexpr int runs = 5;
constexpr int copy_pairs = 15;  // a copy takes a fifth of a second: many pairs steady the median
// About 25 KB of drawing a page: a 1000-page file of 25 MB, as a book or a catalogue is.
constexpr int lines_per_page = 1000;
constexpr int placements = 100;
constexpr int combined_files = 100;
constexpr int combined_file_pages = 10;

void write_input(const fs::path& file, int pages = page_count) {
    QPDF pdf;
    pdf.emptyPDF();
    auto font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    for (int i = 0; i < pages; ++i) {
        auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>");
        auto resources = QPDFObjectHandle::newDictionary();
        auto fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        std::string content = "0 0 1 0 k 50 50 200 300 re f BT /F1 24 Tf 72 720 Td (Page " + std::to_string(i + 1) +
                              ") Tj ET\n";
        for (int line = 0; line < lines_per_page; ++line)
            content += std::to_string(line * 10) + " 100 m " + std::to_string(line * 12) + " 700 l S\n";
        page.replaceKey("/Contents", pdf.newStream(content));
        pdf.addPage(pdf.makeIndirectObject(page), false);
    }
    QPDFWriter writer(pdf, file.string().c_str());
    writer.write();
}

struct measured {
    double seconds;
    long peak_kib;
};

// Runs `work` in a child process, so its peak memory is its own.
measured in_child(const std::function<int()>& work) {
    auto start = std::chrono::steady_clock::now();
    auto pid = fork();
    if (pid == 0) _exit(work());
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "child failed\n");
    return {seconds, usage.ru_maxrss};
}

measured best_of(const std::function<int()>& work) {
    measured best{1e9, 0};
    for (int i = 0; i < runs; ++i) {
        auto m = in_child(work);
        best.seconds = std::min(best.seconds, m.seconds);
        best.peak_kib = std::max(best.peak_kib, m.peak_kib);
    }
    return best;
}

measured qpdf_copy(const fs::path& in, const fs::path& out) {
    return best_of([&] {
        execlp("qpdf", "qpdf", "--empty", "--pages", in.c_str(), "--", out.c_str(), (char*)nullptr);
        return 127;
    });
}

// One side of the page copy as a whole process of its own, started fresh (exec), so that its peak
// memory is its own and not its parent's: qpdf's command line, or this program in its "copy" mode.
struct side_run {
    double wall_s = 0;
    double cpu_s = 0;
    long peak_kib = 0;
};

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

side_run run_process(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("could not start " + args[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    return {wall, seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime), usage.ru_maxrss};
}

void print_copy_side(const char* name, const std::vector<side_run>& runs) {
    std::vector<double> wall, cpu, peak;
    for (const auto& run : runs) {
        wall.push_back(run.wall_s);
        cpu.push_back(run.cpu_s);
        peak.push_back(static_cast<double>(run.peak_kib));
    }
    std::printf("  %-8s wall %.3f s (%.3f-%.3f), CPU %.3f s, peak %.0f KiB, 1 thread\n", name, median(wall),
                *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()), median(cpu),
                median(peak));
}

void print_copy_ratio(const char* what, std::vector<double> ratios, double goal) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %s ours/qpdf: median %.2f (spread %.2f-%.2f over %zu pairs), goal <= %.1f: %s\n", what,
                median(ratios), ratios.front(), ratios.back(), ratios.size(), goal,
                median(ratios) <= goal ? "met" : "NOT met");
}

// Both sides alternate after a warm-up, each going first in every other pair, so that a drift in
// the machine's speed evens out; the ratios are the medians of the pairs' ratios.
void compare_copying(const fs::path& dir) {
    auto in = dir / "pages1000.pdf";
    const std::string self = fs::read_symlink("/proc/self/exe");
    // Made in a process of its own: a child's peak memory starts from its parent's.
    run_process({self, dir.string(), "make"});
    const auto reference_out = dir / "qpdf_out.pdf", engine_out = dir / "engine_out.pdf";
    const auto qpdf_side = [&] {
        fs::remove(reference_out);
        return run_process({"qpdf", "--empty", "--pages", in.string(), "--", reference_out.string()});
    };
    // Our side is a program of the engine alone, as qpdf's is of its library alone: this one
    // also loads Qt and the modules, which take memory before any page is read.
    const std::string copier = (fs::path(self).parent_path() / "bench_pdf_copy").string();
    const auto our_side = [&] {
        fs::remove(engine_out);
        return run_process({copier, in.string(), engine_out.string()});
    };
    our_side();  // warm-up: the input in the page cache, the libraries loaded
    qpdf_side();
    std::vector<side_run> ours, qpdf;
    std::vector<double> wall_ratios, cpu_ratios, peak_ratios;
    for (int pair = 0; pair < copy_pairs; ++pair) {
        const bool ours_first = pair % 2 == 0;
        const side_run first = ours_first ? our_side() : qpdf_side();
        const side_run second = ours_first ? qpdf_side() : our_side();
        ours.push_back(ours_first ? first : second);
        qpdf.push_back(ours_first ? second : first);
        wall_ratios.push_back(ours.back().wall_s / qpdf.back().wall_s);
        cpu_ratios.push_back(ours.back().cpu_s / qpdf.back().cpu_s);
        peak_ratios.push_back(static_cast<double>(ours.back().peak_kib) / static_cast<double>(qpdf.back().peak_kib));
    }
    std::printf("copy all %d pages into a new PDF, against qpdf --empty --pages:\n", page_count);
    print_copy_side("ours", ours);
    print_copy_side("qpdf", qpdf);
    print_copy_ratio("wall time  ", wall_ratios, 1.2);
    print_copy_ratio("CPU time   ", cpu_ratios, 1.2);
    print_copy_ratio("peak memory", peak_ratios, 1.5);
    std::fflush(stdout);
}

int count_forms(const fs::path& file) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    int forms = 0;
    for (auto object : pdf.getAllObjects())
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Form")) ++forms;
    return forms;
}

std::uintmax_t impose(const fs::path& in, const fs::path& out, int cells) {
    pdf_engine e;
    e.create_new_pdf(out);
    e.open_import_file(in, 0, "");
    e.append();
    e.set_page_width(2000);
    e.set_page_height(2000);
    for (int cell = 0; cell < cells; ++cell) {
        auto t = e.import_page(1);
        e.save_graphic_state();
        e.translate_coords((cell % 10) * 200, (cell / 10) * 200);
        e.place_template_ex(t, 0, 0, 150, 180);
        e.restore_graphic_state();
    }
    e.close_file();
    return fs::file_size(out);
}

void check_imposed_sheet(const fs::path& dir) {
    auto in = dir / "pages1000.pdf";
    auto one = impose(in, dir / "one.pdf", 1);
    auto many = impose(in, dir / "many.pdf", placements);
    std::printf("impose page 1 %d times on one sheet: %d form XObject(s) in the file (expected 1); "
                "%ju bytes against %ju for one placement\n",
                placements, count_forms(dir / "many.pdf"), many, one);
}

// Four columns by two rows of the A4 pages, cut marks around the grid, the job description on
// every side: 125 sheet sides.
impose_settings eight_up() {
    impose_settings s;
    s.sheet_width_pt = s.print_width_pt = 4 * 595 + 40;
    s.sheet_height_pt = s.print_height_pt = 2 * 842 + 40;
    s.columns = 4;
    s.rows = 2;
    s.auto_rotate = rotation_choice::none;
    s.duplex = false;
    s.cut_mark_length_pt = 8.5;
    s.cut_mark_offset_pt = 2.83;
    s.font_name = "DejaVu Sans";
    return s;
}

void compare_imposing(const fs::path& dir) {
    auto in = dir / "pages1000.pdf";
    auto reference = qpdf_copy(in, dir / "qpdf_out.pdf");
    auto imposed = best_of([&] {
        pdf_engine e;
        single_copy_job job(e, eight_up(), {QFileInfo(QString::fromStdString(in.string()))});
        return job.run().imposed() == 1 ? 0 : 1;
    });
    auto out = dir / "pages1000_single.pdf";
    std::printf("impose %d pages 8-up: qpdf copy %.3f s; imposition %.3f s, %ld KiB peak\n", page_count,
                reference.seconds, imposed.seconds, imposed.peak_kib);
    std::printf("  time ratio %.2f (limit 2.0); %d form XObjects (expected %d); %ju bytes against %ju input\n",
                imposed.seconds / reference.seconds, count_forms(out), page_count, fs::file_size(out),
                fs::file_size(in));
}

void compare_combining(const fs::path& dir) {
    std::vector<fs::path> inputs;
    for (int i = 0; i < combined_files; ++i) {
        inputs.push_back(dir / ("part" + std::to_string(i) + ".pdf"));
        write_input(inputs.back(), combined_file_pages);
    }
    auto reference_out = dir / "qpdf_combined.pdf";
    auto reference = best_of([&] {
        std::vector<const char*> args{"qpdf", "--empty", "--pages"};
        for (const auto& input : inputs) args.push_back(input.c_str());
        args.insert(args.end(), {"--", reference_out.c_str(), nullptr});
        execvp("qpdf", const_cast<char* const*>(args.data()));
        return 127;
    });
    auto combined = best_of([&] {
        pdf_engine e;
        return do_combine(e, inputs, 0).ok ? 0 : 1;
    });
    std::printf("combine %d files of %d pages: qpdf %.3f s, %ld KiB peak; combine %.3f s, %ld KiB peak\n",
                combined_files, combined_file_pages, reference.seconds, reference.peak_kib, combined.seconds,
                combined.peak_kib);
    std::printf("  time ratio %.2f (limit 1.2), memory ratio %.2f (limit 2.0)\n", combined.seconds / reference.seconds,
                static_cast<double>(combined.peak_kib) / reference.peak_kib);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) == "make") {
        write_input(fs::path(argv[1]) / "pages1000.pdf");
        return 0;
    }
    auto dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench_pdf_engine";
    std::string only = argc > 2 ? argv[2] : "";
    fs::create_directories(dir);
    if (only != "combine") {
        compare_copying(dir);  // writes the input of the next two
        check_imposed_sheet(dir);
        compare_imposing(dir);
    }
    compare_combining(dir);
    if (argc <= 1) fs::remove_all(dir);
    return 0;
}

// Copying a 1000-page file against the qpdf command line, the size of an imposed sheet, the
// single-copy imposition of the whole file 8-up against the same qpdf copy, and the concatenation
// of 100 files of 10 pages against `qpdf --empty --pages ... --`.
// Run by hand: bench_pdf_engine [work folder [combine]], "combine" for the concatenation alone.
// Prints its findings; never a test.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "combine/combine_operations.h"
#include "impose/single_copy_job.h"
#include "pdf/pdf_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int page_count = 1000;
constexpr int runs = 5;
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
        for (int line = 0; line < 40; ++line)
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

void compare_copying(const fs::path& dir) {
    auto in = dir / "pages1000.pdf";
    write_input(in);
    auto reference_out = dir / "qpdf_out.pdf", engine_out = dir / "engine_out.pdf";
    auto reference = qpdf_copy(in, reference_out);
    auto engine = best_of([&] {
        pdf_engine e;
        bool ok = e.create_new_pdf(engine_out) && e.open_import_file(in, 0, "") >= 0 &&
                  e.import_pdf_file(1, 1, 1) == page_count && e.close_file();
        return ok ? 0 : 1;
    });
    std::printf("copy %d pages: qpdf %.3f s, %ld KiB peak; engine %.3f s, %ld KiB peak\n", page_count,
                reference.seconds, reference.peak_kib, engine.seconds, engine.peak_kib);
    std::printf("  time ratio %.2f (limit 1.5), memory ratio %.2f (limit 2.0)\n", engine.seconds / reference.seconds,
                static_cast<double>(engine.peak_kib) / reference.peak_kib);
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

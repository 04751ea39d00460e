// The output document's life: creating, pages, writing, and calls made in the wrong state.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <map>
#include <optional>

#include "common/folder_refusing_calls.h"
#include "common/fuse_folder.h"
#include "common/pdf_test_support.h"
#include "pdf/replace_file.h"

namespace {

using pdf_test::pdf_files;
using pdf_test::read_file;

std::vector<QPDFObjectHandle::Rectangle> media_boxes(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    std::vector<QPDFObjectHandle::Rectangle> boxes;
    for (auto page : pdf.getAllPages()) boxes.push_back(page.getKey("/MediaBox").getArrayAsRectangle());
    return boxes;
}

std::vector<std::filesystem::path> folder_entries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries.push_back(e.path().filename());
    return entries;
}

class documents : public pdf_files {};

TEST_F(documents, pages_get_the_sizes_set_and_the_file_is_valid) {
    pdf_engine e;
    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_TRUE(e.append());
    EXPECT_TRUE(e.set_page_width(907.09));
    EXPECT_TRUE(e.set_page_height(637.8));
    ASSERT_TRUE(e.append());  // left at A4
    ASSERT_TRUE(e.close_file());
    auto boxes = media_boxes(out);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_DOUBLE_EQ(boxes[0].urx, 907.09);
    EXPECT_DOUBLE_EQ(boxes[0].ury, 637.8);
    EXPECT_DOUBLE_EQ(boxes[0].llx, 0);
    EXPECT_DOUBLE_EQ(boxes[1].urx, 595);
    EXPECT_DOUBLE_EQ(boxes[1].ury, 842);
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(pdf_test::content_problems(out), std::vector<std::string>{});
    QPDF pdf;
    pdf.processFile(out.string().c_str());
    EXPECT_EQ(pdf.getPDFVersion(), "1.4");
}

TEST_F(documents, page_sides_below_the_minimum_are_refused) {
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(file("out.pdf")));
    ASSERT_TRUE(e.append());
    for (double side : {0.0, -10.0, 2.9}) {
        EXPECT_FALSE(e.set_page_width(side)) << side;
        EXPECT_FALSE(e.set_page_height(side)) << side;
    }
    EXPECT_TRUE(e.set_page_width(3));
}

TEST_F(documents, every_call_without_a_document_fails_quietly) {
    pdf_engine e;
    EXPECT_FALSE(e.close_file());
    EXPECT_TRUE(e.free_pdf());
    EXPECT_FALSE(e.append());
    EXPECT_FALSE(e.set_page_width(100));
    EXPECT_FALSE(e.delete_page(1));
    EXPECT_FALSE(e.save_graphic_state());
    EXPECT_FALSE(e.restore_graphic_state());
    EXPECT_FALSE(e.translate_coords(1, 1));
    EXPECT_FALSE(e.rotate_coords(90, 0, 0));
    EXPECT_FALSE(e.set_fill_color({1, 0, 0, 0}));
    EXPECT_FALSE(e.set_stroke_color({1, 0, 0, 0}));
    EXPECT_FALSE(e.set_line_width(1));
    EXPECT_FALSE(e.move_to(0, 0));
    EXPECT_FALSE(e.line_to(1, 1));
    EXPECT_FALSE(e.stroke_path());
    EXPECT_FALSE(e.rectangle(0, 0, 1, 1, 3));
    EXPECT_FALSE(e.draw_circle(0, 0, 1, 4));
    EXPECT_EQ(e.create_ext_gstate({}), -1);
    EXPECT_FALSE(e.set_ext_gstate(0));
    EXPECT_EQ(e.import_page(1), -1);
    EXPECT_EQ(e.get_templ_width(0), 0);
    EXPECT_FALSE(e.place_template_ex(0, 0, 0, 10, 10));
    EXPECT_EQ(e.import_pdf_file(1, 1, 1), -1);
    EXPECT_EQ(e.import_pdf_page(1, 1, 1), -1);
    EXPECT_EQ(e.get_in_page_count(), 0);
    EXPECT_FALSE(e.get_in_bbox(1, 4));
    EXPECT_EQ(e.get_in_orientation(1), 0);
    EXPECT_FALSE(e.close_import_file());
    EXPECT_FALSE(e.re_open_import_file(0));
    EXPECT_FALSE(e.last_error().empty());
}

TEST_F(documents, drawing_before_the_first_page_fails_and_the_document_stays_usable) {
    pdf_engine e;
    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    EXPECT_FALSE(e.rectangle(0, 0, 10, 10, 3));
    EXPECT_EQ(e.last_error(), "no page open");
    ASSERT_TRUE(e.append());
    EXPECT_TRUE(e.rectangle(0, 0, 10, 10, 3));
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_FALSE(e.append()) << "no document after close_file";
}

TEST_F(documents, a_new_document_discards_the_open_one_unwritten) {
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(file("first.pdf")));
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.create_new_pdf(file("second.pdf")));
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.close_file());
    EXPECT_FALSE(std::filesystem::exists(file("first.pdf")));
    EXPECT_EQ(media_boxes(file("second.pdf")).size(), 1u);
}

// The caller names the output; a reason naming the hidden temporary file would only mislead.
TEST_F(documents, a_failed_write_gives_the_systems_reason_and_leaves_no_temporary_file) {
    std::filesystem::create_directories(file("out.pdf") / "kept");  // a folder where the file would go
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(file("out.pdf")));
    ASSERT_TRUE(e.append());
    EXPECT_FALSE(e.close_file());
    EXPECT_EQ(e.last_error(), "Is a directory");
    EXPECT_EQ(folder_entries(dir_), std::vector<std::filesystem::path>{"out.pdf"});
}

// An output folder may be shared: whatever someone put at a temporary's name, a file of theirs
// (a hard link to it), a link to a file elsewhere or a pipe, is never written through, renamed or
// deleted; the temporary takes another name and the file is written.
TEST_F(documents, a_file_a_link_or_a_pipe_at_a_temporarys_name_stays_and_another_name_is_taken) {
    const auto elsewhere = file("elsewhere.txt");
    { std::ofstream(elsewhere) << "kept"; }
    enum class put { hard_link, link, pipe };
    for (const put what : {put::hard_link, put::link, put::pipe}) {
        const auto why = static_cast<int>(what);
        held_temporaries held;
        const auto temporary = held.beside(file("out.pdf"));
        if (what == put::pipe) ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0);
        else if (what == put::link) std::filesystem::create_symlink(elsewhere, temporary);
        else std::filesystem::create_hard_link(elsewhere, temporary);
        const auto kind = std::filesystem::symlink_status(temporary).type();
        held.write(temporary, [](std::FILE* f) { std::fputs("new", f); });
        std::error_code error;
        EXPECT_TRUE(held.put_in_place(temporary, file("out.pdf"), error)) << why << error.message();
        EXPECT_EQ(read_file(file("out.pdf")), "new") << why;
        EXPECT_EQ(read_file(elsewhere), "kept") << why;
        EXPECT_EQ(std::filesystem::symlink_status(temporary).type(), kind) << why;
        EXPECT_EQ(folder_entries(dir_).size(), 3u) << why;
        std::filesystem::remove(temporary);
        std::filesystem::remove(file("out.pdf"));
    }
}

// Nor is an entry that comes to bear a temporary's name after a failed write deleted with it.
TEST_F(documents, a_temporary_given_up_deletes_only_what_it_made) {
    held_temporaries held;
    const auto temporary = held.beside(file("out.pdf"));
    held.write(temporary, [](std::FILE* f) { std::fputs("new", f); });
    const auto made = folder_entries(dir_);
    ASSERT_EQ(made.size(), 1u);
    std::filesystem::remove(dir_ / made.front());
    { std::ofstream(dir_ / made.front()) << "someone else's"; }
    held.discard(temporary);
    EXPECT_EQ(read_file(dir_ / made.front()), "someone else's");
}

// Temporaries whose sync the caller does later: each is synced once, by sync() or, where it is
// closed before, by close(), never after; a sync the disk fails gives the system's reason.
TEST_F(documents, a_temporary_synced_later_reaches_the_disk_once_before_it_is_closed) {
    const syncs_losing_files share(dir_, "lost");
    held_temporaries held(temporary_sync::later);
    std::map<std::string, std::filesystem::path> temporaries;
    for (const char* name : {"synced.pdf", "closed.pdf", "lost.pdf"}) {
        temporaries[name] = held.beside(file(name));
        held.write(temporaries[name], [](std::FILE* f) { std::fputs("face", f); });
    }
    EXPECT_TRUE(share.syncs().empty());
    EXPECT_FALSE(held.sync(temporaries["synced.pdf"]));
    EXPECT_FALSE(held.sync(temporaries["synced.pdf"]));
    EXPECT_FALSE(held.close(temporaries["closed.pdf"]));
    EXPECT_FALSE(held.sync(temporaries["closed.pdf"]));
    EXPECT_EQ(held.sync(temporaries["lost.pdf"]), std::error_code(EIO, std::generic_category()));
    EXPECT_EQ(held.close(temporaries["lost.pdf"]).message(), "Input/output error");
    std::map<std::string, int> syncs;
    for (const auto& [name, count] : share.syncs()) syncs[name.substr(1, name.find(".pdf") + 3)] = count;
    EXPECT_EQ(syncs, (std::map<std::string, int>{{"synced.pdf", 1}, {"closed.pdf", 1}, {"lost.pdf", 2}}));
    std::error_code error;
    EXPECT_TRUE(held.put_in_place(temporaries["synced.pdf"], file("synced.pdf"), error)) << error.message();
    EXPECT_EQ(read_file(file("synced.pdf")), "face");
}

// A folder that takes no rename keeping its target (a network share), nor second names of a file
// (an exFAT stick on FUSE): a file is still renamed where its new name is free, and never over
// what bears that name.
TEST_F(documents, a_rename_keeping_its_target_is_done_on_every_folder) {
    struct Case {
        const char* folder;
        bool refuses_rename_keeping_target;
        bool refuses_links;
    };
    const Case cases[] = {
        {"an ordinary disk", false, false},
        {"a network share", true, false},
        {"an exFAT stick", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        folder_calls_test::rename = [&](const char* from, const char* to, unsigned flags) {
            if (c.refuses_rename_keeping_target && flags) {
                errno = EINVAL;
                return -1;
            }
            return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
        };
        folder_calls_test::link = [&](const char* from, const char* to) {
            if (!c.refuses_links) return ::link(from, to);
            errno = EPERM;
            return -1;
        };
        { std::ofstream(file("new")) << "new"; }
        { std::ofstream(file("taken")) << "someone's"; }
        EXPECT_EQ(rename_without_replacing(file("new").c_str(), file("taken").c_str()), -1);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(rename_without_replacing(file("new").c_str(), file("free").c_str()), 0);
        folder_calls_test::rename = {};
        folder_calls_test::link = {};
        EXPECT_EQ(read_file(file("taken")), "someone's");
        EXPECT_EQ(read_file(file("free")), "new");
        EXPECT_EQ(folder_entries(dir_).size(), 2u);
        std::filesystem::remove(file("taken"));
        std::filesystem::remove(file("free"));
    }
}

// The same on a folder mounted through FUSE, which refuses renames keeping their target.
TEST_F(documents, a_rename_keeping_its_target_is_done_on_a_folder_mounted_through_fuse) {
    const fuse_folder mounted(QString::fromStdString(file("backing").string()), QString::fromStdString(file("mounted").string()));
    if (!mounted.why_not().isEmpty()) GTEST_SKIP() << mounted.why_not().toStdString();
    const auto in = [&](const char* name) { return file("mounted") / name; };
    { std::ofstream(in("new")) << "new"; }
    { std::ofstream(in("taken")) << "someone's"; }
    EXPECT_EQ(rename_without_replacing(in("new").c_str(), in("taken").c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(rename_without_replacing(in("new").c_str(), in("free").c_str()), 0);
    EXPECT_EQ(read_file(in("taken")), "someone's");
    EXPECT_EQ(read_file(in("free")), "new");
    EXPECT_EQ(folder_entries(file("backing")).size(), 2u);
}

// A clean-up takes a temporary only when its writer surely ended: of this machine's boot and this
// process-number space, by the name, and no process of its number runs. Earlier versions' names,
// a number alone, are taken so only where a lock reaches every writer and follows the file (a
// local disk), and left on a folder mounted through FUSE. A writer still running keeps its
// temporary though it holds it closed and unlocked.
TEST_F(documents, a_temporary_is_taken_only_when_its_writer_surely_ended) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(running, 0);
    const std::string own = this_writer();
    const std::string space = own.substr(own.find('@'));
    ASSERT_EQ(space.size(), 17u);
    const std::string of_ended = std::to_string(ended) + space;
    struct Case {
        std::string name;
        bool taken_on_a_local_disk;
        bool taken_through_fuse;
    };
    const Case cases[] = {
        {".p_1.jpg." + of_ended + ".3.part", true, true},                             // ended, here
        {".p_1.jpg." + of_ended + ".4.part.new", true, true},                         // made aside, never renamed
        {".p_1.jpg." + std::to_string(running) + space + ".5.part", false, false},    // running, closed, unlocked
        {".p_1.jpg." + own + ".6.part", false, false},                                // this process
        {".p_1.jpg." + std::to_string(ended) + "@0123456789abcdef.7.part", false, false},  // another space
        {".p_1.jpg." + std::to_string(ended) + "@0.8.part", false, false},            // a space not known
        {".p_1.jpg." + std::to_string(ended) + ".9.part", true, false},               // an earlier version's
        {".p_1.jpg." + std::to_string(ended) + ".10.part.new", false, false},         // no writer of this form
        {".p_2.jpg." + of_ended + ".11.part", false, false},                          // another file's
        {".p_1.jpg." + std::to_string(ended) + "@xyz.12.part", false, false},         // no writer
    };
    const fuse_folder mounted(QString::fromStdString(file("backing").string()), QString::fromStdString(file("mounted").string()));
    for (const bool fuse : {false, true}) {
        SCOPED_TRACE(fuse ? "through FUSE" : "a local disk");
        if (fuse && !mounted.why_not().isEmpty()) {
            ::kill(running, SIGKILL);
            ::waitpid(running, nullptr, 0);
            GTEST_SKIP() << mounted.why_not().toStdString();
        }
        const std::filesystem::path folder = file(fuse ? "mounted" : "local");
        std::filesystem::create_directories(folder);
        for (const Case& c : cases) std::ofstream(folder / c.name) << "a page";
        remove_abandoned_temporaries(folder, {"p_1.jpg"});
        for (const Case& c : cases)
            EXPECT_EQ(!std::filesystem::exists(folder / c.name), fuse ? c.taken_through_fuse : c.taken_on_a_local_disk)
                << c.name;
    }
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

TEST_F(documents, an_in_memory_document_writes_nothing) {
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(folder_entries(dir_).empty());
}

TEST_F(documents, delete_page_empties_the_document_again) {
    pdf_engine e;
    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.set_page_width(100));
    ASSERT_TRUE(e.rectangle(0, 0, 10, 10, 3));
    EXPECT_TRUE(e.delete_page(1));
    EXPECT_FALSE(e.delete_page(1));
    EXPECT_FALSE(e.rectangle(0, 0, 10, 10, 3)) << "the deleted page was the open one";
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.set_page_width(200));
    ASSERT_TRUE(e.close_file());
    auto boxes = media_boxes(out);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0].urx, 200);
}

// As at every page end, the graphics states the page left saved are given back.
TEST_F(documents, deleting_the_open_page_restores_the_state_it_left_saved) {
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.save_graphic_state());
    ASSERT_TRUE(e.set_color_space(1));
    ASSERT_TRUE(e.delete_page(1));
    EXPECT_EQ(e.get_color_space(), 0);
    ASSERT_TRUE(e.append());
    EXPECT_FALSE(e.restore_graphic_state()) << "a new page has nothing saved";
}

TEST_F(documents, an_existing_target_is_replaced_only_by_a_complete_file) {
    auto out = file("out.pdf");
    { std::ofstream(out) << "old"; }
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_TRUE(e.append());
    EXPECT_EQ(read_file(out), "old") << "nothing touches the target before close_file";
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(folder_entries(dir_), std::vector<std::filesystem::path>{"out.pdf"}) << "no temporary file left";
}

TEST_F(documents, a_failed_write_leaves_no_file_and_no_document) {
    pdf_engine e;
    auto out = file("missing-folder") / "out.pdf";
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_TRUE(e.append());
    EXPECT_FALSE(e.close_file());
    EXPECT_FALSE(e.last_error().empty());
    EXPECT_TRUE(folder_entries(dir_).empty());
    EXPECT_FALSE(e.append());
}

// A document taken from the engine to be written apart fails as close_file would, in its own
// error(); dropped unwritten it leaves nothing. One holding pages of an import file, which the
// engine goes on reading, is not taken: close_file writes it.
TEST_F(documents, a_finished_document_is_written_apart_as_close_file_writes_it) {
    const auto finished_one = [&](pdf_engine& e, const std::filesystem::path& out) {
        EXPECT_TRUE(e.create_new_pdf(out));
        EXPECT_TRUE(e.append());
        return e.finish_pdf();
    };
    pdf_engine e;
    std::optional<finished_pdf> written = finished_one(e, file("written.pdf"));
    ASSERT_TRUE(written) << e.last_error();
    EXPECT_TRUE(written->write());
    EXPECT_EQ(media_boxes(file("written.pdf")).size(), 1u);
    EXPECT_TRUE(pdf_test::qpdf_check_clean(file("written.pdf")));
    EXPECT_FALSE(written->write()) << "written once";

    std::optional<finished_pdf> failing = finished_one(e, file("missing-folder") / "out.pdf");
    ASSERT_TRUE(failing);
    EXPECT_FALSE(failing->write());
    EXPECT_FALSE(e.create_new_pdf(file("missing-folder") / "out.pdf") && e.append() && e.close_file());
    EXPECT_EQ(failing->error(), e.last_error());

    finished_one(e, file("dropped.pdf"));
    EXPECT_FALSE(std::filesystem::exists(file("dropped.pdf")));

    pdf_test::write_fixture(file("in.pdf"), {{{0, 0, 200, 300}, {}, {}, 0, false}});
    ASSERT_TRUE(e.create_new_pdf(file("copied.pdf")));
    ASSERT_GE(e.open_import_file(file("in.pdf"), 0, ""), 0);
    ASSERT_EQ(e.import_pdf_page(1, 1, 1), 1);
    EXPECT_FALSE(e.finish_pdf());
    EXPECT_FALSE(e.last_error().empty());
    EXPECT_TRUE(e.close_file()) << e.last_error();
    EXPECT_EQ(media_boxes(file("copied.pdf")).size(), 1u);
}

TEST_F(documents, output_is_byte_for_byte_reproducible) {
    auto write = [&](const std::filesystem::path& out) {
        pdf_engine e;
        e.create_new_pdf(out);
        e.append();
        e.rectangle(10, 10, 50, 50, 3);
        e.close_file();
    };
    write(file("a.pdf"));
    write(file("b.pdf"));
    EXPECT_EQ(read_file(file("a.pdf")), read_file(file("b.pdf")));
}

// A file written first carries the same identifier twice; different documents get different ones.
TEST_F(documents, the_document_id_repeats_one_value_that_differs_between_documents) {
    auto write = [&](const std::filesystem::path& out, double side) {
        pdf_engine e;
        e.create_new_pdf(out);
        e.append();
        e.rectangle(10, 10, side, side, 3);
        EXPECT_TRUE(e.close_file()) << e.last_error();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
        QPDF pdf;
        pdf.processFile(out.string().c_str());
        auto id = pdf.getTrailer().getKey("/ID");
        EXPECT_EQ(id.getArrayNItems(), 2);
        EXPECT_EQ(id.getArrayItem(0).getStringValue(), id.getArrayItem(1).getStringValue());
        return id.getArrayItem(0).getStringValue();
    };
    const auto first = write(file("a.pdf"), 50);
    EXPECT_EQ(first.size(), 16u);
    EXPECT_NE(first, write(file("b.pdf"), 60));
    EXPECT_EQ(first, write(file("c.pdf"), 50));
}

// Pages are written side by side (the JPEGs of a PDF): two files whose names are long and differ
// only at the end are each written whole under their own name, neither into the other.
TEST_F(documents, long_names_written_at_once_each_get_their_own_bytes) {
    const std::string stem(245, 'x');
    const auto first = file(stem + "_1.jpg"), second = file(stem + "_2.jpg");
    write_replacing(first, [&](std::FILE* outer) {
        std::fputs("first page", outer);
        std::fflush(outer);
        write_replacing(second, [](std::FILE* inner) { std::fputs("second", inner); });
    });
    EXPECT_EQ(read_file(first), "first page");
    EXPECT_EQ(read_file(second), "second");
    EXPECT_EQ(folder_entries(dir_).size(), 2u) << "no temporary file left";
}

}  // namespace

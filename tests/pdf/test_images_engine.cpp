// Images placed through the engine as the album writers do, checked with qpdf and pdftoppm.
#include <Magick++.h>
#include <malloc.h>
#include <qpdf/QPDF.hh>

#include <optional>
#include <thread>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "pdf/image_embed.h"
#include "pdf/magick_start.h"

namespace {

using pdf_test::pdf_files;
using pdf_test::rgb;

std::string halves_jpeg(const char* left, const char* right) {
    ensure_magick();
    Magick::Image image(Magick::Geometry(40, 20), Magick::Color(left));
    image.fillColor(Magick::Color(right));
    image.draw(Magick::DrawableRectangle(20, 0, 40, 20));
    return encoded_image(image, "JPEG");
}

// A photo-like JPEG, red left and blue right, far longer than the first bytes the engine reads
// of a file it places: noise does not compress.
std::string long_halves_jpeg() {
    ensure_magick();
    Magick::Image image(Magick::Geometry(800, 400), Magick::Color("red"));
    image.fillColor(Magick::Color("blue"));
    image.draw(Magick::DrawableRectangle(400, 0, 800, 400));
    image.addNoise(Magick::GaussianNoise);
    image.quality(95);
    return encoded_image(image, "JPEG");
}

// The same picture with a comment segment after SOI, so that every copy is another file.
std::string with_comment(const std::string& jpeg, const std::string& comment) {
    const auto length = static_cast<char>(comment.size() + 2);
    return jpeg.substr(0, 2) + std::string("\xFF\xFE\x00", 3) + length + comment + jpeg.substr(2);
}

// The raw data of the image on each page, as qpdf reads it back.
std::vector<std::string> page_image_data(const std::filesystem::path& pdf_file) {
    QPDF written;
    written.processFile(pdf_file.c_str());
    std::vector<std::string> data;
    for (auto page : written.getAllPages())
        for (auto& [name, image] : page.getKey("/Resources").getKey("/XObject").ditems()) {
            const auto raw = image.getRawStreamData();
            data.emplace_back(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        }
    return data;
}

// The mean colour of the 11 x 11 pixels around (x, y): one rendered pixel of a noisy photo may
// stray far from its colour.
rgb mean_around(const pdf_test::image& page, int x, int y) {
    rgb sum{0, 0, 0};
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const rgb p = page.at(x + dx, y + dy);
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
        }
    return {sum.r / 121, sum.g / 121, sum.b / 121};
}

// Heap memory in use, mapped blocks included.
std::size_t heap_in_use() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

bool is_red(rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool is_blue(rgb p) { return p.r < 60 && p.g < 60 && p.b > 200; }
bool is_white(rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }

class engine_images : public pdf_files {
protected:
    // A 200 x 100 page set up like an album group.
    void start(pdf_engine& e) {
        set_up_document(e);
        ASSERT_TRUE(e.append());
        e.set_page_width(200);
        e.set_page_height(100);
    }
    void set_up_document(pdf_engine& e) {
        ASSERT_TRUE(e.create_new_pdf(file("album.pdf")));
        ASSERT_TRUE(e.set_save_new_image_format(true));
        ASSERT_TRUE(e.set_jpeg_quality(80));
        ASSERT_TRUE(e.set_resolution(300));
        ASSERT_TRUE(e.set_gstate_flags(8, true));
        ASSERT_TRUE(e.set_use_transparency(false));
    }
    pdf_test::image finish(pdf_engine& e) {
        EXPECT_TRUE(e.close_file()) << e.last_error();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file("album.pdf")));
        EXPECT_EQ(pdf_test::content_problems(file("album.pdf")), std::vector<std::string>{});
        return pdf_test::render_page(file("album.pdf"));
    }
};

TEST_F(engine_images, buffer_and_file_images_fill_their_boxes_and_mirror_with_negative_width) {
    const std::string picture = halves_jpeg("red", "blue");
    pdf_test::write_file(file("background.jpg"), picture);
    pdf_engine e;
    start(e);
    ASSERT_TRUE(e.insert_image_file(file("background.jpg"), 0, 0, 100, 50)) << e.last_error();
    ASSERT_TRUE(e.insert_image_from_buffer(200, 50, -100, 50, picture, 1)) << e.last_error();
    const auto page = finish(e);
    // Rows count from the top: the file image sits in the lower left, the mirrored one upper right.
    EXPECT_TRUE(is_red(page.at(10, 90)));
    EXPECT_TRUE(is_blue(page.at(90, 90)));
    EXPECT_TRUE(is_blue(page.at(110, 10)));
    EXPECT_TRUE(is_red(page.at(190, 10)));
    EXPECT_TRUE(is_white(page.at(150, 90)));
    EXPECT_TRUE(is_white(page.at(50, 10)));
    QPDF written;
    written.processFile(file("album.pdf").c_str());
    auto first = written.getAllPages().front();
    EXPECT_EQ(first.getKey("/Resources").getKey("/XObject").getKeys().size(), 1u)
        << "the same picture twice is stored once";
}

TEST_F(engine_images, failures_leave_the_page_and_the_document_usable) {
    pdf_engine e;
    EXPECT_FALSE(e.insert_image_from_buffer(0, 0, 10, 10, halves_jpeg("red", "blue"), 1));   // no document
    start(e);
    EXPECT_FALSE(e.insert_image_from_buffer(0, 0, 10, 10, "no image", 1));
    EXPECT_FALSE(e.last_error().empty());
    EXPECT_FALSE(e.insert_image_file(file("missing.jpg"), 0, 0, 10, 10));
    EXPECT_TRUE(e.insert_image_from_buffer(0, 0, 100, 50, halves_jpeg("red", "blue"), 1));
    EXPECT_TRUE(is_red(finish(e).at(10, 90)));
}

// A picture file is read again when the PDF is written; one changed in between must not reach
// the album under the description of the old one.
TEST_F(engine_images, a_picture_file_changed_before_the_pdf_is_written_fails_the_write) {
    ensure_magick();
    const std::string replacements[] = {
        encoded_image(Magick::Image(Magick::Geometry(80, 40), Magick::Color("green")), "JPEG"),
        std::string(halves_jpeg("red", "blue").size(), 'x'),  // same length, other bytes
    };
    for (const auto& replacement : replacements) {
        pdf_test::write_file(file("background.jpg"), halves_jpeg("red", "blue"));
        // Older than the rewrite below, however coarse the file system's clock.
        std::filesystem::last_write_time(file("background.jpg"),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
        pdf_engine e;
        start(e);
        ASSERT_TRUE(e.insert_image_file(file("background.jpg"), 0, 0, 100, 50)) << e.last_error();
        pdf_test::write_file(file("background.jpg"), replacement);
        EXPECT_FALSE(e.close_file());
        EXPECT_NE(e.last_error().find("background.jpg"), std::string::npos) << e.last_error();
        EXPECT_FALSE(std::filesystem::exists(file("album.pdf")));
    }
}

// A picture file is read only as far as its markers when it is placed; the rest is copied into
// the PDF when it is written, byte for byte, and no image's bytes stay in memory in between.
TEST_F(engine_images, many_passed_through_files_are_copied_exactly_without_being_held_in_memory) {
    const std::string picture = long_halves_jpeg();
    constexpr int count = 16;
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.push_back(with_comment(picture, "copy " + std::to_string(i)));
        pdf_test::write_file(file("photo" + std::to_string(i) + ".jpg"), pictures.back());
    }
    pdf_engine e;
    set_up_document(e);
    const std::size_t before = heap_in_use();
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(e.append());
        e.set_page_width(200);
        e.set_page_height(100);
        // 800 px on 300 pt is 192 ppi, within the limit of 300: the picture passes through.
        ASSERT_TRUE(e.insert_image_file(file("photo" + std::to_string(i) + ".jpg"), 0, 0, 300, 150))
            << e.last_error();
    }
    const std::size_t held = heap_in_use() - std::min(before, heap_in_use());
    EXPECT_LT(held, picture.size() * count / 8) << "bytes held after placing " << count << " pictures";
    ASSERT_TRUE(e.close_file()) << e.last_error();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(file("album.pdf")));
    EXPECT_EQ(page_image_data(file("album.pdf")), pictures);
    const auto page = pdf_test::render_page(file("album.pdf"), count);
    EXPECT_TRUE(is_red(mean_around(page, 40, 50)));
    EXPECT_TRUE(is_blue(mean_around(page, 160, 50)));
}

// Documents finished and written on threads of their own while the engine makes the next, as the
// faces of a per-face album are: each file holds its own pictures byte for byte, the placed file's
// and one from memory, which waits in the spill file until its document is written.
TEST_F(engine_images, documents_written_on_other_threads_while_the_next_is_made_keep_their_pictures) {
    const std::string picture = long_halves_jpeg();
    const std::string from_memory = halves_jpeg("red", "blue");
    constexpr int count = 8;
    std::vector<std::string> placed;
    std::vector<std::thread> writers;
    std::vector<std::string> errors(count, "not written");
    pdf_engine e;
    for (int i = 0; i < count; ++i) {
        const std::string name = "face" + std::to_string(i);
        placed.push_back(with_comment(picture, name));
        pdf_test::write_file(file(name + ".jpg"), placed.back());
        ASSERT_TRUE(e.create_new_pdf(file(name + ".pdf")));
        ASSERT_TRUE(e.set_save_new_image_format(true));
        ASSERT_TRUE(e.set_resolution(300));
        ASSERT_TRUE(e.append());
        e.set_page_width(200);
        e.set_page_height(100);
        ASSERT_TRUE(e.insert_image_file(file(name + ".jpg"), 0, 0, 300, 150)) << e.last_error();
        ASSERT_TRUE(e.insert_image_from_buffer(0, 0, 20, 10, with_comment(from_memory, name), 1)) << e.last_error();
        std::optional<finished_pdf> finished = e.finish_pdf();
        ASSERT_TRUE(finished) << e.last_error();
        EXPECT_FALSE(e.append()) << "the engine holds no document once it is finished";
        writers.emplace_back([document = std::move(*finished), &error = errors[i]]() mutable {
            error = document.write() ? "" : document.error();
        });
    }
    for (std::thread& writer : writers) writer.join();
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path written = file("face" + std::to_string(i) + ".pdf");
        SCOPED_TRACE(written.filename().string());
        EXPECT_EQ(errors[i], "");
        EXPECT_TRUE(pdf_test::qpdf_check_clean(written));
        const std::vector<std::string> data = page_image_data(written);
        ASSERT_EQ(data.size(), 2u);
        EXPECT_TRUE(std::find(data.begin(), data.end(), placed[i]) != data.end());
        const auto page = pdf_test::render_page(written);
        EXPECT_TRUE(is_red(mean_around(page, 40, 50)));
        EXPECT_TRUE(is_blue(mean_around(page, 160, 50)));
    }
}

// A render reads a placed file's bytes into memory; the write after it still copies them past qpdf.
TEST_F(engine_images, a_page_rendered_before_the_write_keeps_its_picture_exact) {
    constexpr int pixel_rgb = 2, format_jpeg = 1;
    const std::string picture = long_halves_jpeg();
    pdf_test::write_file(file("photo.jpg"), picture);
    pdf_engine e;
    start(e);
    ASSERT_TRUE(e.insert_image_file(file("photo.jpg"), 0, 0, 300, 150)) << e.last_error();
    ASSERT_TRUE(e.render_page_to_image(1, file("before.jpg"), 72, 0, 0, 0, pixel_rgb, 0, format_jpeg))
        << e.last_error();
    ASSERT_TRUE(e.close_file()) << e.last_error();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(file("album.pdf")));
    EXPECT_EQ(page_image_data(file("album.pdf")), std::vector<std::string>{picture});
}

// Files are stored once when all their bytes agree, although only their starts are read when they
// are placed.
TEST_F(engine_images, placed_files_are_shared_only_when_every_byte_agrees) {
    const std::string picture = long_halves_jpeg();
    std::string other_end = picture;
    other_end[picture.size() - 100] ^= 0x55;
    pdf_test::write_file(file("photo.jpg"), picture);
    pdf_test::write_file(file("copy.jpg"), picture);
    pdf_test::write_file(file("other.jpg"), other_end);
    struct pairing {
        const char* second;
        std::size_t images;
    };
    const pairing pairings[] = {
        {"photo.jpg", 1},  // the same file twice
        {"copy.jpg", 1},   // a copy under another name
        {"other.jpg", 2},  // the same size and start, another end
    };
    for (const auto& [second, images] : pairings) {
        SCOPED_TRACE(second);
        pdf_engine e;
        start(e);
        ASSERT_TRUE(e.insert_image_file(file("photo.jpg"), 0, 0, 300, 150)) << e.last_error();
        ASSERT_TRUE(e.insert_image_file(file(second), 0, 0, 300, 150)) << e.last_error();
        ASSERT_TRUE(e.close_file()) << e.last_error();
        const auto data = page_image_data(file("album.pdf"));
        EXPECT_EQ(data.size(), images);
        EXPECT_EQ(data.back(), pdf_test::read_file(file(second)));
    }
}

// Prepared pictures whose compressed pixels agree are one image only when they are the same
// picture: the same rows in other proportions, or under another colour profile, are another one.
TEST_F(engine_images, prepared_pictures_are_shared_only_when_size_and_profile_agree) {
    ensure_magick();
    Magick::Image stripes(Magick::Geometry(4, 2), Magick::Color("white"));
    stripes.pixelColor(0, 0, Magick::Color("red"));
    stripes.pixelColor(0, 1, Magick::Color("red"));
    const flate_image first = flate_image_of(stripes);
    std::string profile(128, '\0');
    profile.replace(16, 4, "RGB ");
    struct variant {
        const char* name;
        std::function<void(flate_image&)> change;
        std::size_t images;
    };
    const variant variants[] = {
        {"the same picture", [](flate_image&) {}, 1},
        {"other proportions", [](flate_image& f) { std::swap(f.width, f.height); }, 2},
        {"another profile", [&](flate_image& f) { f.icc_profile = profile; }, 2},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        flate_image second = first;
        v.change(second);
        pdf_engine e;
        start(e);
        ASSERT_TRUE(e.insert_flate_image(0, 0, 100, 50, first)) << e.last_error();
        ASSERT_TRUE(e.insert_flate_image(100, 0, 100, 50, second)) << e.last_error();
        ASSERT_TRUE(e.close_file()) << e.last_error();
        EXPECT_EQ(page_image_data(file("album.pdf")).size(), v.images);
    }
}

// A change to a placed file between placing and writing fails the write with the file's name,
// leaving the old PDF as it was and no temporary file; the change may lie beyond the bytes read
// when placing.
TEST_F(engine_images, a_placed_file_changed_removed_or_cut_short_fails_the_write_and_keeps_the_old_pdf) {
    const std::string picture = long_halves_jpeg();
    std::string tail_changed = picture;
    tail_changed[picture.size() - 100] ^= 0x55;
    std::string head_changed = picture;
    head_changed[picture.size() / 8] ^= 0x55;
    struct change {
        const char* name;
        std::optional<std::string> replacement;  // none: the file is removed
        bool keep_time;                          // the old modification time set back
    };
    const change changes[] = {
        {"same size, other bytes near the end", tail_changed, false},
        {"same size and time, other bytes near the start", head_changed, true},
        {"cut short", picture.substr(0, picture.size() / 2), false},
        {"grown", picture + picture, false},
        {"removed", std::nullopt, false},
    };
    for (const auto& [name, replacement, keep_time] : changes) {
        SCOPED_TRACE(name);
        pdf_test::write_file(file("photo.jpg"), picture);
        // Older than the rewrite below, however coarse the file system's clock.
        const auto placed_time = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5);
        std::filesystem::last_write_time(file("photo.jpg"), placed_time);
        pdf_engine e;
        start(e);
        ASSERT_TRUE(e.insert_image_file(file("photo.jpg"), 0, 0, 300, 150)) << e.last_error();
        if (replacement) pdf_test::write_file(file("photo.jpg"), *replacement);
        else std::filesystem::remove(file("photo.jpg"));
        if (keep_time) std::filesystem::last_write_time(file("photo.jpg"), placed_time);
        pdf_test::write_file(file("album.pdf"), "the album written before");
        EXPECT_FALSE(e.close_file());
        EXPECT_NE(e.last_error().find("photo.jpg"), std::string::npos) << e.last_error();
        EXPECT_EQ(pdf_test::read_file(file("album.pdf")), "the album written before");
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename() != "photo.jpg") left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"album.pdf"});
    }
}

}  // namespace

// Image XObjects: pass-through, decoding, the resolution limit and colour, checked with qpdf,
// pdftoppm and GraphicsMagick.
#include <Magick++.h>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "pdf/image_embed.h"
#include "pdf/image_jpeg.h"
#include "pdf/magick_start.h"

namespace {

// Magick has to be started before its first Image or Color is built, so the pictures drawn in
// these tests start from this helper.
Magick::Image solid(int width, int height, const char* colour) {
    ensure_magick();
    return Magick::Image(Magick::Geometry(width, height), Magick::Color(colour));
}

// Takes the image by value, so the caller's picture keeps its own colour model.
Magick::Image cmyk(Magick::Image image) {
    image.type(Magick::ColorSeparationType);
    return image;
}

// Left half `left`, right half `right`: shows a mirrored or swapped placement.
Magick::Image halves(int width, int height, const char* left, const char* right) {
    auto image = solid(width, height, left);
    image.fillColor(Magick::Color(right));
    // The rectangle is given by two corners, not by a corner and a size. For a width of 400 it
    // covers x from 200 to the right edge.
    image.draw(Magick::DrawableRectangle(width / 2, 0, width, height));
    return image;
}

std::string jpeg(Magick::Image image, int quality = 95) {
    image.quality(quality);
    return encoded_image(image, "JPEG");
}

// The defaults give a box of 72 x 72 pt and frame 1, so a test may write just `{{bytes}}`. A 40 px
// picture then lies at 40 ppi, well below the limit of 300, and keeps its pixels.
struct placed_image {
    std::string bytes;
    double width_pt = 72;
    double height_pt = 72;
    int index = 1;
};

// One page the size of the first image box, each image placed from the lower-left corner.
class image_test : public ::testing::Test {
protected:
    // Places the images through one store, saves the PDF and returns the image objects read back
    // from the saved file, in the order given. The list must not be empty, since the page size
    // comes from its first entry.
    std::vector<QPDFObjectHandle> write_pdf(const std::vector<placed_image>& images) {
        QPDF pdf;
        pdf.emptyPDF();
        // One store serves the whole page, so equal images within a call can share an object; a
        // later call starts with a new document and a new store.
        image_store store(pdf);
        std::vector<QPDFObjectHandle> made;
        auto xobjects = QPDFObjectHandle::newDictionary();
        std::string content;
        for (const auto& image : images) {
            made.push_back(store.image_for(image.bytes, image.index, image.width_pt, image.height_pt, options));
            const std::string name = "/Im" + std::to_string(made.size());
            xobjects.replaceKey(name, made.back());
            // An image XObject fills the unit square, and `cm` stretches that square to the box in
            // points. `q` and `Q` keep one image's matrix from multiplying into the next.
            // std::to_string writes plain decimals without an exponent, which PDF number syntax
            // would not accept.
            content += "q " + std::to_string(image.width_pt) + " 0 0 " + std::to_string(image.height_pt) +
                       " 0 0 cm " + name + " Do Q\n";
        }
        auto resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        auto page = QPDFObjectHandle::parse("<< /Type /Page >>");
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                         0, 0, images.front().width_pt, images.front().height_pt)));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        pdf.addPage(pdf.makeIndirectObject(page), false);
        QPDFWriter writer(pdf, pdf_file.c_str());
        writer.write();
        return read_back_images();
    }

    std::vector<QPDFObjectHandle> read_back_images() {
        // The handles returned here load their data through this QPDF, so the fixture keeps it
        // alive. The next write_pdf replaces it, so finish with the handles of one write before
        // starting another.
        written = std::make_shared<QPDF>();
        written->processFile(pdf_file.c_str());
        std::vector<QPDFObjectHandle> images;
        auto first = written->getAllPages().front();
        auto xobjects = first.getKey("/Resources").getKey("/XObject");
        // Stops at the first missing number, which works because write_pdf names the images /Im1,
        // /Im2 and so on without gaps.
        for (std::size_t i = 1; xobjects.hasKey("/Im" + std::to_string(i)); ++i)
            images.push_back(xobjects.getKey("/Im" + std::to_string(i)));
        return images;
    }

    // The page drawn by poppler at 72 dpi: the colour at (x, y) from the top left.
    std::array<int, 4> rendered_rgb(int x, int y) {
        // Renders the file anew on each call, so it shows the latest write_pdf. One pixel is one
        // point, so x and y must stay inside the first image's box.
        const pdf_test::rgb p = pdf_test::render_page(pdf_file).at(x, y);
        // The fourth element is 0 to match the wanted colours, whose fourth element is 0 or left
        // out.
        return {p.r, p.g, p.b, 0};
    }

    std::string qpdf_check() { return pdf_test::run("qpdf --check " + pdf_test::quoted(pdf_file)); }

    // Tests change single options between writes. GoogleTest builds a new fixture for each test,
    // so such a change does not reach the next one.
    image_options options{true, 80, 300, 8};
    pdf_test::scratch_folder folder;
    // Must be declared after `folder`, because members are initialised in order of declaration and
    // this one reads folder.path.
    std::filesystem::path pdf_file = folder.path / "images.pdf";
    std::shared_ptr<QPDF> written;
};

// Compares each channel by itself, with the tolerance included: at 12, a channel of 243 passes for
// 255 and 242 fails. EXPECT_PRED3 passes all three arguments, so the default serves direct calls
// only.
bool near(const std::array<int, 4>& got, const std::array<int, 4>& want, int tolerance = 12) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
}

// The bytes as stored, with no filter undone. For a /DCTDecode image that is the JPEG file itself,
// which lets a test compare it with its source.
std::string raw_data(QPDFObjectHandle stream) {
    auto buffer = stream.getRawStreamData();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

// The bytes after the stream's filters are undone, so a profile can be compared whether or not it
// was compressed.
std::string stream_data(QPDFObjectHandle stream) {
    auto buffer = stream.getStreamData();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

// A colour space is either a plain name such as /DeviceRGB or an array led by its family name,
// such as [/ICCBased stream]. Anything else gives an empty string.
std::string name_of(QPDFObjectHandle value) {
    return value.isName() ? value.getName() : value.isArray() ? value.getArrayItem(0).getName() : "";
}

TEST(image_resolution_limit, axes_above_the_limit_come_down_to_it_and_never_go_up) {
    const image_options limit{true, 80, 300, 8};
    const double mm100 = 100 / 25.4 * 72;
    struct limit_case { const char* name; int w, h; double w_pt, h_pt; image_options options; int want_w, want_h; };
    // 100 mm is 283.46 pt, and 283.46 / 72 * 300 = 1181.1, rounded up to 1182; two thirds of it
    // give 787.4, so 788. Each axis is limited by itself, so 6000 x 100 becomes 1182 x 100 and the
    // pixels lose their proportions. 240 pt allows exactly 1000 px.
    const limit_case cases[] = {
        {"6000 px on 100 mm at 300 ppi", 6000, 4000, mm100, mm100 * 2 / 3, limit, 1182, 788},
        {"below the limit stays", 600, 400, mm100, mm100, limit, 600, 400},
        {"one axis only", 6000, 100, mm100, mm100, limit, 1182, 100},
        {"mirrored box counts its length", 6000, 4000, -mm100, -mm100, limit, 1182, 1182},
        {"exact fit gains no pixel", 1000, 1000, 240, 240, limit, 1000, 1000},
        {"save-new-format off", 6000, 4000, mm100, mm100, {false, 80, 300, 8}, 6000, 4000},
        {"resolution 0", 6000, 4000, mm100, mm100, {true, 80, 0, 8}, 6000, 4000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limited_pixel_size(c.w, c.h, c.w_pt, c.h_pt, c.options), std::make_pair(c.want_w, c.want_h)) << c.name;
}

TEST_F(image_test, jpegs_within_the_limit_pass_through_byte_for_byte) {
    auto progressive = solid(40, 40, "blue");
    // Line interlacing makes the JPEG encoder write a progressive file.
    progressive.interlaceType(Magick::LineInterlace);
    const std::string profile = pdf_test::read_file(MEDIA_TEST_DATA "/images_srgb.icc");
    auto tagged = solid(40, 40, "green");
    tagged.iccColorProfile(Magick::Blob(profile.data(), profile.size()));
    auto grey = solid(40, 40, "gray50");
    grey.type(Magick::GrayscaleType);
    struct pass_case { const char* name; std::string bytes; const char* space; bool decode_array; };
    const pass_case cases[] = {
        {"RGB", jpeg(solid(40, 40, "red")), "/DeviceRGB", false},
        {"grey", jpeg(grey), "/DeviceGray", false},
        {"Adobe CMYK", jpeg(cmyk(solid(40, 40, "red"))), "/DeviceCMYK", true},
        {"progressive", jpeg(progressive), "/DeviceRGB", false},
        {"ICC-tagged", jpeg(tagged), "/ICCBased", false},
    };
    for (const auto& c : cases) {
        auto images = write_pdf({{c.bytes}});
        ASSERT_EQ(images.size(), 1u) << c.name;
        // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
        EXPECT_TRUE(raw_data(images[0]) == c.bytes) << c.name;
        EXPECT_EQ(images[0].getDict().getKey("/Filter").getName(), "/DCTDecode") << c.name;
        EXPECT_EQ(name_of(images[0].getDict().getKey("/ColorSpace")), c.space) << c.name;
        // Adobe CMYK JPEGs hold their inks inverted. As the bytes are passed through unchanged,
        // the /Decode array has to turn the values round for the reader.
        EXPECT_EQ(images[0].getDict().hasKey("/Decode"), c.decode_array) << c.name;
        EXPECT_NE(qpdf_check().find("No syntax or stream encoding errors"), std::string::npos) << c.name;
    }
}

// A solid RGB picture written with arithmetic coding, which PDF readers need not decode.
std::string arithmetic_coded_jpeg(int width, int height, const std::array<unsigned char, 3>& colour) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself. `data` and `size` are valid only
    // after jpeg_finish_compress, and the buffer is the caller's to free.
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the coding parameters, so arith_code has
    // to be switched on after it.
    jpeg_set_defaults(&info);
    info.arith_code = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), colour.begin(), colour.end());
    // Every scanline is the same colour, so one row is handed over again until the height is
    // reached.
    JSAMPROW rows[] = {row.data()};
    while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return bytes;
}

// The start of a file is judged without the rest only when it reaches the first scan: the
// markers before it may still hold the ICC profile or the Adobe marker.
TEST(jpeg_facts, bytes_that_end_before_the_first_scan_tell_nothing) {
    const std::string whole = jpeg(solid(8, 8, "red"));
    // FF DA is the start-of-scan marker. Cutting right after these two bytes must be enough for
    // the facts, and cutting right before them must not.
    const std::size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    EXPECT_TRUE(read_jpeg_facts(whole));
    EXPECT_TRUE(read_jpeg_facts(whole.substr(0, scan + 2)));
    EXPECT_FALSE(read_jpeg_facts(whole.substr(0, scan)));  // every segment before the scan complete
}

TEST_F(image_test, a_jpeg_coded_beyond_what_pdf_reads_is_re_encoded) {
    const std::string arithmetic = arithmetic_coded_jpeg(40, 40, {255, 0, 0});
    // Makes sure the fixture really is a JPEG that yields no facts; otherwise the test could pass
    // on a file that was merely copied.
    ASSERT_FALSE(read_jpeg_facts(arithmetic));
    auto images = write_pdf({{arithmetic}});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].getDict().getKey("/Filter").getName(), "/DCTDecode");
    const auto stored = read_jpeg_facts(raw_data(images[0]));
    ASSERT_TRUE(stored) << "stored as baseline or progressive JPEG";
    EXPECT_EQ(stored->width, 40);
    EXPECT_TRUE(near(rendered_rgb(36, 36), {255, 0, 0, 0}));
}

TEST_F(image_test, icc_profile_is_carried_unless_flag_16) {
    const std::string profile = pdf_test::read_file(MEDIA_TEST_DATA "/images_srgb.icc");
    auto tagged = solid(40, 40, "green");
    tagged.iccColorProfile(Magick::Blob(profile.data(), profile.size()));
    const std::string bytes = jpeg(tagged);
    auto space = write_pdf({{bytes}})[0].getDict().getKey("/ColorSpace");
    ASSERT_TRUE(space.isArray());
    // Item 1 of an /ICCBased array is the profile stream, and its /N is the number of colour
    // components, 3 for RGB.
    EXPECT_TRUE(stream_data(space.getArrayItem(1)) == profile);
    EXPECT_EQ(space.getArrayItem(1).getDict().getKey("/N").getIntValue(), 3);
    // Adds 16 to the fixture's flags of 8. The profile is then dropped and the same bytes are
    // described as plain /DeviceRGB.
    options.gstate_flags = 8 | 16;
    EXPECT_EQ(name_of(write_pdf({{bytes}})[0].getDict().getKey("/ColorSpace")), "/DeviceRGB");
}

TEST_F(image_test, cmyk_jpeg_renders_with_its_colours_passed_through_and_scaled) {
    // Inverted ink would show red as cyan and yellow as blue.
    const std::string bytes = jpeg(cmyk(halves(400, 40, "red", "yellow")));
    // 400 px on 400 pt is 72 ppi, below the limit of 300, so this write passes the JPEG through.
    write_pdf({{bytes, 400, 40}});
    EXPECT_PRED3(near, rendered_rgb(50, 20), (std::array<int, 4>{255, 0, 0, 0}), 40);
    EXPECT_PRED3(near, rendered_rgb(350, 20), (std::array<int, 4>{255, 255, 0, 0}), 40);
    options.resolution = 36;   // 400 px on 400 pt: scaled to 200 px and re-encoded
    auto images = write_pdf({{bytes, 400, 40}});
    EXPECT_EQ(images[0].getDict().getKey("/Width").getIntValue(), 200);
    // The re-encoded CMYK JPEG needs its /Decode array as much as the original; the colours
    // rendered below would come out inverted if the two disagreed.
    EXPECT_TRUE(images[0].getDict().hasKey("/Decode"));
    EXPECT_PRED3(near, rendered_rgb(50, 20), (std::array<int, 4>{255, 0, 0, 0}), 40);
    EXPECT_PRED3(near, rendered_rgb(350, 20), (std::array<int, 4>{255, 255, 0, 0}), 40);
}

TEST_F(image_test, a_6000_px_image_on_100_mm_at_300_ppi_is_stored_1182_px_wide) {
    const double mm100 = 100 / 25.4 * 72;
    auto images = write_pdf({{jpeg(halves(6000, 4000, "red", "blue"), 75), mm100, mm100 * 2 / 3}});
    EXPECT_EQ(images[0].getDict().getKey("/Width").getIntValue(), 1182);
    EXPECT_EQ(images[0].getDict().getKey("/Height").getIntValue(), 788);
    EXPECT_EQ(images[0].getDict().getKey("/Filter").getName(), "/DCTDecode");
    // The width is read from the JPEG's own header too, since /Width alone would not show that the
    // pixels were really scaled.
    const auto facts = read_jpeg_facts(raw_data(images[0]));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 1182);
    // The page is about 283 x 189 pixels with the colour change near x = 142, so 20 and 260 lie
    // well inside the halves.
    EXPECT_PRED3(near, rendered_rgb(20, 20), (std::array<int, 4>{255, 0, 0, 0}), 20);
    EXPECT_PRED3(near, rendered_rgb(260, 20), (std::array<int, 4>{0, 0, 255, 0}), 20);
}

TEST_F(image_test, png_and_tiff_are_decoded_flate_compressed_and_keep_their_model) {
    auto with_alpha = solid(40, 40, "transparent");
    with_alpha.fillColor(Magick::Color("red"));
    // Both corners belong to the rectangle, so columns 0 to 19 turn red and 20 to 39 stay
    // transparent. With these options the transparent half is merged into white and no /SMask is
    // written.
    with_alpha.draw(Magick::DrawableRectangle(0, 0, 19, 40));
    auto deep = solid(40, 40, "#00ff00");
    deep.depth(16);
    struct decoded_case { const char* name; std::string bytes; const char* space; std::array<int, 4> left, right; };
    const decoded_case cases[] = {
        {"PNG with alpha on white", encoded_image(with_alpha, "PNG"), "/DeviceRGB", {255, 0, 0}, {255, 255, 255}},
        {"16-bit PNG", encoded_image(deep, "PNG"), "/DeviceRGB", {0, 255, 0}, {0, 255, 0}},
        {"CMYK TIFF", encoded_image(cmyk(halves(40, 40, "red", "yellow")), "TIFF"), "/DeviceCMYK",
         {255, 0, 0}, {255, 255, 0}},
    };
    for (const auto& c : cases) {
        auto images = write_pdf({{c.bytes, 40, 40}});
        EXPECT_EQ(images[0].getDict().getKey("/Filter").getName(), "/FlateDecode") << c.name;
        EXPECT_EQ(images[0].getDict().getKey("/BitsPerComponent").getIntValue(), 8) << c.name;
        EXPECT_EQ(name_of(images[0].getDict().getKey("/ColorSpace")), c.space) << c.name;
        EXPECT_FALSE(images[0].getDict().hasKey("/SMask")) << c.name;
        EXPECT_PRED3(near, rendered_rgb(5, 20), c.left, 40) << c.name;
        EXPECT_PRED3(near, rendered_rgb(35, 20), c.right, 40) << c.name;
    }
}

TEST_F(image_test, frame_index_picks_the_frame_of_a_two_frame_tiff) {
    std::vector<Magick::Image> frames{solid(20, 20, "red"), solid(20, 20, "blue")};
    Magick::Blob blob;
    // A blob has no file name to take the format from, so each frame must be told it is TIFF
    // before writeImages.
    for (auto& frame : frames) frame.magick("TIFF");
    Magick::writeImages(frames.begin(), frames.end(), &blob);
    const std::string bytes(static_cast<const char*>(blob.data()), blob.length());
    // Frames count from 1: index 2 gives the blue second frame, index 1 the red first one.
    write_pdf({{bytes, 20, 20, 2}});
    EXPECT_PRED3(near, rendered_rgb(10, 10), (std::array<int, 4>{0, 0, 255, 0}), 20);
    write_pdf({{bytes, 20, 20, 1}});
    EXPECT_PRED3(near, rendered_rgb(10, 10), (std::array<int, 4>{255, 0, 0, 0}), 20);
}

TEST_F(image_test, identical_images_are_stored_once) {
    const std::string background = jpeg(solid(40, 40, "yellow"));
    const std::string other = jpeg(solid(40, 40, "cyan"));
    // 40 px is 40 ppi on 72 pt and 20 ppi on 144 pt. Both are below 300, so neither box asks for
    // scaling and the pixels to store are the same.
    auto images = write_pdf({{background}, {background}, {other}, {background, 144, 144}});
    ASSERT_EQ(images.size(), 4u);
    // Each placement has its own /Im name, so four entries come back; equal object numbers show
    // that they point to one stored image.
    EXPECT_EQ(images[0].getObjGen(), images[1].getObjGen());
    EXPECT_NE(images[0].getObjGen(), images[2].getObjGen());
    EXPECT_EQ(images[0].getObjGen(), images[3].getObjGen());   // a larger box needs no other pixels
}

TEST_F(image_test, bytes_that_are_no_image_are_refused) {
    QPDF pdf;
    pdf.emptyPDF();
    image_store store(pdf);
    // The second string opens with the JPEG start marker, so it gets past a check of the first
    // bytes and must fail later. Its length of 12 is the 11 characters plus the closing zero.
    for (const std::string& bytes : {std::string("not an image"), std::string("\xFF\xD8\xFF\xE0 broken", 12)})
        EXPECT_THROW(store.image_for(bytes, 1, 72, 72, options), std::exception);
    // A real JPEG cut after 40 bytes, before its first scan, so neither the facts nor a decoder
    // can make a picture of it.
    EXPECT_THROW(store.image_for(jpeg(solid(8, 8, "red")).substr(0, 40) + "x", 1, 72, 72, options), std::exception);
}

}  // namespace

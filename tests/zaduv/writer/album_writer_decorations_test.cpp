// The sheet decorations as the album writer calls them in a whole job, judged by independent
// readers: qpdf --check, pdffonts, pdftotext, zbarimg and the page's content stream.
#include <gtest/gtest.h>

#include <Magick++.h>
#include <algorithm>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"
#include "zaduv/decorations/decoration_readers.h"
#include "zaduv/writer/album_job_fixture.h"
#include "zaduv/writer/album_writer.h"

namespace {

using namespace decoration_readers;

class decorated_album : public pdf_test::pdf_files {};

TEST_F(decorated_album, album_job_with_every_decoration_writes_a_sound_sheet_with_readable_codes) {
    QStringList files;
    for (int k = 1; k <= 2; ++k) {
        files << QString::fromStdString(file("p" + std::to_string(k) + ".jpg").string());
        write_file(files.back(), plain_jpeg(QSize(118, 177), 30));
    }
    // The default front picture is a coloured cover: its codes scan by the quiet zones of their
    // own white ground.
    ensure_magick();
    const std::string cover = encoded_image(Magick::Image(Magick::Geometry(118, 177), Magick::Color("#e0a030")), "JPEG");
    pdf_test::write_file(files[0].toStdString(), cover);
    album_job_settings job = picture_album(files, 100, 150, 30, 2, QString::fromStdString(dir_.string()));
    add_every_decoration(job);  // its pages 1 and 2 in the marked pages
    pdf_engine engine;
    const album_writer_result result = album_writer(job, engine, {}).run();
    ASSERT_EQ(result.status, "END") << result.message.toStdString();
    const std::filesystem::path pdf = result.pdf_out.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
    EXPECT_EQ(pdf_test::content_problems(pdf), std::vector<std::string>{});
    const QStringList fonts = QString::fromStdString(pdf_test::run("pdffonts " + pdf_test::quoted(pdf)))
                                  .split('\n', Qt::SkipEmptyParts)
                                  .mid(2);
    EXPECT_GE(fonts.size(), 2) << fonts.join('\n').toStdString();
    for (const QString& font : fonts) EXPECT_TRUE(font.contains(" yes yes ")) << font.toStdString();
    const std::string text = pdf_test::run("pdftotext " + pdf_test::quoted(pdf) + " -");
    for (const char* expected : {"Page 1", "Page 2", "Wedding", "Front", "Sheet 1 of 1", "Vintrel Lab", "ALBUM-1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    auto codes = decoded_codes(pdf);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"CODE-128:ALBUM-1", "QR-Code:Order\nWedding"}));
    const auto ops = pdf_test::page_operators(pdf, 1);
    const auto colours = fill_colours(ops);
    EXPECT_NE(std::find(colours.begin(), colours.end(), "0 1 1 0 k"), colours.end());  // the red text run
    std::vector<std::string> strokes;
    for (const auto& op : named_ops(ops, "K")) strokes.push_back(pdf_test::written(op));
    EXPECT_NE(std::find(strokes.begin(), strokes.end(), "0 1 1 0 K"), strokes.end());  // cut marks
    EXPECT_NE(std::find(strokes.begin(), strokes.end(), "0 0 0 1 K"), strokes.end());  // border
    EXPECT_EQ(named_ops(ops, "c").size(), 4u * 4 * 2);  // four circles and their white rings, four curves each
}

}  // namespace

/*
 * Runs the conversion job on real JPEG files in temporary folders and judges it by the files it
 * leaves behind as well as by the result it returns. A typical test puts inputs into a job_folder,
 * builds settings whose per-file lists run parallel to the input list, runs the job, and reads the
 * outputs back through GraphicsMagick or Qt. The job_refusal tests call the check made before a
 * start and pass the picture sizes in. The last tests run a longer list to compare one worker with
 * several and to pin the order of outputs, the progress calls and what a cancel leaves.
 */
#include <gtest/gtest.h>

#include <Magick++.h>
#include <functional>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "common/comma_locale.h"
#include "common/file_size_limit.h"
#include "common/jpeg_fixtures.h"
#include "common/one_core.h"
#include "jpegtools/jpeg_geometry.h"
#include "jpegtools/jpeg_intake.h"
#include "jpegtools/jpeg_jpeg_job.h"
#include "pdf/machine_capacity.h"
#include "pdf/magick_start.h"

namespace {

// A folder of inputs with its empty "New_Jpegs" beside them.
struct job_folder {
    // Must be declared before nf, whose initialiser calls dir.filePath. The folder and all in it
    // are deleted when the job_folder goes out of scope, so outputs have to be read before then.
    QTemporaryDir dir;
    QString nf = dir.filePath("New_Jpegs");
    job_folder() { QDir().mkpath(nf); }

    QFileInfo add(const QString& name, const QByteArray& jpeg) {
        write_file(dir.filePath(name), jpeg);
        return QFileInfo(dir.filePath(name));
    }
    QString out(const QString& name) const { return QDir(nf).filePath(name); }
    // Hidden files are listed too, so a leftover temporary file with a leading dot makes a test
    // fail. Names come sorted, which the comparisons with literal lists rely on.
    QStringList written() const { return QDir(nf).entryList(QDir::Files | QDir::Hidden); }
};

// Gives each per-file list one entry per input, all alike. With files = 0 the lists stay empty for
// mixed_inputs to fill. Settings not named here, such as the quality, keep their defaults.
jpeg_jpeg_settings settings_for(const job_folder& f, int files, int res, int max_res, int parts = 1) {
    jpeg_jpeg_settings s;
    s.m_max_res = max_res;
    s.nf = f.nf;
    for (int i = 0; i < files; ++i) {
        s.m_res << res;
        s.m_parts << parts;
        s.m_rot << 0;
    }
    return s;
}

jpeg_jpeg_result run_job(const jpeg_jpeg_settings& s, const QList<QFileInfo>& files) {
    jpeg_jpeg_job job(s, files);
    return job.run([](int) {});
}

// Gives the invalid QSize() unless the answer has exactly two fields. The damage test uses this to
// show that an output does not exist.
QSize pixel_size(const QString& path) {
    const QStringList wh = gm_identify(path, "%w %h").split(' ');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

// JPEG is lossy, so colours are compared with a tolerance of 60 per channel. Pure red and pure
// blue differ by 255 in two channels and cannot be taken for each other.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 &&
           std::abs(a.blue() - b.blue()) < 60;
}

}  // namespace

TEST(jpeg_jpeg_job, every_camera_orientation_comes_out_upright_without_its_tag) {
    const QSize upright(64, 48);
    job_folder f;
    QList<QFileInfo> files;
    for (int o = 1; o <= 8; ++o) files << f.add(QString("o%1.jpg").arg(o), oriented_jpeg(upright, o, 300));
    const jpeg_jpeg_result result = run_job(settings_for(f, 8, 300, 300), files);
    EXPECT_EQ(result.written, 8);
    EXPECT_TRUE(result.failed.isEmpty());

    for (int o = 1; o <= 8; ++o) {
        const QString out = f.out(QString("o%1.jpg").arg(o));
        // A tag left in place would make a viewer turn the already upright pixels a second time.
        EXPECT_EQ(gm_identify(out, "%[EXIF:Orientation]"), "") << "orientation " << o;
        const QImage image = read_with_qt(out);
        ASSERT_EQ(image.size(), upright) << "orientation " << o;
        // Orientations 1 to 4 are stored with the upright width and height, so the size check
        // would pass even if nothing had been turned. The colours at these points show it: a
        // left-right mirror swaps the first two, an upside-down picture moves the third.
        for (QPoint probe : {QPoint(12, 10), QPoint(52, 10), QPoint(32, 38)}) {
            const QColor expected = upright_mark_at(upright, probe.x(), probe.y());
            EXPECT_TRUE(near(image.pixelColor(probe), expected))
                << "orientation " << o << " at " << probe.x() << "," << probe.y();
        }
    }
}

TEST(jpeg_jpeg_job, odd_exif_is_written_as_it_stands) {
    // Orientation values outside 1 to 8 and an EXIF segment of junk: not turned, not refused.
    const QByteArray upright = oriented_jpeg(QSize(64, 48), 1, 300);
    // The segment length 0x001c is 28: 2 length bytes, 6 for the Exif header and 20 of filler. The
    // literal is split because the E would otherwise be read as another hex digit of \x1c, and the
    // size 10 is given because the text contains zero bytes.
    const QByteArray junk = QByteArray("\xff\xe1\x00\x1c" "Exif\0\0", 10) + QByteArray(20, '\xa5');
    struct Case { const char* why; QByteArray jpeg; };
    // The junk segment goes in after the first two bytes, the start marker that has to open a
    // JPEG.
    const Case cases[] = {{"orientation 0", with_orientation(upright, 0)},
                          {"orientation 9", with_orientation(upright, 9)},
                          {"junk EXIF", upright.left(2) + junk + upright.mid(2)}};
    for (const Case& c : cases) {
        job_folder f;
        const QFileInfo in = f.add("odd.jpg", c.jpeg);
        const jpeg_jpeg_result result = run_job(settings_for(f, 1, 300, 300), {in});
        ASSERT_EQ(result.written, 1) << c.why;
        const QImage image = read_with_qt(f.out("odd.jpg"));
        ASSERT_EQ(image.size(), QSize(64, 48)) << c.why;
        // Red on the left and blue on the right is the upright order, so the picture was neither
        // mirrored nor turned by half.
        EXPECT_TRUE(near(image.pixelColor(12, 10), Qt::red)) << c.why;
        EXPECT_TRUE(near(image.pixelColor(52, 10), Qt::blue)) << c.why;
    }
}

TEST(jpeg_jpeg_job, turns_then_resamples_to_the_maximum_resolution) {
    // A 400 x 300 camera file with orientation 6 at 300 ppi, written at 200 ppi.
    job_folder f;
    // oriented_jpeg takes the size as seen upright. Asked for 300 x 400 with orientation 6 it
    // stores 400 x 300, which the next line confirms.
    const QFileInfo in = f.add("cam.jpeg", oriented_jpeg(QSize(400, 300).transposed(), 6, 300));
    ASSERT_EQ(gm_identify(in.filePath(), "%w %h"), "400 300");
    const jpeg_jpeg_result result = run_job(settings_for(f, 1, 300, 200), {in});
    ASSERT_EQ(result.written, 1);
    // Upright the picture is 300 x 400; times 200/300 that is 200 x 266.67, and the fraction is
    // dropped.
    EXPECT_EQ(pixel_size(f.out("cam.jpg")), QSize(200, 266));
    EXPECT_EQ(gm_identify(f.out("cam.jpg"), "%x %y %U"), "200 200 PixelsPerInch");
    // settings_for sets no quality, so this pins the default of the settings.
    EXPECT_EQ(gm_identify(f.out("cam.jpg"), "%Q"), "90");
}

TEST(jpeg_jpeg_job, large_image_is_shrunk_to_its_exact_size) {
    job_folder f;
    const QFileInfo in = f.add("big.jpg", plain_jpeg(QSize(4000, 3000), 600));
    const jpeg_jpeg_result result = run_job(settings_for(f, 1, 600, 200), {in});
    ASSERT_EQ(result.written, 1);
    // 4000 x 200/600 = 1333.33, truncated to 1333, and 3000 gives 1000. The reduction is not a
    // whole divisor of the width, so halving the picture repeatedly would not arrive at this size.
    EXPECT_EQ(pixel_size(f.out("big.jpg")), QSize(1333, 1000));
}

TEST(jpeg_jpeg_job, removes_exif_iptc_and_xmp_and_keeps_the_colour_profile) {
    job_folder f;
    const QFileInfo in = f.add("meta.jpg", plain_jpeg(QSize(64, 48), 200, true));
    const QStringList before = gm_profiles(in.filePath());
    // Checked on the input first: if the fixture carried no metadata, finding none in the output
    // would prove nothing.
    ASSERT_EQ(before, (QStringList{"COLOR", "EXIF", "IPTC", "XMP"})) << before.join(",").toStdString();
    ASSERT_EQ(run_job(settings_for(f, 1, 200, 200), {in}).written, 1);
    const QStringList after = gm_profiles(f.out("meta.jpg"));
    EXPECT_EQ(after, QStringList{"COLOR"}) << after.join(",").toStdString();   // the ICC profile
}

namespace {

// Ink of one pixel, C M Y K from 0 to 255, read back by GraphicsMagick's command.
QList<int> cmyk_at(const QString& path, int x, int y) {
    QProcess gm;
    // Crops one pixel and writes it as raw 8-bit CMYK to standard output, which is four bytes. If
    // the command fails the list comes back empty, so a caller checks for four values before
    // indexing.
    gm.start("gm", {"convert", path, "-crop", QString("1x1+%1+%2").arg(x).arg(y), "-depth", "8", "cmyk:-"});
    gm.waitForFinished();
    QList<int> ink;
    // char may be signed; without the cast full ink would read as -1 instead of 255.
    for (char c : gm.readAllStandardOutput()) ink << uchar(c);
    return ink;
}

// 64 x 48 at 100 ppi: left half black ink only, right half no ink at all.
QByteArray print_jpeg(const char* kind) {
    ensure_magick();
    Magick::Image image(Magick::Geometry(64, 48), Magick::Color("white"));
    image.fillColor("black");
    // Both corners are included, so columns 0 to 31 are filled: 32 of the 64.
    image.draw(Magick::DrawableRectangle(0, 0, 31, 47));
    if (QByteArray(kind) == "cmyk") image.colorSpace(Magick::CMYKColorspace);
    if (QByteArray(kind) == "grey") image.type(Magick::GrayscaleType);
    if (QByteArray(kind) == "progressive") image.interlaceType(Magick::LineInterlace);
    image.magick("JPEG");
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(100, 100));
    Magick::Blob blob;
    image.write(&blob);
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
}

}  // namespace

TEST(jpeg_jpeg_job, print_shop_inputs_keep_their_colour_space) {
    // Doubled to 200 ppi and turned 30 degrees: the corners the turn opens must carry no ink.
    struct Case { const char* kind; const char* colour_space; };
    const Case cases[] = {{"cmyk", "CMYK"}, {"grey", "GRAYSCALE"}, {"progressive", "RGB"}};
    for (const Case& c : cases) {
        job_folder f;
        const QFileInfo in = f.add("print.jpg", print_jpeg(c.kind));
        // Makes sure the fixture really has the colour space under test before the job is judged
        // on keeping it.
        ASSERT_EQ(gm_identify(in.filePath(), "%[JPEG-Colorspace-Name]"), c.colour_space) << c.kind;
        jpeg_jpeg_settings s = settings_for(f, 1, 100, 200);
        s.m_rot = {30};
        ASSERT_EQ(run_job(s, {in}).written, 1) << c.kind;
        const QString out = f.out("print.jpg");
        EXPECT_EQ(gm_identify(out, "%[JPEG-Colorspace-Name]"), c.colour_space) << c.kind;
        const QStringList wh = gm_identify(out, "%w %h").split(' ');
        ASSERT_EQ(wh.size(), 2) << c.kind;
        const int w = wh[0].toInt(), h = wh[1].toInt();
        const QList<int> corner = cmyk_at(out, 1, 1);
        // At 200 ppi the picture is 128 x 96 before the turn, and the edge between the halves runs
        // through its centre. Turned by 30 degrees, a point 12 pixels to the side is still about
        // 10 pixels (12 x cos 30) from that edge, clear of blurring.
        const QList<int> ink = cmyk_at(out, w / 2 - 12, h / 2);    // inside the black half
        const QList<int> paper = cmyk_at(out, w / 2 + 12, h / 2);  // inside the white half
        ASSERT_EQ(corner.size(), 4) << c.kind;
        // The limits leave room for JPEG loss. A corner filled with black would show in the fourth
        // channel, one filled with a colour in the first three.
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_LT(corner[channel], 30) << c.kind << " corner, channel " << channel;
            EXPECT_LT(paper[channel], 30) << c.kind << " paper, channel " << channel;
        }
        EXPECT_GT(ink[3], 200) << c.kind << ": black ink";
    }
}

TEST(jpeg_jpeg_job, split_parts_overlap_by_the_length_typed) {
    // 1200 x 600 px at 300 ppi written at 150 ppi: 600 x 300. 0.5 in at 150 ppi is 75 px.
    struct Case { bool side_by_side; QSize part; };
    // Each part is half of the cut side plus the 75 px: 600/2 + 75 = 375 wide when side by side,
    // 300/2 + 75 = 225 high when stacked. The other side stays whole.
    const Case cases[] = {{true, {375, 300}}, {false, {600, 225}}};
    for (const Case& c : cases) {
        job_folder f;
        const QFileInfo in = f.add("wide.jpg", plain_jpeg(QSize(1200, 600), 300));
        jpeg_jpeg_settings s = settings_for(f, 1, 300, 150, 2);
        s.m_extend_image = 0.5;
        s.pref_unit = "in";
        s.side_by_side = c.side_by_side;
        ASSERT_EQ(run_job(s, {in}).written, 2);
        EXPECT_EQ(pixel_size(f.out("wide_1.jpg")), c.part);
        EXPECT_EQ(pixel_size(f.out("wide_2.jpg")), c.part);
    }
}

TEST(jpeg_jpeg_job, writes_the_same_files_under_a_comma_locale) {
    // Measured from its EXIF resolution, turned by 30 degrees, resampled and cut with an overlap.
    const auto run_in = [](job_folder& f) {
        const QFileInfo in = f.add("cam.jpg", exif_resolution_jpeg(QSize(600, 400), 300));
        const std::optional<jpeg_picture> picture = measure_jpeg(in);
        ASSERT_TRUE(picture);
        jpeg_jpeg_settings s = settings_for(f, 1, picture->x_res, 150, 2);
        s.m_rot = {30};
        s.m_extend_image = 0.25;
        s.pref_unit = "in";
        ASSERT_EQ(run_job(s, {in}).written, 2);
    };
    job_folder c_folder, german_folder;
    ASSERT_NO_FATAL_FAILURE(run_in(c_folder));
    {
        // Under this locale C library calls write 0.25 as 0,25 and stop reading at the point. The
        // block ends its effect before the outputs are compared, and ready() keeps the test from
        // passing on a machine where the locale could not be set.
        const comma_decimal_locale german;
        ASSERT_TRUE(german.ready());
        ASSERT_NO_FATAL_FAILURE(run_in(german_folder));
    }
    for (const char* name : {"cam_1.jpg", "cam_2.jpg"}) {
        // Two pictures that failed to load would also compare equal; the count checked in run_in
        // and the resolution read below guard against that.
        EXPECT_EQ(read_with_qt(german_folder.out(name)), read_with_qt(c_folder.out(name))) << name;
        EXPECT_EQ(gm_identify(german_folder.out(name), "%x %y %U"), "150 150 PixelsPerInch") << name;
    }
}

TEST(jpeg_jpeg_job, three_parts_cut_the_turned_image_without_overlap) {
    job_folder f;
    const QFileInfo in = f.add("strip.jpg", plain_jpeg(QSize(100, 500), 200));
    jpeg_jpeg_settings s = settings_for(f, 1, 200, 200, 3);
    s.m_rot = {90};   // 500 x 100 once turned
    // Has no effect with three parts, which is the point here: each comes out as 500/3 = 166.67,
    // truncated to 166, with nothing added.
    s.m_extend_image = 10;
    ASSERT_EQ(run_job(s, {in}).written, 3);
    for (const char* name : {"strip_1.jpg", "strip_2.jpg", "strip_3.jpg"})
        EXPECT_EQ(pixel_size(f.out(name)), QSize(166, 100)) << name;
}

TEST(jpeg_jpeg_job, counts_what_it_wrote_and_names_what_failed) {
    job_folder f;
    const QFileInfo good = f.add("good.jpg", plain_jpeg(QSize(64, 48), 200));
    const QFileInfo broken = f.add("broken.jpg", "this is not a JPEG");
    const QFileInfo missing(f.dir.filePath("gone.jpg"));
    // The broken file stands first to show that a failure does not stop the files after it.
    // written counts outputs, so the one good file in two parts gives 2, while failed holds one
    // entry per input, in list order.
    const jpeg_jpeg_result result = run_job(settings_for(f, 3, 200, 200, 2), {broken, good, missing});
    EXPECT_EQ(result.written, 2);
    ASSERT_EQ(result.failed.size(), 2);
    EXPECT_EQ(result.failed[0].file, "broken.jpg");
    EXPECT_EQ(result.failed[1].file, "gone.jpg");
    EXPECT_FALSE(result.failed[0].reason.isEmpty());
    EXPECT_NE(result.failed[0].reason, result.failed[1].reason) << "a damaged file reads unlike a missing one";
    // The system's message stays as it was; each reason follows on its own line.
    EXPECT_EQ(job_summary(result),
              "2 New Jpegs saved in New_Jpegs folder\nUnable to convert broken.jpg, gone.jpg\n"
              "broken.jpg : " + result.failed[0].reason + "\ngone.jpg : " + result.failed[1].reason);
    EXPECT_EQ(f.written(), (QStringList{"good_1.jpg", "good_2.jpg"}));
}

// A damaged file is read as far as it goes; what the decoder could not read must not come out
// as a whole-looking picture counted as saved.
struct damage_case {
    const char* name;
    // Takes the bytes of a whole JPEG by value and returns the damaged version.
    std::function<QByteArray(QByteArray)> damage;
    bool written;
};

TEST(jpeg_jpeg_job, a_picture_with_lost_data_fails_and_writes_nothing) {
    // The first case drops the second half of the file. The second keeps its length and end marker
    // but overwrites 64 bytes in the middle, so the loss shows only while decoding. The third
    // inserts its bytes just before the two-byte end marker, after all picture data.
    const damage_case cases[] = {
        {"cut_short.jpg", [](QByteArray jpeg) { return jpeg.left(jpeg.size() / 2); }, false},
        {"scan_overwritten.jpg", [](QByteArray jpeg) { return jpeg.replace(jpeg.size() / 2, 64, QByteArray(64, '\xff')); },
         false},
        // Stray bytes between two segments lose no pixel.
        {"stray_bytes.jpg", [](QByteArray jpeg) { return jpeg.insert(jpeg.size() - 2, "xyz"); }, true},
    };
    for (const damage_case& c : cases) {
        job_folder f;
        const QFileInfo input = f.add(c.name, c.damage(oriented_jpeg(QSize(400, 300), 1, 200)));
        const jpeg_jpeg_result result = run_job(settings_for(f, 1, 200, 200), {input});
        EXPECT_EQ(result.written, c.written ? 1 : 0) << c.name;
        EXPECT_EQ(result.failed.size(), c.written ? 0 : 1) << c.name;
        // The output would carry the input's name, so an invalid size here means that no readable
        // picture was left under it.
        EXPECT_EQ(pixel_size(f.out(c.name)), c.written ? QSize(400, 300) : QSize()) << c.name;
    }
}

// A disk that fills while a file is written: the file is named as failed and nothing is left
// under its name, neither a cut JPEG nor a temporary file.
TEST(jpeg_jpeg_job, a_full_disk_fails_the_file_and_leaves_no_cut_jpeg) {
    job_folder f;
    // Written before the limit is set, because the input is itself larger than 300 bytes.
    const QFileInfo input = f.add("full_disk.jpg", plain_jpeg(QSize(1200, 800), 200));
    jpeg_jpeg_result result;
    {
        // The limit applies within this block, so it is lifted again before the results are
        // examined.
        file_size_limit disk;
        disk.set(300);  // less than any JPEG's tables
        result = run_job(settings_for(f, 1, 200, 200), {input});
    }
    EXPECT_EQ(result.written, 0);
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_FALSE(result.failed[0].reason.isEmpty());
    EXPECT_TRUE(f.written().isEmpty()) << f.written().join(",").toStdString();
}

TEST(jpeg_jpeg_job, cancel_leaves_only_whole_files) {
    job_folder f;
    QList<QFileInfo> files;
    for (int i = 1; i <= 4; ++i) files << f.add(QString("p%1.jpg").arg(i), plain_jpeg(QSize(2400, 1600), 300));
    jpeg_jpeg_job job(settings_for(f, 4, 300, 300, 2), files);
    // Set by the progress callback and read by the cancelling thread, hence atomic.
    std::atomic<int> begun{0};
    QThread* canceller = QThread::create([&] {
        while (begun < 2) QThread::msleep(1);
        QThread::msleep(30);   // somewhere inside the second file
        job.cancel();
    });
    canceller->start();
    const jpeg_jpeg_result result = job.run([&](int n) {
        begun = n;
        // Makes the cancel certain: the third call comes before the list of four is done, so
        // result.cancelled holds however the sleeping thread is scheduled. cancel may thus be
        // called twice.
        if (n == 3) job.cancel();   // at the latest, however slowly the canceller runs
    });
    // The thread holds references to job and begun, so it has to end before they do, and before it
    // is deleted.
    canceller->wait();
    delete canceller;

    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(result.written, 8);
    const QStringList written = f.written();
    // Four files in two parts would give 8 outputs. Whatever number was reached, the count
    // reported must match the files in the folder, hidden ones included.
    EXPECT_EQ(written.size(), result.written) << written.join(",").toStdString();
    for (const QString& name : written) {
        EXPECT_TRUE(name.endsWith(".jpg")) << name.toStdString();
        // 2400 x 1600 cut in two gives 1200 x 1600.
        EXPECT_EQ(pixel_size(f.out(name)), QSize(1200, 1600)) << name.toStdString();
    }
}

namespace {

// One set of numbers and the exact message expected for it, so the wording shown to the user is
// pinned too.
struct refusal_case {
    const char* why;
    int max_res, quality, parts;
    const char* message;   // nullptr: the job may start
};

}  // namespace

TEST(job_refusal, numbers_out_of_range_stop_the_start) {
    const refusal_case cases[] = {
        {"resolution 0", 0, 90, 1, "Max. Resolution must be from 1 to 2400"},
        {"resolution 2401", 2401, 90, 1, "Max. Resolution must be from 1 to 2400"},
        {"quality 0", 200, 0, 1, "JPEG Quality must be from 1 to 100"},
        {"quality 101", 200, 101, 1, "JPEG Quality must be from 1 to 100"},
        {"split 0", 200, 90, 0, "Split of a.jpg must be from 1 to 20"},
        {"more parts than pixels", 200, 90, 21, "Split of a.jpg must be from 1 to 20"},
        {"all in range", 2400, 100, 20, nullptr},
        {"nothing left at that resolution", 9, 90, 1, "a.jpg would be less than one pixel at 9 ppi"},
    };
    job_folder f;
    // No such file is written: the check is answered from the name, the settings and the size
    // passed in. In the last case that size, 30 x 40 at 300 ppi, becomes 0.9 x 1.2 at 9 ppi, and a
    // width of 0.9 truncates to nothing.
    const QFileInfo in(f.dir.filePath("a.jpg"));
    for (const refusal_case& c : cases) {
        jpeg_jpeg_settings s = settings_for(f, 1, 300, c.max_res, c.parts);
        s.m_max_quality = c.quality;
        // 30 x 40 px at 300 ppi gives 20 x 26 at 200 ppi.
        const auto refusal = job_refusal(s, {in}, {QSize(30, 40)});
        if (!c.message) {
            EXPECT_FALSE(refusal.has_value()) << c.why;
            continue;
        }
        ASSERT_TRUE(refusal.has_value()) << c.why;
        EXPECT_EQ(*refusal, c.message) << c.why;
    }
}

// A JPEG side holds at most 65500 pixels; a whole file beyond it is refused before its pixels
// are resampled, a split one may still give parts within it.
TEST(job_refusal, a_file_larger_than_a_jpeg_can_hold) {
    struct size_case {
        const char* why;
        int width_px, parts;
        const char* message;  // nullptr: the job may start
    };
    // 1966 x 2400/72 = 65533.33, truncated to the 65533 in the message. Cut in two, each part is
    // about half of that and fits, so the limit concerns the parts and not the whole.
    const size_case cases[] = {
        {"at the limit", 1965, 1, nullptr},  // 1965 px at 72 ppi are 65500 px at 2400 ppi
        {"one pixel more", 1966, 1, "wide.jpg would be 65533 pixels long at 2400 ppi, more than a JPEG can hold (65500)"},
        {"cut in two", 1966, 2, nullptr},
    };
    job_folder f;
    const QFileInfo in(f.dir.filePath("wide.jpg"));
    for (const size_case& c : cases) {
        const auto refusal = job_refusal(settings_for(f, 1, 72, 2400, c.parts), {in}, {QSize(c.width_px, 3)});
        // A null and an empty QString compare equal, so one comparison covers both a refusal and
        // none.
        EXPECT_EQ(refusal.value_or(QString()), c.message ? QString(c.message) : QString()) << c.why;
    }
}

TEST(job_refusal, colliding_names_inputs_inside_new_jpegs_and_no_folder) {
    job_folder f;
    QDir(f.dir.path()).mkpath("other");
    const QFileInfo a_jpg(f.dir.filePath("a.jpg"));
    const QFileInfo a_jpeg(f.dir.filePath("a.jpeg"));
    const QFileInfo other_a(f.dir.filePath("other/a.jpg"));
    const QFileInfo b_1(f.dir.filePath("b_1.jpg"));
    const QFileInfo b(f.dir.filePath("b.jpg"));
    // Written with one byte that is no picture: where the file lies is enough to refuse it.
    const QFileInfo inside = f.add("New_Jpegs/c.jpg", "x");
    const QSize px(100, 100);

    jpeg_jpeg_settings two = settings_for(f, 2, 200, 200);
    EXPECT_EQ(job_refusal(two, {a_jpg, a_jpeg}, {px, px}),
              "a.jpg and a.jpeg would both be saved as a.jpg. Please rename one of them.");
    // The inputs lie in different folders, but their outputs would share one, so equal names still
    // collide.
    EXPECT_TRUE(job_refusal(two, {a_jpg, other_a}, {px, px}).has_value());
    // Numbered parts can collide with a whole file: b.jpg in two parts gives b_1.jpg and b_2.jpg,
    // and the unsplit b_1.jpg keeps its own name.
    two.m_parts = {1, 2};
    EXPECT_EQ(job_refusal(two, {b_1, b}, {px, px}),
              "b_1.jpg and b.jpg would both be saved as b_1.jpg. Please rename one of them.");

    const auto in_output = job_refusal(settings_for(f, 1, 200, 200), {inside}, {px});
    ASSERT_TRUE(in_output.has_value());
    EXPECT_TRUE(in_output->startsWith("c.jpg lies in ")) << in_output->toStdString();

    jpeg_jpeg_settings nowhere = settings_for(f, 1, 200, 200);
    nowhere.nf.clear();
    EXPECT_EQ(job_refusal(nowhere, {a_jpg}, {px}),
              "No folder for New_Jpegs. Please select the JPEGS to convert again.");

    // The counterpart to the refusals above: distinct names outside the output folder may start.
    EXPECT_FALSE(job_refusal(settings_for(f, 2, 200, 200), {a_jpg, b}, {px, px}).has_value());
}

namespace {

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every kind of work a file can get: turns from the camera and by the user, splits, CMYK and
// grey inks, shrinking and enlarging, and files that fail between them.
QList<QFileInfo> mixed_inputs(job_folder& f, jpeg_jpeg_settings& s) {
    struct Case { const char* name; QByteArray jpeg; int res, parts, rot; };
    const Case cases[] = {
        {"turned6.jpg", oriented_jpeg(QSize(640, 480), 6, 300), 300, 1, 0},
        {"broken.jpg", "not a JPEG", 300, 1, 0},
        {"cmyk.jpg", print_jpeg("cmyk"), 100, 1, 30},
        {"split.jpg", plain_jpeg(QSize(1200, 600), 300), 300, 3, 0},
        {"grey.jpg", print_jpeg("grey"), 100, 2, 90},
        {"turned3.jpg", oriented_jpeg(QSize(480, 640), 3, 150), 150, 1, 45},
        {"progressive.jpg", print_jpeg("progressive"), 50, 1, 0},
        {"meta.jpg", plain_jpeg(QSize(800, 600), 200, true), 200, 2, 0},
        {"turned8.jpg", oriented_jpeg(QSize(640, 480), 8, 300), 300, 1, 0},
    };
    QList<QFileInfo> files;
    for (const Case& c : cases) {
        files << f.add(c.name, c.jpeg);
        s.m_res << c.res;
        s.m_parts << c.parts;
        s.m_rot << c.rot;
    }
    return files;
}

}  // namespace

TEST(jpeg_jpeg_job, files_side_by_side_come_out_as_one_worker_writes_them) {
    // Each run has its own folder, so neither can overwrite or hide the outputs of the other.
    job_folder serial, parallel;
    jpeg_jpeg_settings serial_settings = settings_for(serial, 0, 300, 200);
    jpeg_jpeg_settings parallel_settings = settings_for(parallel, 0, 300, 200);
    const QList<QFileInfo> serial_files = mixed_inputs(serial, serial_settings);
    const QList<QFileInfo> parallel_files = mixed_inputs(parallel, parallel_settings);

    jpeg_jpeg_result one_worker;
    // The job is built inside the call so that it chooses its workers while one core is usable. A
    // failed ASSERT leaves only the lambda; one_worker then stays empty and the comparisons below
    // fail.
    on_one_core([&] {
        jpeg_jpeg_job job(serial_settings, serial_files);
        ASSERT_EQ(job.workers(), 1);
        one_worker = job.run([](int) {});
    });
    jpeg_jpeg_job job(parallel_settings, parallel_files);
    // On a machine with a single usable core there is no second worker to expect, and the outputs
    // are still compared.
    if (usable_cores() > 1) {
        EXPECT_GT(job.workers(), 1);
    }
    const jpeg_jpeg_result side_by_side = job.run([](int) {});

    EXPECT_EQ(side_by_side.written, 12);
    EXPECT_EQ(side_by_side.written, one_worker.written);
    // The reasons name each run's own folder; the rest of the summary is the same.
    EXPECT_EQ(job_summary(side_by_side).section('\n', 0, 1), job_summary(one_worker).section('\n', 0, 1));
    ASSERT_EQ(side_by_side.failed.size(), one_worker.failed.size());
    for (int i = 0; i < side_by_side.failed.size(); ++i) EXPECT_EQ(side_by_side.failed[i].file, one_worker.failed[i].file);
    // The name lists are compared first, so that the loop below reads files present in both
    // folders. It then asks for identical bytes, which is stricter than equal pixels.
    ASSERT_EQ(parallel.written(), serial.written());
    for (const QString& name : parallel.written())
        EXPECT_EQ(file_bytes(parallel.out(name)), file_bytes(serial.out(name))) << name.toStdString();
}

TEST(jpeg_jpeg_job, progress_rises_to_the_count_and_files_are_written_in_list_order) {
    job_folder f;
    jpeg_jpeg_settings s = settings_for(f, 0, 300, 200);
    QList<QFileInfo> files = mixed_inputs(f, s);
    // Entry 5 is inserted into the file list and all three settings lists alike; missing one would
    // shift the settings of each later file.
    files.insert(5, QFileInfo(f.dir.filePath("gone.jpg")));
    s.m_res.insert(5, 300);
    s.m_parts.insert(5, 1);
    s.m_rot.insert(5, 0);
    jpeg_jpeg_job job(s, files);
    QList<int> reported;
    const jpeg_jpeg_result result = job.run([&](int n) { reported << n; });   // calls never overlap

    QList<int> one_to_count;
    for (int n = 1; n <= files.size(); ++n) one_to_count << n;
    // Nine inputs and the missing one make ten calls, 1 to 10 without gap or repeat, so files that
    // fail are reported as well.
    EXPECT_EQ(reported, one_to_count);
    EXPECT_EQ(result.written, 12);
    EXPECT_FALSE(result.cancelled);
    const QStringList summary = job_summary(result).split('\n');
    ASSERT_EQ(summary.size(), 4);
    EXPECT_EQ(summary[0], "12 New Jpegs saved in New_Jpegs folder");
    EXPECT_EQ(summary[1], "Unable to convert broken.jpg, gone.jpg");
    EXPECT_TRUE(summary[2].startsWith("broken.jpg : ")) << summary[2].toStdString();
    EXPECT_TRUE(summary[3].startsWith("gone.jpg : ")) << summary[3].toStdString();
    // Each output no older than the outputs of the files listed before it.
    QDateTime previous;
    for (int i = 0; i < files.size(); ++i) {
        for (const QString& name : output_names(files[i].fileName(), s.m_parts[i])) {
            const QFileInfo out(f.out(name));
            // The two failed inputs have no outputs to compare.
            if (!out.exists()) continue;
            // Equal times are allowed, since two files can be written within one tick of the file
            // system's clock.
            EXPECT_GE(out.lastModified(), previous) << name.toStdString();
            previous = out.lastModified();
        }
    }
}

TEST(jpeg_jpeg_job, cancel_keeps_the_first_files_of_the_list_whole) {
    struct Case { int cancel_at; };
    // The cancel comes from inside a progress call: at the very first file, early in the list and
    // late in it.
    for (const Case c : {Case{1}, Case{4}, Case{9}}) {
        job_folder f;
        QList<QFileInfo> files;
        for (int i = 1; i <= 12; ++i)
            files << f.add(QString("p%1.jpg").arg(i, 2, 10, QChar('0')), plain_jpeg(QSize(900, 600), 300));
        jpeg_jpeg_job job(settings_for(f, 12, 300, 200, 2), files);
        const jpeg_jpeg_result result = job.run([&](int n) {
            if (n == c.cancel_at) job.cancel();
        });

        EXPECT_TRUE(result.cancelled) << c.cancel_at;
        const QStringList written = f.written();
        EXPECT_EQ(written.size(), result.written) << written.join(",").toStdString();
        // Two-digit numbers make the sorted folder listing follow the list order; without the
        // padding p10 would come before p2. Names are added in pairs until there are enough, and
        // mid drops the surplus one when the count is odd.
        QStringList first_files;   // the outputs of the first files of the list, in order
        for (int i = 1; first_files.size() < written.size(); ++i)
            first_files << QString("p%1_1.jpg").arg(i, 2, 10, QChar('0')) << QString("p%1_2.jpg").arg(i, 2, 10, QChar('0'));
        EXPECT_EQ(written, first_files.mid(0, written.size())) << c.cancel_at;
        // Call n comes before file n is written, so a cancel at 4 leaves at most the two parts of
        // files 1 to 3, which is 6, and a cancel at 1 leaves none.
        EXPECT_LE(written.size(), 2 * (c.cancel_at - 1)) << c.cancel_at;   // none begun after the cancel
        // 900 x 600 at 300 ppi becomes 600 x 400 at 200 ppi, and half of that width is 300.
        for (const QString& name : written) EXPECT_EQ(pixel_size(f.out(name)), QSize(300, 400)) << name.toStdString();
    }
}

/*
 * Drives PDF-to-JPEG jobs over small PDFs written to a temporary directory and checks the JPEGs on
 * disk, the outcome kept for each PDF and the closing message. A test writes its input, builds
 * settings and passes both to a fresh job on the fixture's engine; the result that comes back also
 * feeds the closing message. Tests that watch progress or cancel build the job themselves, since
 * the callback must be registered before the run. A scoped answerer replies to overwrite
 * questions, and one declared in a test takes over from the fixture's. Closing messages are also
 * checked on hand-built results that need no files.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/comma_locale.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "pdf/pdf_engine.h"
#include "pdftools/pdf_jpeg_job.h"

namespace {

using pdf_test::fixture_page;
using pdf_test::sized_page;
using pdf_test::uniform_pages;
using pdf_test::cmyk_fill;
using pdf_test::write_fixture;
using pdf_test::write_damaged_pdf;
using pdf_test::write_file;
using pdf_test::run_tool;
using pdf_test::a4_width_pt;
using pdf_test::a4_height_pt;

// A 72-point page is one inch wide, so it comes out 10 pixels wide at this resolution and a
// 144-point page 20 pixels wide.
constexpr int low_dpi = 10;  // keeps renders tiny where the pixels do not matter

// GoogleTest builds a new fixture object for each test, so no JPEG or folder from one test can
// raise an overwrite question in another. Runs within one test do share the directory, and several
// tests depend on that.
class pdf_jpeg_job_files : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is written when the
    // temporary directory could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The name may hold subfolders, as in "a/doc.pdf"; they are created first because the fixture
    // is written straight to the path. This lets one test hold two PDFs with the same file name.
    QFileInfo pdf(const QString& name, const std::vector<fixture_page>& pages) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        write_fixture(path.toStdString(), pages);
        return QFileInfo(path);
    }
    // Each call makes a new job, so files written by an earlier call count as older files and
    // bring up the overwrite question again. Tests that run twice over the same output need an
    // answer of yes for the second run.
    pdf_jpeg_result run(const pdf_jpeg_settings& settings, const QList<QFileInfo>& pdfs) {
        pdf_jpeg_job job(engine, settings, pdfs);
        return job.run();
    }
    // Sorted by name, so the lists can be compared directly; a folder named like a JPEG is left
    // out by the file filter. A missing folder gives an empty list, the same as one without JPEGs.
    QStringList jpegs_in(const QString& folder) const {
        return QDir(dir.filePath(folder)).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    }

    pdf_engine engine;
    QTemporaryDir dir;
    // The user answers "Yes" unless a test answers otherwise with its own answerer.
    scoped_answerer yes_to_all;
};

// The defaults write RGB at low_dpi into the "JPEGS from" folder beside the PDF. The chosen folder
// is not set here, so a test that passes select_folder must fill it in before the run.
pdf_jpeg_settings settings_with(const QString& selection, int dpi = low_dpi, const QString& cspace = "RGB",
                                destination fc = destination::default_folder) {
    pdf_jpeg_settings settings;
    settings.page_selection = selection;
    settings.resolution_dpi = dpi;
    settings.cspace = cspace;
    settings.fc = fc;
    return settings;
}

// "width height colour-model" as GraphicsMagick reads the file back; the model is the one the
// JPEG stores (RGB, CMYK or GRAYSCALE).
QString identify(const QFileInfo& jpeg) {
    // An outside program reads the file, so a wrong size or colour model cannot be hidden by the
    // same mistake in the code that wrote it.
    return run_tool("gm", {"identify", "-format", "%w %h %[JPEG-Colorspace-Name]", jpeg.absoluteFilePath()});
}

// The typed text is what goes into page_selection, and the files are the full sorted content
// expected in the output folder, so an extra page fails a case just as a missing one does.
struct selection_case {
    const char* typed;
    QStringList files;
};

// The document has six pages: the 9 in "1,3-5,9" lies past the end and is dropped without spoiling
// the rest, "Even" is a word the selection accepts, and empty text selects the whole document.
const selection_case selection_cases[] = {
    {"1,3-5,9", {"doc_1.jpg", "doc_3.jpg", "doc_4.jpg", "doc_5.jpg"}},
    {"Even", {"doc_2.jpg", "doc_4.jpg", "doc_6.jpg"}},
    {"", {"doc_1.jpg", "doc_2.jpg", "doc_3.jpg", "doc_4.jpg", "doc_5.jpg", "doc_6.jpg"}},
};

TEST_F(pdf_jpeg_job_files, selection_gives_exactly_those_files) {
    const QFileInfo six = pdf("doc.pdf", uniform_pages(6, 72, 72));
    scoped_answerer answers;  // each run replaces the folder of the run before
    // The exact list match also shows that replacing a folder clears it: "1,3-5,9" leaves
    // doc_1.jpg behind, which must be gone once "Even" has run.
    for (const selection_case& c : selection_cases) {
        const pdf_jpeg_result result = run(settings_with(c.typed), {six});
        EXPECT_EQ(jpegs_in("JPEGS from doc"), c.files) << c.typed;
        ASSERT_EQ(result.files.size(), 1u);
        EXPECT_EQ(result.files[0].outcome, pdf_outcome::converted);
        EXPECT_EQ(closing_message(result), "PDF converted to JPEGS");
    }
}

// Progress follows the document and not the selection: with "Odd" on five pages, pages 2 and 4 are
// still reported as reached though no JPEG is written for them. A progress bar can therefore run
// from 1 to the page count.
TEST_F(pdf_jpeg_job_files, progress_counts_every_page_and_names_each_pdf) {
    const QFileInfo five = pdf("five.pdf", uniform_pages(5, 72, 72));
    pdf_jpeg_job job(engine, settings_with("Odd"), {five});
    QList<int> pages_reached;
    int page_count = 0;
    job.on_progress([&](const pdf_jpeg_progress& p) {
        if (p.at == pdf_jpeg_progress::step::page_reached) pages_reached << p.page;
        if (p.at == pdf_jpeg_progress::step::pages_counted) page_count = p.page_count;
    });
    job.run();
    EXPECT_EQ(page_count, 5);
    EXPECT_EQ(pages_reached, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(jpegs_in("JPEGS from five"), (QStringList{"five_1.jpg", "five_3.jpg", "five_5.jpg"}));
}

// The identified text is the whole output expected from identify(): width, height and colour
// model.
struct size_case {
    const char* name;
    fixture_page page;
    int dpi;
    const char* identified;
};

// Pixels are points / 72 * dpi, rounded up. A4 at 200 dpi gives 595.28 / 72 * 200 = 1653.6, so
// 1654, and 841.89 gives 2338.6, so 2339. At 72 dpi the turned page swaps its sides and 841.89 by
// 595.28 becomes 842 by 596; rounding to nearest would give 595. The crop box spans 550 - 50 = 500
// by 750 - 50 = 700, whatever the media box says.
const size_case size_cases[] = {
    {"A4 at 200 dpi", sized_page(a4_width_pt, a4_height_pt), 200, "1654 2339 RGB"},
    {"turned a quarter", {.media = {0, 0, a4_width_pt, a4_height_pt}, .rotate = 90, .content = ""}, 72,
     "842 596 RGB"},  // part pixels count whole
    {"crop box is the page", {.media = {0, 0, 600, 800}, .crop = pdf_rect{50, 50, 550, 750}, .content = ""}, 72,
     "500 700 RGB"},
};

TEST_F(pdf_jpeg_job_files, pixel_size_follows_page_and_resolution) {
    for (const size_case& c : size_cases) {
        // A subfolder for each case keeps the outputs apart, since the JPEGs go beside the PDF and
        // would otherwise share one name.
        const QFileInfo one = pdf(QString(c.name) + "/page.pdf", {c.page});
        const pdf_jpeg_result result = run(settings_with("", c.dpi, "RGB", destination::current_folder), {one});
        // The fatal check on the count must come before written[0] is read, because indexing an
        // empty list is undefined.
        ASSERT_EQ(result.files.at(0).written.size(), 1) << c.name;
        EXPECT_EQ(identify(result.files[0].written[0]), c.identified) << c.name;
    }
}

// One CMYK-filled page is converted three times to the same file name, so the second and third
// runs replace an older JPEG and depend on the fixture's answer of yes.
TEST_F(pdf_jpeg_job_files, colour_space_of_the_written_jpegs) {
    const QFileInfo one = pdf("colour.pdf", uniform_pages(1, 72, 72, cmyk_fill("0.2 0.4 0.6 0.1", 72, 72)));
    // Each pair holds the setting and the name gm reports for it; they differ only for grey, where
    // "GRAY" is read back as "GRAYSCALE".
    const std::pair<const char*, const char*> spaces[] = {{"RGB", "RGB"}, {"CMYK", "CMYK"}, {"GRAY", "GRAYSCALE"}};
    for (const auto& [cspace, identified] : spaces) {
        const pdf_jpeg_result result = run(settings_with("", 36, cspace, destination::current_folder), {one});
        ASSERT_EQ(result.files.at(0).written.size(), 1) << cspace;
        // One inch at 36 dpi is 36 pixels a side. The resolution check below is in dots per metre:
        // 36 / 0.0254 = 1417.3, rounded to 1417.
        EXPECT_EQ(identify(result.files[0].written[0]), QString("36 36 ") + identified) << cspace;
        // Qt reads the resolution from the file in every colour model.
        EXPECT_EQ(QImage(result.files[0].written[0].absoluteFilePath()).dotsPerMeterX(), qRound(36 / 0.0254)) << cspace;
    }
}

// GraphicsMagick's own reading of the middle pixel as raw 8-bit C, M, Y and K.
QList<int> cmyk_values(const QFileInfo& jpeg) {
    // The offset of 18 is the centre of a 36-pixel image. It also serves the larger A4 image,
    // because the fill covers the whole page and one pixel is as good as another.
    QProcess gm;
    gm.start("gm", {"convert", jpeg.absoluteFilePath(), "-crop", "1x1+18+18", "-depth", "8", "cmyk:-"});
    gm.waitForFinished();
    QList<int> values;
    // The cast matters where char is signed: a byte of 153 would otherwise enter the list as -103.
    // If gm gives no output the list stays empty, which the caller's size check reports.
    for (char byte : gm.readAllStandardOutput()) values << static_cast<unsigned char>(byte);
    return values;
}

// Ink shares from 0 to 1, written as PDF operands. The expected bytes in expect_fill_inks() are
// worked out from this text by hand, so the two must change together.
const char* const fill_inks = "0.2 0.4 0.6 0.1";

// The fatal size check leaves only this helper, not the calling test, so the calls come last in
// their tests.
void expect_fill_inks(const QFileInfo& jpeg) {
    const QList<int> cmyk = cmyk_values(jpeg);
    ASSERT_EQ(cmyk.size(), 4);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; 0.1 gives 25.5, taken as 26. The tolerance of 6
    // leaves room for JPEG's lossy coding, yet inverted inks would still fail: 255 - 51 = 204 is
    // far from 51.
    const int expected[] = {51, 102, 153, 26};  // fill_inks of 255
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(cmyk[i], expected[i], 6) << "channel " << i;
}

// The colour model's name alone would not reveal inverted or swapped channels, so the ink values
// themselves are compared.
TEST_F(pdf_jpeg_job_files, cmyk_values_read_back_as_filled) {
    const QFileInfo one = pdf("cmyk.pdf", uniform_pages(1, 72, 72, cmyk_fill(fill_inks, 72, 72)));
    const pdf_jpeg_result result = run(settings_with("", 36, "CMYK", destination::current_folder), {one});
    ASSERT_EQ(result.files.at(0).written.size(), 1);
    expect_fill_inks(result.files[0].written[0]);
}

// Under a comma locale, number parsing that follows the locale stops at the point: 595.28 would
// become 595 and give 1653 pixels instead of 1654, and an ink of 0.2 would become 0. Checking both
// size and inks catches either slip.
TEST_F(pdf_jpeg_job_files, a4_converts_alike_under_a_comma_locale) {
    const QFileInfo a4 = pdf("a4.pdf", uniform_pages(1, 595.28, 841.89, cmyk_fill(fill_inks, 595.28, 841.89)));
    // The locale changes only after the fixture is written, so the input PDF is the same as under
    // the usual locale and a failure points at the conversion.
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    const pdf_jpeg_result result = run(settings_with("", 200, "CMYK", destination::current_folder), {a4});
    ASSERT_EQ(result.files.at(0).written.size(), 1);
    EXPECT_EQ(identify(result.files[0].written[0]), "1654 2339 CMYK");
    expect_fill_inks(result.files[0].written[0]);
}

// The marker file tells the two cases apart: "No" must leave it and add no JPEG, while "Yes" must
// remove it, since the folder is replaced and not merely added to.
TEST_F(pdf_jpeg_job_files, existing_folder_replaced_on_yes_kept_on_no) {
    const QFileInfo two = pdf("doc.pdf", uniform_pages(2, 72, 72));
    const QString folder = dir.filePath("JPEGS from doc");
    QDir().mkpath(folder);
    write_file((folder + "/keep.txt").toStdString(), "old");

    scoped_answerer answers;
    // The replies are used in order over the two runs: the first run gets "No", the second "Yes".
    answers.log->answers = {false, true};
    pdf_jpeg_result kept = run(settings_with(""), {two});
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + QDir::toNativeSeparators(folder) + " ?"});
    EXPECT_TRUE(QFileInfo::exists(folder + "/keep.txt"));
    EXPECT_TRUE(jpegs_in("JPEGS from doc").isEmpty());
    EXPECT_EQ(kept.files.at(0).outcome, pdf_outcome::skipped);
    // A null QString equals an empty one, so this means that there is nothing to show.
    EXPECT_EQ(closing_message(kept), QString());

    pdf_jpeg_result replaced = run(settings_with(""), {two});
    EXPECT_FALSE(QFileInfo::exists(folder + "/keep.txt"));
    EXPECT_EQ(jpegs_in("JPEGS from doc"), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
    EXPECT_EQ(closing_message(replaced), "PDF converted to JPEGS");
}

// The user has just answered "No" for the last PDF: no closing line follows, and the file
// to open afterwards stays the last one tried before it.
TEST_F(pdf_jpeg_job_files, last_pdf_skipped_at_the_question_ends_without_a_message) {
    const QFileInfo first = pdf("first.pdf", uniform_pages(2, 72, 72));
    const QFileInfo second = pdf("second.pdf", uniform_pages(1, 72, 72));
    const QFileInfo third = pdf("third.pdf", uniform_pages(1, 72, 72));
    // Only the third PDF has a folder waiting, so it is the only one to raise a question and the
    // single "No" goes to it.
    QDir().mkpath(dir.filePath("JPEGS from third"));
    scoped_answerer answers;
    answers.log->answers = {false};
    const pdf_jpeg_result result = run(settings_with(""), {first, second, third});
    EXPECT_EQ(jpegs_in("JPEGS from first"), (QStringList{"first_1.jpg", "first_2.jpg"}));
    EXPECT_EQ(jpegs_in("JPEGS from second"), QStringList{"second_1.jpg"});
    EXPECT_EQ(result.files.at(2).outcome, pdf_outcome::skipped);
    EXPECT_EQ(closing_message(result), QString());
    EXPECT_EQ(result.pdf_out.fileName(), "second_1.jpg");

    // The reply list was used up by the first run and is filled again for the second. Here the
    // skipped PDF comes first, which shows that only a skip at the end silences the message. The
    // folder made for first.pdf above is in the way now, and it is replaced after the "No" has
    // been spent.
    answers.log->answers = {false};
    EXPECT_EQ(closing_message(run(settings_with(""), {third, first})), "PDF converted to JPEGS");
}

// A last PDF that writes no page leaves nothing to open, whatever the PDFs before it wrote.
TEST_F(pdf_jpeg_job_files, file_to_open_is_the_last_one_tried) {
    const QFileInfo three = pdf("three.pdf", uniform_pages(3, 72, 72));
    const QFileInfo two = pdf("two.pdf", uniform_pages(2, 72, 72));
    // Page 3 exists in three.pdf but not in two.pdf, so the same settings make one PDF write a
    // file and the other write none; only their order changes between the runs.
    const pdf_jpeg_settings third_page = settings_with("3", low_dpi, "RGB", destination::current_folder);
    EXPECT_EQ(run(third_page, {two, three}).pdf_out.fileName(), "three_3.jpg");
    EXPECT_TRUE(run(third_page, {three, two}).pdf_out.filePath().isEmpty());
}

// A PDF stopped at a JPEG it cannot replace leaves the later pages' JPEGs from the earlier run:
// the file to open is the last one the job put in place, never one of those.
TEST_F(pdf_jpeg_job_files, file_to_open_after_a_stop_is_the_last_one_written) {
    const QFileInfo doc = pdf("doc.pdf", uniform_pages(5, 72, 72));
    const pdf_jpeg_settings here = settings_with("", low_dpi, "RGB", destination::current_folder);
    ASSERT_EQ(run(here, {doc}).pdf_out.fileName(), "doc_5.jpg");
    // The first run's doc_3.jpg gives way to a folder of that name that is not empty, which cannot
    // be deleted as a file. The second run replaces pages 1 and 2 and stops at 3, so doc_4.jpg and
    // doc_5.jpg remain from the first run and are listed as earlier_pages.
    ASSERT_TRUE(QFile::remove(dir.filePath("doc_3.jpg")) && QDir().mkpath(dir.filePath("doc_3.jpg/inside")));
    scoped_answerer answers;
    answers.log->answers = {true};
    const pdf_jpeg_result stopped = run(here, {doc});
    EXPECT_EQ(stopped.files.at(0).outcome, pdf_outcome::stopped);
    EXPECT_EQ(stopped.files.at(0).earlier_pages, (QList<int>{4, 5}));
    EXPECT_EQ(stopped.pdf_out.fileName(), "doc_2.jpg");
}

// A file beside the PDF that this job did not write may be the customer's: it is replaced only
// after the question, asked once for the PDF; "No" keeps every file and skips the PDF.
TEST_F(pdf_jpeg_job_files, current_folder_asks_before_replacing_an_older_jpeg) {
    const QFileInfo two = pdf("doc.pdf", uniform_pages(2, 72, 72));
    write_file(dir.filePath("doc_1.jpg").toStdString(), "an older file");
    write_file(dir.filePath("doc_2.jpg").toStdString(), "another");
    scoped_answerer answers;
    answers.log->answers = {false, true};
    const pdf_jpeg_result kept = run(settings_with("", low_dpi, "RGB", destination::current_folder), {two});
    // The question names the first file in the way and counts the others: two old files give
    // "doc_1.jpg and 1 more".
    const QString question = "Over write " + QDir::toNativeSeparators(dir.filePath("doc_1.jpg")) + " and 1 more ?";
    EXPECT_EQ(answers.log->questions, QStringList{question});
    // Refusing here gives files_kept, not the skipped outcome of a refused folder, and the closing
    // message differs too: it names the PDF and the place although this is the last PDF.
    EXPECT_EQ(kept.files.at(0).outcome, pdf_outcome::files_kept);
    EXPECT_EQ(pdf_test::read_file(dir.filePath("doc_1.jpg").toStdString()), "an older file");
    EXPECT_EQ(closing_message(kept),
              "doc.pdf skipped: its JPEG files in " + QDir::toNativeSeparators(dir.path()) + " were kept");

    const pdf_jpeg_result replaced = run(settings_with("", low_dpi, "RGB", destination::current_folder), {two});
    EXPECT_EQ(answers.log->questions, (QStringList{question, question}));
    // The old text was no image, so a size of 10 by 10 shows that the file really was replaced
    // after the second question.
    EXPECT_EQ(identify(QFileInfo(dir.filePath("doc_1.jpg"))), "10 10 RGB");
    EXPECT_EQ(closing_message(replaced), "PDF converted to JPEGS");
}

TEST_F(pdf_jpeg_job_files, chosen_folder_takes_every_pdf_and_same_names_replace) {
    const QFileInfo first = pdf("a/doc.pdf", uniform_pages(1, 72, 72));
    // The second PDF has the same name but pages twice as large, so the size of doc_1.jpg tells
    // which PDF wrote it last: 20 pixels means the second, 10 would mean the first.
    const QFileInfo second = pdf("b/doc.pdf", uniform_pages(2, 144, 144));
    QDir().mkpath(dir.filePath("out"));
    pdf_jpeg_settings settings = settings_with("", low_dpi, "RGB", destination::select_folder);
    settings.chosen_folder = QFileInfo(dir.filePath("out"));
    scoped_answerer answers;
    run(settings, {first, second});
    EXPECT_TRUE(answers.log->questions.isEmpty()) << "the job replaces only what it wrote itself";
    EXPECT_EQ(jpegs_in("out"), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
    EXPECT_EQ(identify(QFileInfo(dir.filePath("out/doc_1.jpg"))), "20 20 RGB");
}

TEST_F(pdf_jpeg_job_files, problems_are_told_once_at_the_end) {
    const QFileInfo good = pdf("good.pdf", uniform_pages(2, 72, 72));
    const QFileInfo none = pdf("short.pdf", uniform_pages(2, 72, 72));
    // A page too large to render at the resolution fails; the page before it is written.
    const QFileInfo big = pdf("big.pdf", {sized_page(30, 30), sized_page(5000, 5000)});
    const QFileInfo broken(dir.filePath("broken.pdf"));
    write_damaged_pdf(broken.absoluteFilePath().toStdString());

    // At 2400 dpi the 30-point page is 1000 pixels a side and is written, while the 5000-point
    // page would be 166,667 pixels a side and fails.
    pdf_jpeg_settings settings = settings_with("1,2", 2400, "RGB", destination::current_folder);
    const pdf_jpeg_result result = run(settings_with("", low_dpi, "RGB", destination::current_folder), {good});
    EXPECT_EQ(closing_message(result), "PDF converted to JPEGS");

    const pdf_jpeg_result failed = run(settings, {big, broken});
    EXPECT_EQ(failed.files.at(0).written.size(), 1);
    EXPECT_EQ(failed.files.at(1).outcome, pdf_outcome::unreadable);
    EXPECT_FALSE(failed.files.at(1).reason.isEmpty());
    // The lines follow the order of the PDFs. The count is 0 of 2 although big.pdf wrote its first
    // page, because a PDF with a failed page does not count as converted.
    EXPECT_EQ(closing_message(failed), "big.pdf : Page 2 Error\nUnable to read PDF broken.pdf\n" +
                                           failed.files.at(1).reason + "\n0 of 2 PDFs converted to JPEGS");

    // The PDF has two pages, so a selection of 7 matches nothing; that is told as a problem of its
    // own, not as a conversion without files.
    const pdf_jpeg_result unselected = run(settings_with("7", low_dpi, "RGB", destination::current_folder), {none});
    EXPECT_EQ(closing_message(unselected), "No page selected in short.pdf");
}

// ---- The closing message of mixed outcomes ----------------------------------------------

pdf_jpeg_file_result outcome_of(const char* name, pdf_outcome outcome, QList<int> failed_pages = {}) {
    pdf_jpeg_file_result file;
    file.pdf = QFileInfo(QString("/albums/") + name);
    file.outcome = outcome;
    // Two selected pages with one in failed_pages describe a PDF that partly succeeded.
    file.selected_pages = 2;
    file.failed_pages = std::move(failed_pages);
    if (outcome == pdf_outcome::unreadable) file.reason = "why it failed";
    if (outcome == pdf_outcome::folder_failed) file.problem = "Unable to create /albums/JPEGS from x";
    return file;
}

struct closing_case {
    const char* name;
    std::vector<pdf_jpeg_file_result> files;
    const char* message;
};

// The count line appears only when a job of several PDFs had a failure. In the case with four
// PDFs, a.pdf has the outcome converted but a failed page, so with b.pdf and d.pdf failing
// outright only c.pdf counts: 1 of 4. A skipped PDF does not count either, and one skipped at the
// end leaves the message empty.
const closing_case closing_cases[] = {
    {"one converted", {outcome_of("a.pdf", pdf_outcome::converted)}, "PDF converted to JPEGS"},
    {"several converted", {outcome_of("a.pdf", pdf_outcome::converted), outcome_of("b.pdf", pdf_outcome::converted)},
     "PDF converted to JPEGS"},
    {"one unreadable: its reason under it, no count",
     {outcome_of("a.pdf", pdf_outcome::unreadable)}, "Unable to read PDF a.pdf\nwhy it failed"},
    {"one of three unreadable",
     {outcome_of("a.pdf", pdf_outcome::converted), outcome_of("b.pdf", pdf_outcome::unreadable),
      outcome_of("c.pdf", pdf_outcome::converted)},
     "Unable to read PDF b.pdf\nwhy it failed\n2 of 3 PDFs converted to JPEGS"},
    {"each failure named, in order",
     {outcome_of("a.pdf", pdf_outcome::converted, {2}), outcome_of("b.pdf", pdf_outcome::folder_failed),
      outcome_of("c.pdf", pdf_outcome::converted), outcome_of("d.pdf", pdf_outcome::unreadable)},
     "a.pdf : Page 2 Error\nUnable to create /albums/JPEGS from x\nUnable to read PDF d.pdf\nwhy it failed\n"
     "1 of 4 PDFs converted to JPEGS"},
    {"a kept folder is not a conversion",
     {outcome_of("a.pdf", pdf_outcome::skipped), outcome_of("b.pdf", pdf_outcome::unreadable)},
     "Unable to read PDF b.pdf\nwhy it failed\n0 of 2 PDFs converted to JPEGS"},
    {"last kept at the question", {outcome_of("a.pdf", pdf_outcome::converted), outcome_of("b.pdf", pdf_outcome::skipped)},
     ""},
};

TEST(pdf_jpeg_closing_message, names_each_failure_then_how_many_converted) {
    for (const closing_case& c : closing_cases) {
        pdf_jpeg_result result;
        result.files = c.files;
        EXPECT_EQ(closing_message(result), c.message) << c.name;
        // Cancelling overrides the rest: the same results that gave a message a moment ago must
        // now give none, failures included.
        result.cancelled = true;
        EXPECT_EQ(closing_message(result), QString()) << c.name << ", cancelled";
    }
}

TEST(pdf_jpeg_closing_message, what_qpdf_repaired_follows_the_message) {
    pdf_jpeg_result result;
    result.files = {outcome_of("a.pdf", pdf_outcome::converted), outcome_of("b.pdf", pdf_outcome::converted)};
    // Only the second PDF has warnings, so the block must name b.pdf alone, and it comes after the
    // success line without changing it.
    result.files[1].repair_warnings = {"b.pdf: file is damaged", "b.pdf: Attempting to reconstruct"};
    EXPECT_EQ(closing_message(result),
              "PDF converted to JPEGS\nb.pdf was damaged and repaired on reading:\n"
              "b.pdf: file is damaged\nb.pdf: Attempting to reconstruct");

    // Five warnings are shown and the rest are counted: seven give five lines and "and 2 more
    // warnings". That last line does not contain "warned", so the count of 5 below covers the
    // shown lines alone.
    result.files[1].repair_warnings = std::vector<std::string>(7, "warned");
    EXPECT_TRUE(closing_message(result).endsWith("warned\nwarned\nand 2 more warnings"));
    EXPECT_EQ(closing_message(result).count("warned"), 5);
}

// ---- Reasons from real files ----------------------------------------------------------------

// A print shop must tell a locked file from a broken one by the message alone.
TEST_F(pdf_jpeg_job_files, encrypted_and_damaged_pdfs_give_different_reasons) {
    const QFileInfo locked(dir.filePath("locked.pdf"));
    write_fixture(locked.absoluteFilePath().toStdString(), uniform_pages(1, 72, 72), {pdf_test::protection::user_password});
    const QFileInfo broken(dir.filePath("broken.pdf"));
    write_damaged_pdf(broken.absoluteFilePath().toStdString());

    const pdf_jpeg_result result = run(settings_with("", low_dpi, "RGB", destination::current_folder), {locked, broken});
    ASSERT_EQ(result.files.size(), 2u);
    QStringList second_lines;
    for (const pdf_jpeg_file_result& file : result.files) {
        EXPECT_EQ(file.outcome, pdf_outcome::unreadable) << file.pdf.fileName().toStdString();
        pdf_jpeg_result alone;
        // A result holding just this file gets no count line, so the message must be exactly two
        // lines: what failed, then the reason. A reason that broke over several lines would fail
        // the size check.
        alone.files = {file};
        const QStringList lines = closing_message(alone).split('\n');
        ASSERT_EQ(lines.size(), 2) << closing_message(alone).toStdString();
        EXPECT_EQ(lines[0], "Unable to read PDF " + file.pdf.fileName());
        second_lines << lines[1];
    }
    // Only the locked PDF may mention a password. The damaged one must still give some reason, so
    // an empty line does not pass for a different one.
    EXPECT_TRUE(second_lines[0].contains("password")) << second_lines[0].toStdString();
    EXPECT_FALSE(second_lines[1].contains("password")) << second_lines[1].toStdString();
    EXPECT_FALSE(second_lines[1].isEmpty());
}

TEST_F(pdf_jpeg_job_files, a_repaired_pdf_keeps_qpdf_warnings_with_its_result) {
    // The sound PDF in the same job shows that warnings stay with the PDF that caused them and do
    // not carry over from one reading to the next.
    const QFileInfo sound = pdf("sound.pdf", uniform_pages(2, 72, 72));
    const QFileInfo repaired(dir.filePath("repaired.pdf"));
    write_repairable_pdf(repaired.absoluteFilePath().toStdString(), uniform_pages(2, 72, 72));

    const pdf_jpeg_result result = run(settings_with("", low_dpi, "RGB", destination::current_folder), {sound, repaired});
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_TRUE(result.files[0].repair_warnings.empty());
    EXPECT_FALSE(result.files[1].repair_warnings.empty());
    EXPECT_TRUE(closing_message(result).contains("\nrepaired.pdf was damaged and repaired on reading:\n"))
        << closing_message(result).toStdString();
}

// A file name may commonly have 255 characters. The PDF's own name has 246 + 4 = 250 and can be
// written, but "JPEGS from " adds 11 to the 246, and 257 is too long for the folder. The second
// PDF must still convert.
TEST_F(pdf_jpeg_job_files, folder_that_cannot_be_made_stops_that_pdf_only) {
    // "JPEGS from " makes this name longer than a folder name may be.
    const QFileInfo long_name = pdf(QString(246, 'x') + ".pdf", uniform_pages(1, 72, 72));
    const QFileInfo good = pdf("good.pdf", uniform_pages(1, 72, 72));
    scoped_answerer answers;
    const pdf_jpeg_result result = run(settings_with(""), {long_name, good});
    EXPECT_EQ(result.files.at(0).outcome, pdf_outcome::folder_failed);
    EXPECT_TRUE(closing_message(result).startsWith("Unable to create "));
    EXPECT_EQ(jpegs_in("JPEGS from good"), QStringList{"good_1.jpg"});
}

// A PDF of the job kept in another one's "JPEGS from" folder would be deleted with that folder,
// whichever of the two comes first; the folder is kept without a question and the other PDF
// still converts.
TEST_F(pdf_jpeg_job_files, folder_holding_a_pdf_of_the_job_is_never_replaced) {
    // A fresh directory for each order keeps the first pass from leaving JPEGs or folders that
    // would change the second.
    for (const bool report_first : {true, false}) {
        QTemporaryDir job_dir;
        const QString folder = job_dir.filePath("JPEGS from report");
        const QFileInfo report(job_dir.filePath("report.pdf"));
        const QFileInfo cover(folder + "/cover.pdf");
        QDir().mkpath(folder);
        write_fixture(report.filesystemFilePath(), uniform_pages(2, 72, 72));
        write_fixture(cover.filesystemFilePath(), uniform_pages(1, 72, 72));
        // The bytes are kept from before the run, so a PDF that was deleted and written anew with
        // other content would also be noticed.
        const std::string cover_bytes = pdf_test::read_file(cover.filesystemFilePath());

        scoped_answerer answers;
        const pdf_jpeg_result result = run(settings_with(""), report_first ? QList{report, cover} : QList{cover, report});
        // Results keep the order in which the PDFs were given, so the report's place depends on
        // which came first.
        const pdf_jpeg_file_result& of_report = result.files.at(report_first ? 0 : 1);
        EXPECT_EQ(pdf_test::read_file(cover.filesystemFilePath()), cover_bytes) << report_first;
        EXPECT_TRUE(answers.log->questions.isEmpty()) << report_first;
        EXPECT_EQ(of_report.outcome, pdf_outcome::folder_failed) << report_first;
        EXPECT_TRUE(closing_message(result).startsWith("cover.pdf lies in " + QDir::toNativeSeparators(folder)))
            << closing_message(result).toStdString();
        // The cover's own output folder lies inside the folder that was kept, which shows that
        // keeping it does not stop files from being added there.
        EXPECT_EQ(QDir(folder + "/JPEGS from cover").entryList({"*.jpg"}), QStringList{"cover_1.jpg"}) << report_first;
    }
}

TEST_F(pdf_jpeg_job_files, old_jpeg_that_cannot_be_deleted_stops_that_pdf) {
    const QFileInfo three = pdf("doc.pdf", uniform_pages(3, 72, 72));
    // A folder in the way of page 2's file cannot be removed as a file.
    QDir().mkpath(dir.filePath("doc_2.jpg/inside"));
    // Page 1 is written before the obstacle at page 2 is met, and the PDF ends there: the missing
    // doc_3.jpg shows that the job does not skip the page and carry on.
    const pdf_jpeg_result result = run(settings_with("", low_dpi, "RGB", destination::current_folder), {three});
    EXPECT_EQ(result.files.at(0).outcome, pdf_outcome::stopped);
    EXPECT_EQ(result.files.at(0).written.size(), 1);  // page 1 stays
    EXPECT_TRUE(closing_message(result).startsWith("Unable to delete existing doc_2.jpg\nI/O Error Code : "));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("doc_3.jpg")));
}

// A folder that takes no file fails every page alike: each PDF stops at its first failed write
// with one line naming the folder and the system's reason, not a line per page.
TEST_F(pdf_jpeg_job_files, a_folder_that_takes_no_file_stops_each_pdf_at_the_first_write) {
    const QFileInfo many = pdf("many.pdf", uniform_pages(30, 72, 72));
    // A plain file stands where the chosen folder should be, so creating a file under that path
    // fails with the system's "Not a directory".
    write_file(dir.filePath("not_a_folder").toStdString(), "a file");
    pdf_jpeg_settings settings = settings_with("", low_dpi, "RGB", destination::select_folder);
    settings.chosen_folder = QFileInfo(dir.filePath("not_a_folder"));
    // The same PDF is given twice to show that a stop ends one PDF and not the job: the second
    // tries for itself and adds its own line. The failure belongs to the folder, so failed_pages
    // stays empty.
    const pdf_jpeg_result result = run(settings, {many, many});
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.files.at(0).outcome, pdf_outcome::stopped);
    EXPECT_TRUE(result.files.at(0).failed_pages.isEmpty());
    const QString line =
        "Unable to write JPEG files in " + QDir::toNativeSeparators(dir.filePath("not_a_folder")) + " : Not a directory";
    EXPECT_EQ(closing_message(result), line + "\n" + line + "\n0 of 2 PDFs converted to JPEGS");
}

TEST_F(pdf_jpeg_job_files, cancel_stops_at_the_next_page_without_a_message) {
    const QFileInfo four = pdf("doc.pdf", uniform_pages(4, 72, 72));
    // The PDF is listed twice so that the result can show that cancelling ends the whole job: one
    // entry means that the second was never begun.
    pdf_jpeg_job job(engine, settings_with("", low_dpi, "RGB", destination::current_folder), {four, four});
    job.on_progress([&](const pdf_jpeg_progress& p) {
        // The job is cancelled as page 2 is reached, before its JPEG is in place, so only page 1
        // remains. That file is kept, unlike the new files of a "JPEGS from" folder that was not
        // finished.
        if (p.at == pdf_jpeg_progress::step::page_reached && p.page == 2) job.cancel();
    });
    const pdf_jpeg_result result = job.run();
    EXPECT_TRUE(result.cancelled);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].outcome, pdf_outcome::cancelled);
    EXPECT_EQ(closing_message(result), QString());
    // Nothing drawn for a later page is left beside the JPEGs, under a hidden name either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"doc.pdf", "doc_1.jpg"}));
}

// A stop halfway through a "JPEGS from" folder's new files leaves the earlier folder byte for
// byte and none of the new files, beside it or in it.
TEST_F(pdf_jpeg_job_files, a_stop_leaves_the_earlier_folder_as_it_was) {
    const QFileInfo doc = pdf("doc.pdf", uniform_pages(6, 72, 72));
    const QString folder = dir.filePath("JPEGS from doc");
    ASSERT_EQ(closing_message(run(settings_with(""), {doc})), "PDF converted to JPEGS");
    const QStringList earlier = jpegs_in("JPEGS from doc");
    ASSERT_EQ(earlier.size(), 6);
    std::vector<std::string> earlier_bytes;
    for (const QString& jpeg : earlier) earlier_bytes.push_back(pdf_test::read_file((folder + "/" + jpeg).toStdString()));

    // Twice the resolution makes the new JPEGs 20 pixels wide instead of 10, so a new file put in
    // place of an earlier one would show in the byte comparison. With equal settings the two could
    // be identical and the test would prove nothing.
    pdf_jpeg_job job(engine, settings_with("", 2 * low_dpi), {doc});
    job.on_progress([&](const pdf_jpeg_progress& p) {
        // The fixture's yes has already allowed the folder to be replaced, yet a cancel at page 3
        // of 6 must still leave it whole. The earlier folder may therefore go only once the new
        // set is complete.
        if (p.at == pdf_jpeg_progress::step::page_reached && p.page == 3) job.cancel();
    });
    const pdf_jpeg_result result = job.run();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(jpegs_in("JPEGS from doc"), earlier);
    for (std::size_t i = 0; i < earlier_bytes.size(); ++i)
        EXPECT_EQ(pdf_test::read_file((folder + "/" + earlier[i]).toStdString()), earlier_bytes[i]) << i;
    QStringList beside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorting by character code puts capitals first, so "JPEGS from doc" comes before "doc.pdf"
    // whatever order the directory listing used. Hidden entries are listed too, so a leftover
    // working folder would be found.
    beside.sort();
    EXPECT_EQ(beside, (QStringList{"JPEGS from doc", "doc.pdf"}));
}

}  // namespace

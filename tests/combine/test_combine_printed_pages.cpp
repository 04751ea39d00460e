// What a page prints survives the operations that draw it into a new page: a filled form (a text
// field and a ticked check box, each with its own appearance) prints on the placed and the joined
// page, annotations that do not print stay off it, and placing keeps the page's boxes. Driven
// through the "COMBINE" window as a user drives it; read back with pdftotext, pdftoppm and qpdf.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

#include "combine/combine.h"
#include "common/close_window.h"
#include "common/drag_events.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"

namespace {

using oh = QPDFObjectHandle;

// The form page as stored: the corner of the visible area inside its media box.
constexpr double visible_left_pt = 2, visible_top_pt = 198;

// Points of the form page (as stored) whose colour tells what was drawn.
struct spot {
    double x, y;
};
constexpr spot check_mark{35, 55};        // the ticked box's blue mark
constexpr spot hidden_mark{195, 55};      // a hidden annotation's green square
constexpr spot screen_only_mark{195, 135};  // an annotation without the print flag

// An appearance stream as some form fillers write it, without /Type and /Subtype: a viewer
// draws it as the field's appearance all the same.
oh appearance(QPDF& pdf, const std::string& content, double size, const std::string& resources) {
    auto stream = pdf.newStream(content);
    stream.getDict().replaceKey("/BBox", oh::parse("[0 0 " + std::to_string(size) + " " + std::to_string(size / 2) + "]"));
    stream.getDict().replaceKey("/Resources", oh::parse(resources));
    return stream;
}

oh square_appearance(QPDF& pdf, const std::string& colour, double size) {
    auto stream = pdf.newStream(colour + " rg " + std::to_string(size / 6) + " " + std::to_string(size / 6) + " " +
                                std::to_string(size * 2 / 3) + " " + std::to_string(size * 2 / 3) + " re f");
    stream.getDict().replaceKey("/Type", oh::newName("/XObject"));
    stream.getDict().replaceKey("/Subtype", oh::newName("/Form"));
    stream.getDict().replaceKey("/BBox", oh::parse("[0 0 " + std::to_string(size) + " " + std::to_string(size) + "]"));
    return stream;
}

oh annotation(QPDF& pdf, const std::string& dict, oh normal_appearance) {
    auto annotation = pdf.makeIndirectObject(oh::parse(dict));
    auto ap = oh::newDictionary();
    ap.replaceKey("/N", normal_appearance);
    annotation.replaceKey("/AP", ap);
    return annotation;
}

// One page, media box 240 x 200 with a crop box 2 points in and its bleed, trim and art boxes,
// turned by `rotate` degrees, no content of its own, and on it:
// - a text field showing "Hello Shop";
// - a ticked check box whose "Yes" appearance is a blue square drawn in a box twice the size of
//   the field (so it must be fitted to the field), its "Off" appearance a red one;
// - a green square annotation marked for print but hidden, and one not marked for print.
void write_filled_form(const std::filesystem::path& file, int rotate = 0) {
    QPDF pdf;
    pdf.emptyPDF();
    auto page = pdf.makeIndirectObject(oh::parse("<< /Type /Page /Resources << >> /MediaBox [0 0 240 200]"
                                                 " /CropBox [2 2 238 198] /BleedBox [3 3 237 197]"
                                                 " /TrimBox [12 12 228 188] /ArtBox [20 20 220 180] >>"));
    page.replaceKey("/Contents", pdf.newStream(""));
    page.replaceKey("/Rotate", oh::newInteger(rotate));
    pdf.addPage(page, false);
    page = pdf.getAllPages().front();

    const std::string helvetica = "<< /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
                                  " /Encoding /WinAnsiEncoding >> >> >>";
    auto text = annotation(pdf,
                           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (shop) /V (Hello Shop) /F 4"
                           " /Rect [20 120 160 190] /DA (/Helv 12 Tf 0 g) >>",
                           appearance(pdf, "/Tx BMC BT /Helv 12 Tf 0 g 4 10 Td (Hello Shop) Tj ET EMC", 140, helvetica));
    auto states = oh::newDictionary();
    states.replaceKey("/Yes", square_appearance(pdf, "0 0 1", 60));
    states.replaceKey("/Off", square_appearance(pdf, "1 0 0", 60));
    auto check = annotation(pdf,
                            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (ticked) /V /Yes /AS /Yes /F 4"
                            " /Rect [20 40 50 70] >>",
                            states);
    auto hidden = annotation(pdf, "<< /Type /Annot /Subtype /Square /F 6 /Rect [180 40 210 70] >>",
                             square_appearance(pdf, "0 1 0", 30));
    auto screen_only = annotation(pdf, "<< /Type /Annot /Subtype /Square /F 0 /Rect [180 120 210 150] >>",
                                  square_appearance(pdf, "0 1 0", 30));
    for (auto widget : {text, check}) widget.replaceKey("/P", page);
    page.replaceKey("/Annots", oh::newArray({text, check, hidden, screen_only}));
    auto acroform = oh::parse("<< /DA (/Helv 12 Tf 0 g) /DR " + helvetica + " >>");
    acroform.replaceKey("/Fields", oh::newArray({text, check}));
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroform));

    QPDFWriter writer(pdf, file.string().c_str());
    writer.setStaticID(true);
    writer.write();
}

// The boxes page 1 of a file has, by key ("/TrimBox" -> "10 10 226 186"), as `qpdf --json` reads them.
std::map<std::string, std::string> first_page_boxes(const std::filesystem::path& file) {
    int exit_code = 0;
    auto text = pdf_test::run("qpdf --json " + pdf_test::quoted(file) + " 2>/dev/null", exit_code);
    auto report = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    auto objects = report.value("qpdf").toArray().at(1).toObject();
    auto object = [&](const QJsonValue& ref) { return objects.value("obj:" + ref.toString()).toObject().value("value"); };
    auto page = object(report.value("pages").toArray().at(0).toObject().value("object")).toObject();
    std::map<std::string, std::string> boxes;
    for (const char* key : {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
        auto value = page.value(key);
        if (value.isString()) value = object(value);  // an indirect box
        if (!value.isArray()) continue;
        std::string written;
        for (const auto& number : value.toArray())
            written += (written.empty() ? "" : " ") + QString::number(number.toDouble(), 'f', 2).toStdString();
        boxes[key] = written;
    }
    return boxes;
}

bool is_blue(pdf_test::rgb p) { return p.b > 200 && p.r < 60 && p.g < 60; }
bool is_white(pdf_test::rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }

class combine_printed_pages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Module1::engine();
        Module1::openwindows = {"combine"};
        Module1::view_imposed = false;
        Module1::pref_unit = "mm";
        window = combine::instance();
        write_filled_form(form);
        // A blank page to join beside the form, and a small blank overlay to place on it.
        pdf_test::write_fixture(path("side.pdf"), {pdf_test::sized_page(40, 100)});
        pdf_test::write_fixture(path("overlay.pdf"), {pdf_test::sized_page(10, 10)});
    }
    void TearDown() override { close_and_flush(window); }

    std::filesystem::path path(const char* name) const { return dir.filePath(name).toStdString(); }

    // Drops the files on the list, clicks the option box and "Combine PDF", and waits for the end.
    void run_by_hand(const std::vector<std::filesystem::path>& files, const char* box) {
        QList<QUrl> urls;
        for (const auto& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
        send_drag(window->findChild<QTreeWidget*>("file_list")->viewport(), urls, true);
        auto* option = window->findChild<QCheckBox*>(box);
        ASSERT_NE(option, nullptr) << box;
        // "Place last PDF at" stays ticked after a run; the other boxes are cleared.
        if (!option->isChecked()) QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        ASSERT_TRUE(option->isChecked()) << box;
        auto* button = window->findChild<QPushButton*>("action_button");
        QSignalSpy idle(window->runner(), &job_runner::idle);
        QTest::mouseClick(button, Qt::LeftButton);
        if (window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }

    QTemporaryDir dir;
    QPointer<combine> window;
    scoped_answerer answers;
    const std::filesystem::path form = path("form.pdf");
};

struct operation_case {
    const char* box;
    std::vector<const char*> files;  // beside form.pdf, listed after it
    const char* output;
    const char* message;
    int form_left_px;  // where the form page's visible area begins on the new page; its top is the page's top
};

const operation_case operations[] = {
    {"place", {"overlay.pdf"}, "form_Placed.pdf", "Placed PDF named form_Placed.pdf created.", 0},
    {"left_side", {"side.pdf"}, "form_Join_left.pdf", "Joined PDF named form_Join_left.pdf created.", 40},
    {"join_hor", {"side.pdf"}, "form_Join_Hor.pdf", "Joined PDF named form_Join_Hor.pdf created.", 0},
    {"join_ver", {"side.pdf"}, "form_Join_Ver.pdf", "Joined PDF named form_Join_Ver.pdf created.", 0},
};

TEST_F(combine_printed_pages, a_filled_form_prints_on_the_new_page_and_what_does_not_print_stays_off) {
    const auto form_as_written = pdf_test::read_file(form);
    for (const auto& c : operations) {
        answers.log->messages.clear();
        std::vector<std::filesystem::path> files{form};
        for (const char* name : c.files) files.push_back(path(name));
        run_by_hand(files, c.box);
        ASSERT_EQ(answers.log->messages, QStringList{c.message}) << c.box;
        const auto output = path(c.output);
        EXPECT_TRUE(pdf_test::qpdf_check_clean(output)) << c.box;
        EXPECT_NE(pdf_test::run("pdftotext -f 1 -l 1 " + pdf_test::quoted(output) + " -").find("Hello Shop"),
                  std::string::npos)
            << c.box;
        auto page = pdf_test::render_page(output);
        auto at = [&](spot s) {
            return page.at(c.form_left_px + static_cast<int>(s.x - visible_left_pt),
                           static_cast<int>(visible_top_pt - s.y));
        };
        EXPECT_TRUE(is_blue(at(check_mark))) << c.box << ": the ticked box shows its own mark";
        EXPECT_TRUE(is_white(at(hidden_mark))) << c.box << ": a hidden annotation is not drawn";
        EXPECT_TRUE(is_white(at(screen_only_mark))) << c.box << ": an annotation that does not print is not drawn";
    }
    // The form file itself is read, never changed: its fields are still there to fill.
    EXPECT_EQ(pdf_test::read_file(form), form_as_written);
}

TEST_F(combine_printed_pages, the_placed_page_keeps_the_base_pages_boxes) {
    struct Case {
        int rotate;
        std::map<std::string, std::string> boxes;
    };
    const Case cases[] = {
        // The new page shows the crop box from its corner: every box moves with it, 2 points down and left.
        {0,
         {{"/MediaBox", "0.00 0.00 236.00 196.00"}, {"/CropBox", "0.00 0.00 236.00 196.00"},
          {"/BleedBox", "1.00 1.00 235.00 195.00"}, {"/TrimBox", "10.00 10.00 226.00 186.00"},
          {"/ArtBox", "18.00 18.00 218.00 178.00"}}},
        // A page turned a quarter lies upright on the new page, and its boxes turn with it.
        {90,
         {{"/MediaBox", "0.00 0.00 196.00 236.00"}, {"/CropBox", "0.00 0.00 196.00 236.00"},
          {"/BleedBox", "1.00 1.00 195.00 235.00"}, {"/TrimBox", "10.00 10.00 186.00 226.00"},
          {"/ArtBox", "18.00 18.00 178.00 218.00"}}},
    };
    for (const auto& c : cases) {
        answers.log->messages.clear();
        write_filled_form(form, c.rotate);
        run_by_hand({form, path("overlay.pdf")}, "place");
        ASSERT_EQ(answers.log->messages, QStringList{"Placed PDF named form_Placed.pdf created."}) << c.rotate;
        const auto output = path("form_Placed.pdf");
        EXPECT_TRUE(pdf_test::qpdf_check_clean(output)) << c.rotate;
        EXPECT_EQ(first_page_boxes(output), c.boxes) << c.rotate;
    }
}

// A form filler that leaves the drawing of its fields to the viewer writes no appearance: the
// field's value is drawn all the same, on every page made from it (a join page goes into every
// output).
TEST_F(combine_printed_pages, a_field_left_for_the_viewer_to_draw_prints_with_its_value) {
    struct Case {
        const char* box;
        std::vector<const char*> files;
        std::vector<const char*> outputs;
        const char* message;
    };
    const Case cases[] = {
        {"place", {"asking.pdf", "overlay.pdf"}, {"asking_Placed.pdf"}, "Placed PDF named asking_Placed.pdf created."},
        {"left_side",
         {"first.pdf", "second.pdf", "asking.pdf"},
         {"first_Join_left.pdf", "second_Join_left.pdf"},
         "Joined PDF named second_Join_left.pdf created."},
    };
    pdf_test::write_form_asking_for_appearances(path("asking.pdf"));
    // Pages as high as the join page, so that all of it lies on the joined page.
    for (const char* name : {"first.pdf", "second.pdf"}) pdf_test::write_fixture(path(name), {pdf_test::sized_page(300, 300)});
    for (const auto& c : cases) {
        answers.log->messages.clear();
        std::vector<std::filesystem::path> files;
        for (const char* name : c.files) files.push_back(path(name));
        run_by_hand(files, c.box);
        ASSERT_EQ(answers.log->messages, QStringList{c.message}) << c.box;
        for (const char* name : c.outputs) {
            EXPECT_TRUE(pdf_test::qpdf_check_clean(path(name))) << name;
            EXPECT_NE(pdf_test::run("pdftotext " + pdf_test::quoted(path(name)) + " -").find("Made Here"),
                      std::string::npos)
                << name;
        }
    }
}

}  // namespace

/*
 * Builds PDF fixtures with qpdf and then judges or reads back PDF files through separate routes:
 * command-line tools, a walk over the content streams, and rendered pixels. Page descriptions
 * become content operators and page dictionaries in one shared builder, which feeds both the file
 * writer and the in-memory writer. Checking goes the other way: streams are split into operators
 * with their operands, and a page rendered by pdftoppm is read back as an RGB image, in which
 * colours identify the page and the corner mark shows its orientation. The colours and marks drawn
 * by the fixture code and the thresholds that recognise them in pixels depend on each other, so
 * change them together.
 */
#include "common/pdf_test_support.h"

#include <QProcess>
#include <QRegularExpression>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace pdf_test {
namespace {

using oh = QPDFObjectHandle;

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

oh rect_array(const pdf_rect& r) { return oh::newArray(oh::Rectangle(r.left, r.bottom, r.right, r.top)); }

std::string filled_rect(double x, double y, double w, double h) {
    return number(x) + " " + number(y) + " " + number(w) + " " + number(h) + " re f\n";
}

// An empty content string still counts as content and gives a blank page; only an unset one brings
// the tint and the mark. For the default 200 x 300 media box without a crop box the mark's side is
// min(200, 300) / 4 = 50, drawn from (0, 250) up to the top edge.
std::string page_content(const fixture_page& p) {
    if (p.content) return *p.content;
    auto visible = p.crop ? *p.crop : p.media;
    auto side = std::min(visible.right - visible.left, visible.top - visible.bottom) / 4;
    return "0.2 0 0 0 k " +
           filled_rect(p.media.left, p.media.bottom, p.media.right - p.media.left, p.media.top - p.media.bottom) +
           "0 1 0 0 k " + filled_rect(visible.left, visible.top - side, side, side);
}

const rgb page_colours[] = {{255, 0, 0},   {0, 160, 0},   {0, 0, 255},     {255, 255, 0},
                            {0, 255, 255}, {255, 128, 0}, {128, 128, 128}, {128, 64, 0}};
constexpr int page_colour_count = sizeof page_colours / sizeof page_colours[0];

std::string rgb_fill(const rgb& c) {
    return number(c.r / 255.0) + " " + number(c.g / 255.0) + " " + number(c.b / 255.0) + " rg ";
}

// Later fills cover earlier ones, so the order black, page colour, magenta leaves the bleed as a
// black band. With w 100, h 150 and bleed 10, black covers 120 x 170, the colour covers 100 x 150
// from (10, 10), and the mark is a square of 100 / 5 = 20 at (10, 140).
std::string coloured_content(const coloured_page& p, int page_number) {
    const double side = std::min(p.w, p.h) / 5;
    return "0 0 0 rg " + filled_rect(0, 0, p.w + 2 * p.bleed, p.h + 2 * p.bleed) + rgb_fill(page_colour(page_number)) +
           filled_rect(p.bleed, p.bleed, p.w, p.h) + "1 0 1 rg " +
           filled_rect(p.bleed, p.bleed + p.h - side, side, side);
}

void add_link_and_field(QPDF& pdf, oh page) {
    auto link = oh::parse("<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Border [0 0 0]"
                          " /A << /S /URI /URI (https://example.com/) >> >>");
    auto field = oh::parse("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 /Rect [60 10 150 30]"
                           " /DA (/Helv 10 Tf 0 g) >>");
    field.replaceKey("/P", page);
    // The same indirect object goes into the page's /Annots and the form's /Fields, so the widget
    // and the form field are one object and not two copies.
    auto field_ref = pdf.makeIndirectObject(field);
    page.replaceKey("/Annots", oh::newArray({pdf.makeIndirectObject(link), field_ref}));
    auto acroform = oh::parse("<< /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype /Type1"
                              " /BaseFont /Helvetica >> >> >> >>");
    acroform.replaceKey("/Fields", oh::newArray({field_ref}));
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroform));
}

// The form's /BBox has the size of the annotation's rectangle but starts at the origin, so a
// viewer only has to move the square into place, without scaling. A rectangle from (10, 10) to
// (40, 40) gives a 30 x 30 box.
oh black_square_appearance(QPDF& pdf, const pdf_rect& rect) {
    const double w = rect.right - rect.left, h = rect.top - rect.bottom;
    auto look = pdf.newStream("0 0 0 1 k 0 0 " + number(w) + " " + number(h) + " re f");
    look.getDict().replaceKey("/Type", oh::newName("/XObject"));
    look.getDict().replaceKey("/Subtype", oh::newName("/Form"));
    look.getDict().replaceKey("/BBox", rect_array({0, 0, w, h}));
    return look;
}

// Replaces the page's whole /Annots array, and the document's /AcroForm too once there is a widget
// among the annotations. Each annotation is made indirect so that the page and the form can both
// refer to it.
void add_annotations(QPDF& pdf, oh page, const std::vector<fixture_annotation>& annotations) {
    auto annots = oh::newArray();
    auto fields = oh::newArray();
    for (const auto& a : annotations) {
        auto annotation = oh::parse("<< /Type /Annot >>");
        annotation.replaceKey("/Subtype", oh::newName(a.subtype));
        annotation.replaceKey("/F", oh::newInteger(a.flags));
        annotation.replaceKey("/Rect", rect_array(a.rect));
        annotation.replaceKey("/P", page);
        auto appearances = oh::newDictionary();
        appearances.replaceKey("/N", black_square_appearance(pdf, a.rect));
        annotation.replaceKey("/AP", appearances);
        if (a.subtype == "/Widget") {
            annotation.replaceKey("/FT", oh::newName("/Tx"));
            // The number is taken before the widget joins the fields, so the names run "field 1",
            // "field 2" and stay distinct within the form, whatever other annotations stand
            // between them.
            annotation.replaceKey("/T", oh::newString("field " + std::to_string(fields.getArrayNItems() + 1)));
            annotation.replaceKey("/V", oh::newString("filled"));
            annotation.replaceKey("/DA", oh::newString("/Helv 10 Tf 0 g"));
        }
        auto indirect = pdf.makeIndirectObject(annotation);
        annots.appendItem(indirect);
        if (a.subtype == "/Widget") fields.appendItem(indirect);
    }
    page.replaceKey("/Annots", annots);
    // Without widgets the document gets no /AcroForm from here.
    if (fields.getArrayNItems() == 0) return;
    auto acroform = oh::parse("<< /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype /Type1"
                              " /BaseFont /Helvetica >> >> >> >>");
    acroform.replaceKey("/Fields", fields);
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroform));
}

// W and W* count as construction because they stand between the path and the operator that ends
// it, as in "re W n".
bool is_path_construction(const std::string& op) {
    static const std::set<std::string> ops{"m", "l", "c", "v", "y", "h", "re", "W", "W*"};
    return ops.count(op) > 0;
}

bool is_path_painting(const std::string& op) {
    static const std::set<std::string> ops{"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"};
    return ops.count(op) > 0;
}

// In a content stream the operands come before their operator, so they are gathered until an
// operator arrives, which takes them and empties the list. Operands are kept in their written
// form: a name keeps its slash, as in "/F1".
class operator_collector : public oh::ParserCallbacks {
public:
    std::vector<content_operator> ops;
    void handleObject(oh object) override {
        if (object.isOperator()) {
            ops.push_back({object.getOperatorValue(), operands_});
            operands_.clear();
        } else {
            operands_.push_back(object.unparse());
        }
    }
    void handleEOF() override {}

private:
    std::vector<std::string> operands_;
};

std::vector<content_operator> operators_of(oh contents) {
    operator_collector collector;
    oh::parseContentStream(contents, &collector);
    return collector.ops;
}

// State that lasts for a whole document: problems pile up over the pages, and a form that several
// pages draw is checked only at its first use. Use a new object for each document, since object
// numbers mean nothing across files.
struct content_checker {
    std::vector<std::string> problems;
    std::set<QPDFObjGen> visited_forms;

    void check(oh contents, oh resources, const std::string& where) {
        // Nesting depth and path state are local to one stream, so the page and each form must
        // balance their own q and Q.
        int depth = 0;
        bool in_path = false;
        for (const auto& op : operators_of(contents)) {
            const auto& name = op.name;
            // qpdf does not read something like "1e-05" as a number but hands it over as an
            // operator word. An operator that begins with a digit, sign or point is therefore a
            // badly written number.
            if (!name.empty() && (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' ||
                                  name[0] == '+' || name[0] == '.'))
                problems.push_back(where + ": not a plain number: " + name);
            // This must run before in_path is updated: the operator is judged by the state it
            // meets. In "re f", re opens the path and f, still inside it, is allowed as a painting
            // operator and then closes it.
            if (in_path && !is_path_construction(name) && !is_path_painting(name))
                problems.push_back(where + ": " + name + " inside a path object");
            if (name == "m" || name == "re") in_path = true;
            if (is_path_painting(name)) in_path = false;
            if (name == "q") ++depth;
            if (name == "Q" && --depth < 0) problems.push_back(where + ": Q without q");
            if (name == "Do") check_resource(resources, "/XObject", op, where, true);
            if (name == "gs") check_resource(resources, "/ExtGState", op, where, false);
            // Tf takes a font name and a size. Only the name is passed on, because check_resource
            // expects exactly one operand: "/F1 12 Tf" is looked up as /F1.
            if (name == "Tf" && op.operands.size() == 2)
                check_resource(resources, "/Font", {name, {op.operands[0]}}, where, false);
        }
        if (depth > 0) problems.push_back(where + ": " + std::to_string(depth) + " q left open");
        if (in_path) problems.push_back(where + ": path never painted");
    }

    // Looks the operator's name up in one category of the resources and, for Do, goes on into the
    // form it finds. A missing resource dictionary, category or entry ends up as null and is
    // reported the same way.
    void check_resource(oh resources, const char* category, const content_operator& op, const std::string& where,
                        bool follow_forms) {
        if (op.operands.size() != 1) {
            problems.push_back(where + ": " + op.name + " without one name");
            return;
        }
        auto entry = resources.isDictionary() ? resources.getKey(category) : oh::newNull();
        auto object = entry.isDictionary() ? entry.getKey(op.operands[0]) : oh::newNull();
        if (object.isNull()) {
            problems.push_back(where + ": " + op.operands[0] + " missing from " + category);
            return;
        }
        if (!follow_forms || !object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
            return;
        // Marking the form before going into it also ends the recursion when forms draw themselves
        // or each other.
        if (!visited_forms.insert(object.getObjGen()).second) return;
        // A form without resources of its own is checked against those of the stream that draws
        // it. The place name grows with each level, such as "page 2 form /Fm0".
        auto own = object.getDict().getKey("/Resources");
        check(object, own.isDictionary() ? own : resources, where + " form " + op.operands[0]);
    }
};

}  // namespace

// The shell starts even when the tool does not exist, so a missing program shows up as the shell's
// exit code 127 with its message in the output. The code is -1 when no pipe could be opened or the
// command was ended by a signal.
std::string run(const std::string& command, int& exit_code) {
    std::string output;
    auto pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        exit_code = -1;
        return output;
    }
    char chunk[4096];
    while (auto n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    auto status = pclose(pipe);
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string run(const std::string& command) {
    int exit_code = 0;
    return run(command, exit_code);
}

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

QString run_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started and one that is still running after 60 seconds both fail
    // the wait and give an empty string. Callers cannot tell that from a program that succeeded
    // and printed nothing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fixture_page sized_page(double width_pt, double height_pt, const std::string& content) {
    fixture_page page;
    page.media = {0, 0, width_pt, height_pt};
    // This sets the optional even for an empty string, which makes the page blank; leaving it
    // unset would make page_content tint the page and add the mark.
    page.content = content;
    return page;
}

std::vector<annotation_case> annotation_cases() {
    // The flags are sums: 6 is print plus hidden, 5 print plus invisible, 36 print plus no view,
    // and 24 has no print bit at all. A case prints when the print bit is set and neither the
    // hidden nor the invisible bit is.
    std::vector<annotation_case> cases = {
        {"marked for print", {"/Square", 4}, true},
        {"a box with flags 0", {"/Square", 0}, false},
        {"marked for print but hidden", {"/Square", 6}, false},
        {"marked for print but invisible", {"/Stamp", 5}, false},
        {"a stamp shown on screen only", {"/Stamp", 0}, false},
        {"a reviewer's note", {"/Text", 24}, false},
        {"printed, never shown on screen", {"/Square", 36}, true},
        {"a filled form field", {"/Widget", 4}, true},
        {"a form field shown on screen only", {"/Widget", 0}, false},
    };
    // Each case gets a 50-point step with a 30-point square in it: the first spans 20 to 50, the
    // ninth 420 to 450. page_of sizes its page by the same step, 20 + 50 * 9 = 470 points wide, so
    // the two have to change together.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double left = 20 + 50.0 * static_cast<double>(i);
        cases[i].annotation.rect = {left, 15, left + 30, 45};
    }
    return cases;
}

fixture_page page_of(const std::vector<annotation_case>& cases) {
    fixture_page page = sized_page(20 + 50.0 * static_cast<double>(cases.size()), 60);
    for (const auto& c : cases) page.annotations.push_back(c.annotation);
    return page;
}

std::vector<fixture_page> uniform_pages(int count, double width_pt, double height_pt, const std::string& content) {
    return std::vector<fixture_page>(static_cast<std::size_t>(count), sized_page(width_pt, height_pt, content));
}

std::string cmyk_fill(const std::string& components, double width_pt, double height_pt) {
    return components + " k 0 0 " + number(width_pt) + " " + number(height_pt) + " re f";
}

namespace {

// The page is made indirect and added before its annotations are built, since they point back to
// it through /P and need a reference to the very page in the document. /Rotate is written even
// when it is 0, which the inheritance step relies on.
void add_pages(QPDF& pdf, const std::vector<fixture_page>& pages, const fixture_options& options) {
    pdf.emptyPDF();
    for (const auto& p : pages) {
        auto page = oh::newDictionary();
        page.replaceKey("/Type", oh::newName("/Page"));
        page.replaceKey("/MediaBox", rect_array(p.media));
        if (p.crop) page.replaceKey("/CropBox", rect_array(*p.crop));
        if (p.trim) page.replaceKey("/TrimBox", rect_array(*p.trim));
        page.replaceKey("/Rotate", oh::newInteger(p.rotate));
        page.replaceKey("/Resources", oh::newDictionary());
        page.replaceKey("/Contents", pdf.newStream(page_content(p)));
        auto indirect = pdf.makeIndirectObject(page);
        pdf.addPage(indirect, false);
        if (p.link_and_field) add_link_and_field(pdf, indirect);
        if (!p.annotations.empty()) add_annotations(pdf, indirect, p.annotations);
    }
    // The values move from the first page to the root of the page tree. The other pages keep their
    // own /MediaBox and /Rotate, which override the inherited ones, so only the first page depends
    // on the tree.
    if (options.inherit_first_page_attributes) {
        auto first = pdf.getAllPages().front();
        auto tree = pdf.getRoot().getKey("/Pages");
        for (const char* key : {"/MediaBox", "/Rotate"}) {
            tree.replaceKey(key, first.getKey(key));
            first.removeKey(key);
        }
    }
}

void write_with(QPDFWriter& writer, const fixture_options& options) {
    // A fixed file ID keeps this part of the output the same from run to run. Like the encryption
    // settings below, it has to be set before write().
    writer.setStaticID(true);
    const bool allow = false;
    // An empty user password lets anyone open the file while the refused permissions still apply.
    // With protection::user_password the file cannot be opened without one of the two passwords.
    if (options.lock == protection::owner_password)
        writer.setR6EncryptionParameters("", "owner", allow, allow, allow, allow, allow, allow, qpdf_r3p_none, true);
    if (options.lock == protection::user_password)
        writer.setR6EncryptionParameters("user", "owner", allow, allow, allow, allow, allow, allow, qpdf_r3p_none, true);
    writer.write();
}

}  // namespace

void write_fixture(const std::filesystem::path& file, const std::vector<fixture_page>& pages,
                   const fixture_options& options) {
    QPDF pdf;
    add_pages(pdf, pages, options);
    QPDFWriter writer(pdf, file.string().c_str());
    write_with(writer, options);
}

std::string fixture_bytes(const std::vector<fixture_page>& pages, const fixture_options& options) {
    QPDF pdf;
    add_pages(pdf, pages, options);
    QPDFWriter writer(pdf);
    // The writer was made without a destination, so memory output has to be chosen before
    // write_with; the buffer can be fetched only after it.
    writer.setOutputMemory();
    write_with(writer, options);
    auto buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

void write_coloured_pages(const std::filesystem::path& file, const std::vector<coloured_page>& pages) {
    std::vector<fixture_page> fixture;
    int page_number = 0;
    for (const auto& p : pages) {
        // With a 100 x 150 page, bleed 10 and a crop box, the crop box is 120 x 170, the media box
        // 150 x 200, and the trim box runs from (10, 10) to (110, 160).
        const double w = p.w + 2 * p.bleed, h = p.h + 2 * p.bleed;
        fixture_page page;
        // A media box larger than the crop box, so the crop box has to be the one measured.
        const double margin = p.crop ? 30 : 0;
        page.media = {0, 0, w + margin, h + margin};
        if (p.crop) page.crop = pdf_rect{0, 0, w, h};
        page.trim = pdf_rect{p.bleed, p.bleed, p.bleed + p.w, p.bleed + p.h};
        page.rotate = p.rotate;
        // Numbers start at 1, as page_colour expects, so the first page is red.
        page.content = coloured_content(p, ++page_number);
        fixture.push_back(page);
    }
    write_fixture(file, fixture);
}

std::vector<coloured_page> pages_of(int count, coloured_page page) { return std::vector<coloured_page>(count, page); }

// Needs a page number from 1 up. Page 9 gives index 8 % 8 = 0 and is red again, like page 1.
rgb page_colour(int page) { return page_colours[(page - 1) % page_colour_count]; }

// Gives a number from 1 to 8, so page 9 is seen as 1. Two fixture colours differ by at least 127
// in some channel, so with a tolerance under 40 no pixel can match both. Black bleed and the
// magenta mark match none and give -1.
int page_shown(rgb pixel) {
    const auto near = [](int a, int b) { return std::abs(a - b) < 40; };
    if (pixel.r > 240 && pixel.g > 240 && pixel.b > 240) return 0;
    for (int i = 0; i < page_colour_count; ++i)
        if (near(pixel.r, page_colours[i].r) && near(pixel.g, page_colours[i].g) && near(pixel.b, page_colours[i].b))
            return i + 1;
    return -1;
}

bool is_black(rgb pixel) { return pixel.r < 60 && pixel.g < 60 && pixel.b < 60; }

void write_form_asking_for_appearances(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.emptyPDF();
    auto page = pdf.makeIndirectObject(oh::parse("<< /Type /Page /Resources << >> /MediaBox [0 0 240 200] >>"));
    page.replaceKey("/Contents", pdf.newStream(""));
    pdf.addPage(page, false);
    page = pdf.getAllPages().front();
    auto field = pdf.makeIndirectObject(oh::parse("<< /Type /Annot /Subtype /Widget /FT /Tx /T (made) /V (Made Here)"
                                                  " /F 4 /Rect [20 120 160 150] /DA (/Helv 12 Tf 0 g) >>"));
    field.replaceKey("/P", page);
    page.replaceKey("/Annots", oh::newArray({field}));
    // The name /Helv in the field's /DA has to exist in this /DR font dictionary, because a viewer
    // that makes the appearance looks the font up there.
    auto acroform = oh::parse("<< /NeedAppearances true /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv << /Type /Font"
                              " /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >> >>");
    acroform.replaceKey("/Fields", oh::newArray({field}));
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroform));
    QPDFWriter writer(pdf, file.string().c_str());
    writer.setStaticID(true);
    writer.write();
}

void write_damaged_pdf(const std::filesystem::path& file) {
    write_file(file, "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R\nthis is where the file was cut");
}

void write_repairable_pdf(const std::filesystem::path& file, const std::vector<fixture_page>& pages) {
    std::string text = fixture_bytes(pages);
    const std::string key = "startxref\n";
    // Only the digits between the last "startxref" line and the next line break are replaced, so
    // "startxref, 1234" becomes "startxref, 1". They stand after all objects, so a shorter number
    // moves none of them.
    const size_t offset = text.rfind(key) + key.size();
    text.replace(offset, text.find('\n', offset) - offset, "1");
    write_file(file, text);
}

::testing::AssertionResult qpdf_check_clean(const std::filesystem::path& file) {
    int code = 0;
    auto output = run("qpdf --check " + quoted(file), code);
    // run() mixes the error output in, so warnings can be found in the text as well as through the
    // exit code.
    if (code == 0 && output.find("WARNING") == std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << file << " exit " << code << ":\n" << output;
}

std::vector<std::string> content_problems(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    // One checker serves all pages, so a form shared between pages is followed and reported once,
    // under the first page that draws it.
    content_checker checker;
    int number = 0;
    for (auto page : pdf.getAllPages()) {
        ++number;
        auto contents = page.getKey("/Contents");
        if (contents.isNull()) continue;
        // Resources may be inherited from the page tree, so they are looked up through the parents
        // and not only in the page's own dictionary.
        auto resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
        checker.check(contents, resources, "page " + std::to_string(number));
    }
    return checker.problems;
}

std::vector<content_operator> page_operators(const std::filesystem::path& file, int page) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    auto pages = pdf.getAllPages();
    // A page number outside the document throws from at(). The operators are plain strings, so
    // they stay valid after the document is gone.
    return operators_of(pages.at(page - 1).getKey("/Contents"));
}

std::vector<std::string> operator_names(const std::vector<content_operator>& ops) {
    std::vector<std::string> names;
    for (const auto& op : ops) names.push_back(op.name);
    return names;
}

std::string written(const content_operator& op) {
    std::string text;
    for (const auto& operand : op.operands) text += operand + " ";
    return text + op.name;
}

std::vector<std::string> written(const std::vector<content_operator>& ops) {
    std::vector<std::string> lines;
    for (const auto& op : ops) lines.push_back(written(op));
    return lines;
}

// The page is appended before its size is set and drawn on, and the file has to be closed before
// the tools can read it. EXPECT is used throughout because gtest's ASSERT macros only work in
// functions that return void.
std::vector<content_operator> draw_one_page(pdf_engine& e, const std::filesystem::path& file, double w, double h,
                                            const std::function<void()>& draw) {
    EXPECT_TRUE(e.create_new_pdf(file));
    EXPECT_TRUE(e.append());
    e.set_page_width(w);
    e.set_page_height(h);
    draw();
    EXPECT_TRUE(e.close_file()) << e.last_error();
    EXPECT_TRUE(qpdf_check_clean(file));
    EXPECT_EQ(content_problems(file), std::vector<std::string>{});
    return page_operators(file, 1);
}

// Three bytes per pixel, row after row: in an image 200 wide, (3, 2) starts at byte (2 * 200 + 3)
// * 3 = 1209. Coordinates are not checked, so they must lie inside the image.
rgb image::at(int x, int y) const {
    auto i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

image render_page(const std::filesystem::path& file, int page, int dpi) {
    // For "out.pdf" pdftoppm gets the prefix "out-render" and, with -singlefile, writes
    // "out-render.ppm" without a page number. The render lands beside the PDF, and the next render
    // of the same file overwrites it.
    auto prefix = file.parent_path() / (file.stem().string() + "-render");
    int code = 0;
    auto p = std::to_string(page);
    auto output = run("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " -singlefile " + quoted(file) + " " + quoted(prefix), code);
    if (code != 0) throw std::runtime_error("pdftoppm failed: " + output);
    auto ppm = prefix;
    // Appended and not set as an extension, since a prefix such as "a.b-render" would otherwise
    // lose everything after its first point.
    ppm += ".ppm";
    std::ifstream in(ppm, std::ios::binary);
    auto img = read_ppm(in);
    if (!img) throw std::runtime_error("unreadable render of " + file.string());
    return *img;
}

std::optional<image> read_ppm(std::istream& in) {
    std::string magic;
    image img;
    int max_value = 0;
    in >> magic >> img.width >> img.height >> max_value;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to have the value of a blank or a line break.
    in.get();
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.pixels.data()), static_cast<std::streamsize>(img.pixels.size()));
    // All failures are caught together here: a wrong header, another depth than 8 bits, or fewer
    // pixel bytes than the size calls for, which leaves the stream in a failed state.
    if (magic != "P6" || max_value != 255 || !in) return std::nullopt;
    return img;
}

// The bounds are wide because the mark is DeviceCMYK magenta in plain fixtures and RGB magenta in
// coloured ones, and the two render differently. White fails on green and pure red on blue.
bool is_mark(rgb p) { return p.r > 150 && p.g < 100 && p.b > 80; }
bool is_inked(rgb p) { return p.r < 245 || p.g < 245 || p.b < 245; }

pixel_box box_of(const image& img, bool (*wanted)(rgb)) {
    // Starts inside out, so the first match sets all four sides. When no pixel matches, right
    // stays at -1, left of left, and the box counts as empty().
    pixel_box box{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (wanted(img.at(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Compares the mean position of the mark's pixels with the middle of the area; rows count
// downwards, so a smaller y is the top. In an area of 200 x 300 from (0, 0), a 50 x 50 mark in the
// top-left corner averages 24.5 in both directions against 99.5 and 149.5. Without mark pixels the
// answer is "none".
std::string mark_quadrant(const image& img, const pixel_box& area) {
    long sum_x = 0, sum_y = 0, count = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (is_mark(img.at(x, y))) {
                sum_x += x;
                sum_y += y;
                ++count;
            }
    if (count == 0) return "none";
    auto cx = static_cast<double>(sum_x) / count, cy = static_cast<double>(sum_y) / count;
    auto mid_x = (area.left + area.right) / 2.0, mid_y = (area.top + area.bottom) / 2.0;
    return std::string(cy < mid_y ? "top" : "bottom") + (cx < mid_x ? "-left" : "-right");
}

scratch_folder::scratch_folder() {
    // mkdtemp writes the generated name over the six X, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/zaduv-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no scratch folder");
    path = pattern;
}

scratch_folder::~scratch_folder() { std::filesystem::remove_all(path); }

// The items form a doubly linked list under one top object, /First and /Last at its ends and /Next
// and /Prev between neighbours. A page number outside the document throws from at() before
// anything is written, which leaves the file as it was.
void add_outlines(const std::filesystem::path& file, const std::vector<outline_entry>& entries) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    auto pages = pdf.getAllPages();
    auto top = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    QPDFObjectHandle previous;
    for (const auto& entry : entries) {
        auto item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(entry.title));
        item.replaceKey("/Parent", top);
        item.replaceKey("/Dest", QPDFObjectHandle::newArray({pages.at(entry.page - 1), QPDFObjectHandle::newName("/Fit")}));
        // A default-made handle is uninitialized, which marks the first item: it has no /Prev and
        // becomes the top's /First.
        if (previous.isInitialized()) {
            previous.replaceKey("/Next", item);
            item.replaceKey("/Prev", previous);
        } else {
            top.replaceKey("/First", item);
        }
        previous = item;
    }
    top.replaceKey("/Last", previous);
    top.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(entries.size())));
    pdf.getRoot().replaceKey("/Outlines", top);
    // qpdf still reads objects from the original while it writes, so the result goes to a second
    // file that replaces the original only once it is complete.
    auto temporary = file.string() + ".tmp";
    QPDFWriter writer(pdf, temporary.c_str());
    writer.write();
    std::filesystem::rename(temporary, file);
}

namespace {

// An item is added before its children, which gives the order of the outline as a reader sees it.
// A destination that is no page of the document is not found in the map and gives page 0.
void collect_outlines(std::vector<QPDFOutlineObjectHelper>& items, const std::map<QPDFObjGen, int>& page_numbers,
                      std::vector<outline_entry>& entries) {
    for (auto& item : items) {
        auto page = page_numbers.find(item.getDestPage().getObjGen());
        entries.push_back({item.getTitle(), page == page_numbers.end() ? 0 : page->second});
        auto kids = item.getKids();
        collect_outlines(kids, page_numbers, entries);
    }
}

}  // namespace

std::vector<outline_entry> outline_entries(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    std::map<QPDFObjGen, int> page_numbers;
    // The size is read before the entry goes in, so the first page is numbered 1.
    for (const auto& page : pdf.getAllPages()) page_numbers.emplace(page.getObjGen(), static_cast<int>(page_numbers.size()) + 1);
    QPDFOutlineDocumentHelper outlines(pdf);
    auto top = outlines.getTopLevelOutlines();
    std::vector<outline_entry> entries;
    collect_outlines(top, page_numbers, entries);
    return entries;
}

std::vector<std::pair<double, double>> page_sizes(const std::filesystem::path& file) {
    // Given a page range, pdfinfo prints one numbered size line per page, such as "Page 1 size:
    // 595.28 x 841.89 pts", and the pattern needs that number. The high upper end simply takes in
    // all pages of a fixture. When pdfinfo fails, nothing matches and the list is empty.
    auto report = QString::fromStdString(run("pdfinfo -f 1 -l 100000 " + quoted(file)));
    static const QRegularExpression size_line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    std::vector<std::pair<double, double>> sizes;
    for (auto match = size_line.globalMatch(report); match.hasNext();) {
        auto found = match.next();
        sizes.emplace_back(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    return sizes;
}

std::vector<double> page_widths(const std::filesystem::path& file) {
    std::vector<double> widths;
    for (auto [width, height] : page_sizes(file)) widths.push_back(width);
    return widths;
}

}  // namespace pdf_test

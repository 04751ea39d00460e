/*
 * Writes small PDFs whose squares are drawn through optional content groups, and reads files back
 * to report their layers and colours. The writers build the objects in memory with qpdf, tie page
 * content to layers through resource names, and save. Most layer readers parse `qpdf --json` into
 * json_objects and start from the catalog's /OCProperties, while mutool_layers takes mutool's word
 * instead. The colour readers turn a page or JPEG into pixels and share one count, so printed and
 * viewed results can be compared. Calls share nothing but the files on disk, so a file has to be
 * written before it is read.
 */
#include "common/layered_pdf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "common/pdf_test_support.h"
#include "pdf/pdf_engine.h"

namespace layered_pdf {
namespace {

using oh = QPDFObjectHandle;

// The usage is pasted in as PDF syntax, so its brackets must balance, while the name is set
// afterwards as a string object and needs no escaping. The group must be indirect: the
// configuration's arrays and the page resources all refer to it, and its object number is all that
// separates two layers with equal dictionaries.
oh layer(QPDF& pdf, const std::string& name, const std::string& usage) {
    auto group = pdf.makeIndirectObject(oh::parse("<< /Type /OCG " + usage + " >>"));
    group.replaceKey("/Name", oh::newUnicodeString(name));
    return group;
}

oh names(std::initializer_list<oh> items) { return oh::newArray(std::vector<oh>(items)); }

// The plain black square, the notes and the die line in their marked sections, the proof as a
// form under its layer.
const char* const page_content =
    "0 0 0 rg 80 130 40 40 re f\n"
    "/OC /Notes BDC 1 0 0 rg 20 20 40 40 re f EMC\n"
    "/Proof Do\n"
    "/OC /DieLine BDC 0 0 1 rg 20 240 40 40 re f EMC\n";

// A stamp that prints, in the notes' layer: a yellow square of its own appearance.
oh notes_stamp(QPDF& pdf, oh notes) {
    auto appearance = pdf.newStream("1 1 0 rg 0 0 40 40 re f");
    appearance.getDict().replaceKey("/Type", oh::newName("/XObject"));
    appearance.getDict().replaceKey("/Subtype", oh::newName("/Form"));
    appearance.getDict().replaceKey("/BBox", oh::parse("[0 0 40 40]"));
    // The /Rect is as large as the appearance's /BBox, 40 x 40, so the square is drawn unscaled.
    // /F 4 sets the annotation's print flag; without it the stamp would stay off paper whatever
    // its layer says.
    auto stamp = pdf.makeIndirectObject(oh::parse("<< /Type /Annot /Subtype /Stamp /F 4 /Rect [140 240 180 280] >>"));
    stamp.replaceKey("/OC", notes);
    stamp.replaceKey("/AP", oh::newDictionary({{"/N", appearance}}));
    return stamp;
}

// A reference in `qpdf --json` output followed to its value; a stream to its dictionary.
struct json_objects {
    // Keyed as qpdf writes them: "obj:5 0 R" for an object, and "trailer".
    QJsonObject objects;

    // Follows one step only: "5 0 R" is looked up as "obj:5 0 R". A value that is no reference
    // comes back as it is, and a reference to a missing object gives an undefined value, which
    // dict and array turn into an empty one.
    QJsonValue value(const QJsonValue& v) const {
        if (!v.isString() || !v.toString().endsWith(" R")) return v;
        auto object = objects.value("obj:" + v.toString()).toObject();
        return object.contains("stream") ? object.value("stream").toObject().value("dict") : object.value("value");
    }
    QJsonObject dict(const QJsonValue& v) const { return value(v).toObject(); }
    // The value with every reference in it followed (a file's references do not loop here).
    QJsonValue resolved(const QJsonValue& v) const {
        // Object numbers differ from file to file, so only values without references can be
        // compared between files. A reference leading back to its own container would recurse
        // without end.
        auto followed = value(v);
        if (followed.isArray()) {
            QJsonArray items;
            for (const auto& item : followed.toArray()) items.append(resolved(item));
            return items;
        }
        if (!followed.isObject()) return followed;
        QJsonObject entries;
        const auto object = followed.toObject();
        for (auto entry = object.begin(); entry != object.end(); ++entry) entries.insert(entry.key(), resolved(entry.value()));
        return entries;
    }
    QJsonArray array(const QJsonValue& v) const { return value(v).toArray(); }
    QJsonObject root() const { return dict(objects.value("trailer").toObject().value("value").toObject().value("/Root")); }
};

json_objects json_of(const std::filesystem::path& file) {
    auto text = pdf_test::run("qpdf --json " + pdf_test::quoted(file) + " 2>/dev/null");
    auto report = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    // The "qpdf" array holds a header first and the objects second. Output that does not parse
    // ends as an empty map, from which the readers report no layers instead of throwing.
    return {report.value("qpdf").toArray().at(1).toObject()};
}

// qpdf marks a Unicode string with "u:", so "u:Notes" becomes "Notes". A value that is not a
// string gives an empty text.
std::string text(const QJsonValue& v) {
    auto s = v.toString();
    if (s.startsWith("u:")) s = s.mid(2);
    return s.toStdString();
}

// Entries are compared as references, not followed: two layers with the same name and dictionary
// are still told apart by object number. A missing array lists nothing.
bool listed(const json_objects& json, const QJsonValue& array, const QJsonValue& item) {
    for (const auto& entry : json.array(array))
        if (entry == item) return true;
    return false;
}

// Arrays recurse into brackets, and /Event is tested before the general object case because an
// automatic state is an object too. For a book with prefix "A", /Order reads: A die line,
// ["Review", A notes, A proof]; and /AS reads: /Print [A notes, A proof, A die line].
std::string setting_text(const json_objects& json, const QJsonArray& items) {
    std::string shown;
    for (const auto& item : items) {
        if (!shown.empty()) shown += ", ";
        auto value = json.value(item);
        if (value.isArray())
            shown += "[" + setting_text(json, value.toArray()) + "]";
        else if (value.toObject().contains("/Event"))  // an automatic state: the event, its layers
            shown += value.toObject().value("/Event").toString().toStdString() + " [" +
                     setting_text(json, json.array(value.toObject().value("/OCGs"))) + "]";
        else if (value.isObject())
            shown += text(value.toObject().value("/Name"));
        else if (value.toString().startsWith("/"))
            shown += value.toString().toStdString();
        else
            shown += "\"" + text(value) + "\"";
    }
    return shown;
}

colours colours_in(const pdf_test::image& image) {
    int black = 0, red = 0, green = 0, blue = 0, yellow = 0, cyan = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto [r, g, b] = image.at(x, y);
            // The ranges do not overlap, so a pixel counts for one colour at most. White and the
            // blends between colours fall in the gaps and count for none.
            black += r < 60 && g < 60 && b < 60;
            red += r > 180 && g < 90 && b < 90;
            green += g > 150 && r < 90 && b < 90;
            blue += b > 150 && r < 90 && g < 90;
            yellow += r > 180 && g > 180 && b < 90;
            cyan += g > 150 && b > 150 && r < 90;
        }
    // A square covers hundreds of pixels; a few are a JPEG's fringe around another colour.
    constexpr int square = 50;
    // At 72 pixels per inch a 40 point square is 40 x 40 = 1600 pixels, far above the limit.
    colours seen;
    if (black >= square) seen.insert("black");
    if (red >= square) seen.insert("red");
    if (green >= square) seen.insert("green");
    if (blue >= square) seen.insert("blue");
    if (yellow >= square) seen.insert("yellow");
    if (cyan >= square) seen.insert("cyan");
    return seen;
}

// The JPEG's pixels as GraphicsMagick decodes them, in RGB whatever model the file stores.
pdf_test::image read_back_by_gm(const std::filesystem::path& jpeg) {
    int code = 0;
    const auto ppm = pdf_test::run("gm convert " + pdf_test::quoted(jpeg) + " -colorspace RGB -depth 8 ppm:-", code);
    std::istringstream in(ppm);
    auto image = pdf_test::read_ppm(in);
    // Both the exit code and the parsed picture are checked, so an unreadable JPEG cannot pass for
    // a page without colours. The message quotes only the start of the output, which may be
    // binary.
    if (code != 0 || !image) throw std::runtime_error("GraphicsMagick cannot read " + jpeg.string() + ": " + ppm.substr(0, 200));
    return *image;
}

// The fill of a square of the fixtures, by its colour's name.
std::string fill_of(const std::string& colour) {
    static const std::map<std::string, std::string> fills{
        {"red", "1 0 0"}, {"green", "0 1 0"}, {"blue", "0 0 1"}, {"yellow", "1 1 0"}, {"cyan", "0 1 1"}};
    // at() throws std::out_of_range for a colour outside the table, so a misspelt one stops the
    // test.
    return fills.at(colour) + " rg";
}

}  // namespace

void write_book(const std::filesystem::path& file, const book_options& options) {
    QPDF pdf;
    pdf.emptyPDF();
    // These print and view states take effect only through an automatic state in the
    // configuration's /AS, set further down.
    auto notes = layer(pdf, options.prefix + " notes", "/Usage << /Print << /PrintState /OFF >> /View << /ViewState /ON >> >>");
    auto proof = layer(pdf, options.prefix + " proof", "");
    auto die_line = layer(pdf, options.prefix + " die line", "/Usage << /Print << /PrintState /ON >> >>");
    auto proof_form = pdf.newStream("0 1 0 rg 140 20 40 40 re f");
    proof_form.getDict().replaceKey("/Type", oh::newName("/XObject"));
    proof_form.getDict().replaceKey("/Subtype", oh::newName("/Form"));
    // The box spans the whole page, so the form draws in page coordinates and its square is not
    // clipped.
    proof_form.getDict().replaceKey("/BBox", oh::parse("[0 0 200 300]"));
    // The layer hangs on the form itself rather than on marked content, so readers must honour /OC
    // on an XObject as well.
    proof_form.getDict().replaceKey("/OC", proof);
    auto resources = oh::newDictionary();
    // The keys here and under /XObject must match the names in page_content: "/OC /Notes BDC" is
    // looked up in /Properties, "/Proof Do" in /XObject.
    resources.replaceKey("/Properties", oh::newDictionary({{"/Notes", notes}, {"/DieLine", die_line}}));
    resources.replaceKey("/XObject", oh::newDictionary({{"/Proof", proof_form}}));
    for (int i = 0; i < options.pages; ++i) {
        auto page = pdf.makeIndirectObject(oh::parse("<< /Type /Page /MediaBox [0 0 200 300] >>"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", pdf.newStream(page_content));
        page.replaceKey("/Annots", names({notes_stamp(pdf, notes)}));
        pdf.addPage(page, false);
    }
    auto config = oh::newDictionary();
    config.replaceKey("/Name", oh::newUnicodeString(options.prefix + " layers"));
    // Both branches describe the same state, notes and die line on and proof off: one names the
    // layers shown against an /OFF base, the other names the hidden one against the default of on.
    if (options.starts_off) {
        config.replaceKey("/BaseState", oh::newName("/OFF"));
        config.replaceKey("/ON", names({die_line, notes}));
    } else {
        config.replaceKey("/OFF", names({proof}));
    }
    // A nested array that begins with a text is a titled group in the layers panel.
    config.replaceKey("/Order", names({die_line, names({oh::newUnicodeString("Review"), notes, proof})}));
    config.replaceKey("/Locked", names({die_line}));
    // On printing, the listed layers take their state from /Usage /Print. This is what keeps the
    // notes off paper although the configuration has them on; the proof has no usage and stays
    // off.
    auto printing = oh::parse("<< /Event /Print /Category [/Print] >>");
    printing.replaceKey("/OCGs", names({notes, proof, die_line}));
    config.replaceKey("/AS", names({printing}));
    auto properties = oh::newDictionary();
    // Every layer of the file has to be listed here, and this order is the one layers_of and
    // layer_meanings report.
    properties.replaceKey("/OCGs", names({notes, proof, die_line}));
    properties.replaceKey("/D", config);
    pdf.getRoot().replaceKey("/OCProperties", properties);
    if (!options.page_mode.empty()) pdf.getRoot().replaceKey("/PageMode", oh::newName(options.page_mode));
    QPDFWriter writer(pdf, file.string().c_str());
    // A fixed /ID keeps the file from differing between runs on that account.
    writer.setStaticID(true);
    writer.setMinimumPDFVersion("1.6");
    writer.write();
    // The bookmarks are added to the file by its path, so the writer must have finished first.
    // Pages count from 1: prefix "A" with two pages gives "A page 1" and "A page 2".
    if (options.page_mode == "/UseOutlines") {
        std::vector<pdf_test::outline_entry> entries;
        for (int i = 1; i <= options.pages; ++i) entries.push_back({options.prefix + " page " + std::to_string(i), i});
        pdf_test::add_outlines(file, entries);
    }
}

void write_squares(const std::filesystem::path& file, const squares_options& options) {
    QPDF pdf;
    pdf.emptyPDF();
    auto properties = oh::newDictionary();
    auto layers = oh::newArray(), on = oh::newArray(), off = oh::newArray();
    std::string content;
    for (std::size_t i = 0; i < options.layers.size(); ++i) {
        const auto& square = options.layers[i];
        auto group = layer(pdf, square.name, "");
        // The resource name comes from the position, not from the layer's name, because two layers
        // may share a name.
        const std::string key = "/L" + std::to_string(i);
        properties.replaceKey(key, group);
        layers.appendItem(group);
        (square.on ? on : off).appendItem(group);
        // The left edges are 10, 55, 100 and 145, leaving 5 points between squares. Four fit on
        // the 200 point page; a fifth would start at 190 and run over the edge.
        content += "/OC " + key + " BDC " + fill_of(square.colour) + " " + std::to_string(10 + 45 * i) +
                   " 20 40 40 re f EMC\n";
    }
    auto page = pdf.makeIndirectObject(oh::parse("<< /Type /Page /MediaBox [0 0 200 300] >>"));
    page.replaceKey("/Resources", oh::newDictionary({{"/Properties", properties}}));
    page.replaceKey("/Contents", pdf.newStream(content));
    pdf.addPage(page, false);
    auto config = oh::newDictionary();
    // Only the list that departs from the base state is written: with an /OFF base the layers left
    // out of /ON are off, otherwise those left out of /OFF are on.
    if (options.starts_off) {
        config.replaceKey("/BaseState", oh::newName("/OFF"));
        config.replaceKey("/ON", on);
    } else {
        config.replaceKey("/OFF", off);
    }
    config.replaceKey("/Order", layers);
    if (!options.radio_groups.empty()) {
        auto groups = oh::newArray();
        for (const auto& members : options.radio_groups) {
            auto group = oh::newArray();
            // Members are indices into options.layers, which match the array because both were
            // filled in the same order. {{0, 1}} makes one group of the first two layers, of which
            // a viewer keeps at most one on.
            for (int member : members) group.appendItem(layers.getArrayItem(member));
            groups.appendItem(group);
        }
        config.replaceKey("/RBGroups", groups);
    }
    pdf.getRoot().replaceKey("/OCProperties", oh::newDictionary({{"/OCGs", layers}, {"/D", config}}));
    QPDFWriter writer(pdf, file.string().c_str());
    writer.setStaticID(true);
    // Optional content belongs to PDF 1.5 and later, so the header must not claim less.
    writer.setMinimumPDFVersion("1.5");
    writer.write();
}

std::vector<std::filesystem::path> write_notes_job(const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> files{folder / "a.pdf", folder / "b.pdf", folder / "c.pdf"};
    // The options are filled by position: layers, starts_off, radio_groups. Reordering the fields
    // of squares_options would break these calls or change their meaning.
    write_squares(files[0], {{{"Notes", "red", true}}, false, {}});
    write_squares(files[1], {{{"Notes", "blue", false}, {"Alt", "green", true}}, false, {{0, 1}}});
    write_squares(files[2], {{{"Shown", "cyan", true}, {"Notes", "yellow", false}}, true, {}});
    return files;
}

std::vector<std::string> notes_job_layers() {
    // One entry from a.pdf, then two each from b.pdf and c.pdf. This has to change together with
    // write_notes_job; the layers have no usage or lock, so no suffix follows the state.
    return {"Notes: on", "Notes: off", "Alt: on", "Shown: on", "Notes: off"};
}

void write_two_notes(const std::filesystem::path& file) {
    // Neither layer has a usage, so the two dictionaries match in full and
    // layer_dictionaries_differ returns false for this file.
    write_squares(file, {{{"Notes", "red", true}, {"Notes", "blue", false}}, false, {}});
}

std::vector<std::string> layers_of(const std::filesystem::path& file) {
    auto json = json_of(file);
    auto properties = json.dict(json.root().value("/OCProperties"));
    auto config = json.dict(properties.value("/D"));
    const bool all_off = config.value("/BaseState").toString() == "/OFF";
    // Stays null when no automatic state is for printing, and then no layer is reported as
    // following it. If several are, the last one counts.
    QJsonValue printing;
    for (const auto& usage : json.array(config.value("/AS"))) {
        auto application = json.dict(usage);
        if (application.value("/Event").toString() == "/Print") printing = application.value("/OCGs");
    }
    std::vector<std::string> layers;
    for (const auto& item : json.array(properties.value("/OCGs"))) {
        auto group = json.dict(item);
        // With an /OFF base a layer is off unless /ON lists it; otherwise it is on unless /OFF
        // lists it.
        const bool off = all_off ? !listed(json, config.value("/ON"), item) : listed(json, config.value("/OFF"), item);
        auto print = json.dict(json.dict(group.value("/Usage")).value("/Print"));
        // The print state and the printing event are reported apart, since a layer is held back
        // from paper only when both apply. A book with prefix "A" gives "A notes: on, not printed,
        // follows printing", "A proof: off, follows printing" and "A die line: on, follows
        // printing, locked".
        layers.push_back(text(group.value("/Name")) + ": " + (off ? "off" : "on") +
                         (print.value("/PrintState").toString() == "/OFF" ? ", not printed" : "") +
                         (listed(json, printing, item) ? ", follows printing" : "") +
                         (listed(json, config.value("/Locked"), item) ? ", locked" : ""));
    }
    return layers;
}

// Compares each layer with those before it and stops at the first match. References inside the
// dictionaries are compared by object number, not by content; a file with fewer than two layers
// gives true.
bool layer_dictionaries_differ(const std::filesystem::path& file) {
    auto json = json_of(file);
    std::vector<QJsonObject> seen;
    for (const auto& item : json.array(json.dict(json.root().value("/OCProperties")).value("/OCGs"))) {
        auto group = json.dict(item);
        if (std::find(seen.begin(), seen.end(), group) != seen.end()) return false;
        seen.push_back(group);
    }
    return true;
}

std::vector<std::string> layer_meanings(const std::filesystem::path& file) {
    auto json = json_of(file);
    auto compact = [&](const QJsonValue& v) {
        auto value = json.resolved(v);
        // QJsonDocument takes only an object or an array at its top, so a single name such as
        // "/View" is returned as plain text.
        if (!value.isObject() && !value.isArray()) return value.toString().toStdString();
        auto document = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
        // QJsonObject keeps its keys sorted, so the order of entries in the file does not affect
        // the text. The notes of a book read: usage
        // {"/Print":{"/PrintState":"/OFF"},"/View":{"/ViewState":"/ON"}}.
        return document.toJson(QJsonDocument::Compact).toStdString();
    };
    std::vector<std::string> meanings;
    for (const auto& item : json.array(json.dict(json.root().value("/OCProperties")).value("/OCGs"))) {
        auto group = json.dict(item);
        std::string meaning = text(group.value("/Name"));
        if (group.contains("/Intent")) meaning += " intent " + compact(group.value("/Intent"));
        if (group.contains("/Usage")) meaning += " usage " + compact(group.value("/Usage"));
        meanings.push_back(meaning);
    }
    return meanings;
}

std::string layer_setting(const std::filesystem::path& file, const std::string& key) {
    auto json = json_of(file);
    auto config = json.dict(json.dict(json.root().value("/OCProperties")).value("/D"));
    auto value = json.value(config.value(QString::fromStdString(key)));
    // A missing entry gives an empty string, and so does an empty array.
    if (value.isUndefined()) return {};
    // A single value is wrapped in an array so that one routine formats both kinds: /BaseState
    // reads /OFF, and the configuration's /Name reads as a text in quotes.
    return setting_text(json, value.isArray() ? value.toArray() : QJsonArray{value});
}

std::string page_mode_of(const std::filesystem::path& file) {
    return json_of(file).root().value("/PageMode").toString().toStdString();
}

std::vector<std::string> mutool_layers(const std::filesystem::path& file) {
    // mutool lists each layer as a line "layer <number> (on|off): <name>" before it draws the page.
    auto listing = pdf_test::run("mutool draw -Y -o /dev/null " + pdf_test::quoted(file) + " 1");
    static const QRegularExpression line(R"(^layer \d+ \((on|off)\): (.*)$)");
    std::vector<std::string> layers;
    for (const auto& text : QString::fromStdString(listing).split('\n')) {
        // The pattern is anchored at both ends and applied line by line, so other output is
        // skipped. "layer 1 (on): Notes" becomes "Notes: on", the same form as layers_of.
        auto match = line.match(text);
        if (match.hasMatch()) layers.push_back(match.captured(2).trimmed().toStdString() + ": " + match.captured(1).toStdString());
    }
    return layers;
}

colours printed_colours(const std::filesystem::path& file, int page) {
    pdf_test::scratch_folder folder;
    const auto jpeg = folder.path / "page.jpg";
    pdf_engine engine;
    if (engine.open_import_file(file, 0, "") < 0) throw std::runtime_error("cannot open " + file.string());
    bool asked = false;
    bool written = false;
    constexpr int rgb_pixels = 2;
    engine.render_import_pages(
        72, rgb_pixels,
        [&]() -> std::optional<page_to_render> {
            // The first call hands out the one page and later calls return nullopt, which says
            // that there are no more.
            if (asked) return std::nullopt;
            asked = true;
            return page_to_render{page, jpeg};
        },
        [&](const rendered_page& drawn) { written = drawn.written; });
    // The flag is still false if the page failed or its callback never ran, so either case throws
    // before the JPEG is read.
    if (!written) throw std::runtime_error("page " + std::to_string(page) + " of " + file.string() + " not drawn");
    return jpeg_colours(jpeg);
}

colours jpeg_colours(const std::filesystem::path& jpeg) { return colours_in(read_back_by_gm(jpeg)); }

// The pixels come straight from the renderer, with no JPEG between, but go through the same
// thresholds as printed pages. A difference between the two sets therefore points to what was
// drawn, not to how it was counted.
colours viewed_colours(const std::filesystem::path& file, int page) { return colours_in(pdf_test::render_page(file, page)); }

}  // namespace layered_pdf

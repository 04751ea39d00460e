// Links, bookmarks and form fields through every operation that copies whole pages. The fixture
// book has pages of distinct widths (100, 101, ...), so every destination that `qpdf --json`
// reports is read back as the width of the page it lands on.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <map>
#include <string>

#include "combine/combine_operations.h"
#include "common/pdf_test_support.h"

namespace {

using oh = QPDFObjectHandle;

// The document is passed along so that references such as "5 0 R" inside the text resolve to its
// objects; qpdf cannot parse a reference without one.
oh parsed(QPDF& pdf, const std::string& text) { return oh::parse(&pdf, text); }

// The target is raw dictionary text, either a /Dest or an /A entry, so one helper serves both
// kinds of link. The rectangle is 10 points high, and callers step y by 20 so that the links on a
// page do not overlap.
oh link_at(QPDF& pdf, double y, const std::string& target) {
    return pdf.makeIndirectObject(parsed(pdf, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [0 " +
                                            std::to_string(y) + " 20 " + std::to_string(y + 10) + "] " + target +
                                            " >>"));
}

oh outline_item(QPDF& pdf, const std::string& title, const std::string& target) {
    // The item must be an indirect object, because parent, neighbours and children all point at
    // one another and direct objects cannot form such loops. The title is set separately, which
    // spares it any escaping in the parsed text.
    auto item = pdf.makeIndirectObject(parsed(pdf, "<< " + target + " >>"));
    item.replaceKey("/Title", oh::newUnicodeString(title));
    return item;
}

// Chains `items` under `parent` as its open children.
void hang(oh parent, std::vector<oh> items) {
    // The list must not be empty, as front() and back() are read below. It is passed by value, but
    // the handles still refer to the same objects, so the caller's items are the ones changed.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].replaceKey("/Parent", parent);
        if (i > 0) items[i].replaceKey("/Prev", items[i - 1]);
        // The first item gets no /Prev and the last no /Next; those missing keys mark the ends of
        // the chain.
        if (i + 1 < items.size()) items[i].replaceKey("/Next", items[i + 1]);
    }
    parent.replaceKey("/First", items.front());
    parent.replaceKey("/Last", items.back());
    // A positive count marks the children as open. Just the direct children are counted here, so a
    // parent with open grandchildren needs its count corrected afterwards.
    parent.replaceKey("/Count", oh::newInteger(static_cast<long long>(items.size())));
}

// For an indirect object this gives a reference such as "7 0 R"; a direct one would be written out
// in full instead, so callers pass indirect objects.
std::string ref(oh object) { return object.unparse(); }

// A book of `count` pages, widths first_width, first_width + 1, ...:
// - page 1 links to page 3 by an explicit destination, to the last page through a GoTo action
//   to a named destination, and to a web address; it also carries a filled text field;
// - page 2 links to page 1 by a named destination;
// - bookmarks: "<prefix> 1" (page 1) with the child "<prefix> 1.1" (page 2, a GoTo action),
//   "<prefix> 2" (page 3, named), "<prefix> end" (the last page).
void write_book(const std::filesystem::path& file, double first_width, int count, const std::string& prefix) {
    // The book needs at least three pages, since the links, names and bookmarks below refer to
    // pages[2].
    QPDF pdf;
    pdf.emptyPDF();
    for (int i = 0; i < count; ++i) {
        auto page = pdf.makeIndirectObject(parsed(pdf, "<< /Type /Page /Resources << >> /MediaBox [0 0 " +
                                                     std::to_string(first_width + i) + " 300] >>"));
        page.replaceKey("/Contents", pdf.newStream("0.2 0 0 0 k 0 0 50 50 re f"));
        pdf.addPage(page, false);
    }
    auto pages = pdf.getAllPages();
    // The keys of a name tree must stand in sorted order, or a reader searching it may miss one:
    // first, last, third. A new name has to be put in its sorted place.
    auto names = pdf.makeIndirectObject(parsed(pdf, "<< /Names [(first) [" + ref(pages[0]) + " /Fit] (last) [" +
                                                  ref(pages.back()) + " /FitH 300] (third) [" + ref(pages[2]) +
                                                  " /XYZ 0 300 0]] >>"));
    pdf.getRoot().replaceKey("/Names", parsed(pdf, "<< /Dests " + ref(names) + " >>"));

    // Field and widget share one dictionary. It is indirect because both the page's /Annots and
    // the form's /Fields must refer to the same object.
    auto field = pdf.makeIndirectObject(parsed(pdf, "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /Rect [30 0 90 20]"
                                                  " /DA (/Helv 10 Tf 0 g) >>"));
    field.replaceKey("/T", oh::newUnicodeString(prefix + " name"));
    field.replaceKey("/V", oh::newUnicodeString(prefix + " value"));
    field.replaceKey("/P", pages[0]);
    pages[0].replaceKey("/Annots", oh::newArray({link_at(pdf, 40, "/Dest [" + ref(pages[2]) + " /XYZ 0 300 0]"),
                                                 link_at(pdf, 60, "/A << /S /GoTo /D (last) >>"),
                                                 link_at(pdf, 80, "/A << /S /URI /URI (https://example.com/) >>"),
                                                 field}));
    pages[1].replaceKey("/Annots", oh::newArray({link_at(pdf, 40, "/Dest (first)")}));
    auto acroform = oh::parse("<< /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype /Type1"
                              " /BaseFont /Helvetica >> >> >> >>");
    acroform.replaceKey("/Fields", oh::newArray({field}));
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroform));

    auto top = pdf.makeIndirectObject(parsed(pdf, "<< /Type /Outlines >>"));
    auto first = outline_item(pdf, prefix + " 1", "/Dest [" + ref(pages[0]) + " /Fit]");
    hang(first, {outline_item(pdf, prefix + " 1.1", "/A << /S /GoTo /D [" + ref(pages[1]) + " /Fit] >>")});
    hang(top, {first, outline_item(pdf, prefix + " 2", "/Dest (third)"),
               outline_item(pdf, prefix + " end", "/Dest [" + ref(pages.back()) + " /Fit]")});
    // hang() counted the three direct children; "1.1" is visible too as the open child of the
    // first, so the total for the root is 4.
    top.replaceKey("/Count", oh::newInteger(4));
    pdf.getRoot().replaceKey("/Outlines", top);

    QPDFWriter writer(pdf, file.string().c_str());
    // A fixed ID keeps the written file the same from run to run, where qpdf would otherwise make
    // a fresh one.
    writer.setStaticID(true);
    writer.write();
}

// What `qpdf --json` tells of a file's navigation, pages named by their widths.
struct navigation {
    std::vector<int> widths;
    std::vector<std::pair<int, int>> links;      // (page, destination page); 0: no page found
    // Counted apart from the page links, since a web address has no page whose width could name
    // it.
    int web_links = 0;
    std::vector<std::string> bookmarks;          // "title > width", children indented by two blanks
    std::vector<std::string> fields;             // "name = value @ width"
};

// The objects map is keyed by texts such as "obj:7 0 R", which is why object() can look up a
// reference by adding a prefix to it.
struct json_file {
    QJsonObject report;
    QJsonObject objects;

    QJsonValue object(const QJsonValue& value) const {  // a reference followed
        // A value that is no reference comes back as it is, so callers need not know whether an
        // entry is direct or indirect. A reference to a missing object gives an undefined value,
        // which later reads as an empty array or object.
        if (value.isString() && value.toString().endsWith(" R"))
            return objects.value("obj:" + value.toString()).toObject().value("value");
        return value;
    }
};

int width_of(const json_file& json, const QJsonValue& page_ref) {
    auto media = json.object(page_ref).toObject().value("/MediaBox").toArray();
    // The third number of the box is the right edge, which equals the width because the fixture's
    // boxes start at 0. toInt() gives 0 for a fraction, so page widths must be whole points. A
    // page that cannot be found also gives 0.
    return media.size() == 4 ? media[2].toInt() : 0;
}

int destination_width(const json_file& json, const QJsonObject& link) {
    // A link holds its destination either directly or inside its action. A destination that is
    // still a name is a string, not an array, and gives 0; so the expected widths also require
    // that named destinations come out as explicit ones.
    QJsonValue dest = link.value("/Dest");
    if (dest.isUndefined()) dest = json.object(link.value("/A")).toObject().value("/D");
    auto array = json.object(dest).toArray();
    return array.isEmpty() ? 0 : width_of(json, array[0]);
}

void collect_bookmarks(const QJsonArray& items, const std::map<int, int>& widths, const std::string& indent,
                       std::vector<std::string>& out) {
    for (const auto& value : items) {
        auto item = value.toObject();
        // Page positions start at 1, so a bookmark without a page reads as position 0, is not
        // found in the map and is listed with width 0.
        auto page = widths.find(item.value("destpageposfrom1").toInt());
        out.push_back(indent + item.value("title").toString().toStdString() + " > " +
                      std::to_string(page == widths.end() ? 0 : page->second));
        collect_bookmarks(item.value("kids").toArray(), widths, indent + "  ", out);
    }
}

navigation navigation_of(const std::filesystem::path& file) {
    int exit_code = 0;
    // Output that cannot be parsed leaves every list of the result empty, which then fails against
    // the expected ones.
    auto text = pdf_test::run("qpdf --json " + pdf_test::quoted(file) + " 2>/dev/null", exit_code);
    json_file json;
    json.report = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    // In qpdf's JSON the "qpdf" entry is an array of two: a header first, then the map of all
    // objects.
    json.objects = json.report.value("qpdf").toArray().at(1).toObject();
    navigation nav;
    // The loop over the pages must fill this map completely before bookmarks and fields are read,
    // as those name their pages by position.
    std::map<int, int> widths;  // page position -> width
    for (const auto& value : json.report.value("pages").toArray()) {
        auto page = value.toObject();
        int width = width_of(json, page.value("object"));
        nav.widths.push_back(width);
        widths[page.value("pageposfrom1").toInt()] = width;
        // The annotation array and each of its entries may be direct or a reference, so both are
        // passed through object().
        for (const auto& annotation : json.object(json.object(page.value("object")).toObject().value("/Annots")).toArray()) {
            auto link = json.object(annotation).toObject();
            if (link.value("/Subtype").toString() != "/Link") continue;
            if (json.object(link.value("/A")).toObject().value("/S").toString() == "/URI")
                ++nav.web_links;
            else
                nav.links.emplace_back(width, destination_width(json, link));
        }
    }
    collect_bookmarks(json.report.value("outlines").toArray(), widths, "", nav.bookmarks);
    for (const auto& value : json.report.value("acroform").toObject().value("fields").toArray()) {
        auto field = value.toObject();
        // qpdf writes the value of a string object with a "u:" in front but the full name without
        // it, hence "Book name = u:Book value" in the expected lists. A field on no known page
        // reads "@ 0", because operator[] adds a zero for it.
        nav.fields.push_back(field.value("fullname").toString().toStdString() + " = " +
                             field.value("value").toString().toStdString() + " @ " +
                             std::to_string(widths[field.value("pageposfrom1").toInt()]));
    }
    return nav;
}

using link_list = std::vector<std::pair<int, int>>;
using text_list = std::vector<std::string>;

// Two books: one of 4 pages (widths 100 to 103), one of 3 (200 to 202).
class combine_navigation : public pdf_test::pdf_files {
protected:
    void SetUp() override {
        // The two books use separate ranges of widths, so a width alone tells both the page and
        // the file it came from.
        write_book(book, 100, 4, "Book");     // pages 100 to 103
        write_book(insert, 200, 3, "Insert");  // pages 200 to 202
    }
    const std::filesystem::path book = file("book.pdf"), insert = file("insert.pdf");
    pdf_engine engine;
};

struct navigation_case {
    const char* name;
    std::function<combine_result(pdf_engine&, const combine_files&)> run;
    std::vector<int> widths;
    link_list links;
    int web_links;
    text_list bookmarks;
    text_list fields;
};

TEST_F(combine_navigation, links_bookmarks_and_fields_follow_the_copied_pages) {
    // Page 1 of the book leads to its third page (102) and its last (103), page 2 back to the
    // first. In the insert of three pages the third is also the last, so both links of its first
    // page end at 202, as do its bookmarks "2" and "end".
    const link_list book_links{{100, 102}, {100, 103}, {101, 100}};
    const link_list insert_links{{200, 202}, {200, 202}, {201, 200}};
    const text_list book_marks{"Book 1 > 100", "  Book 1.1 > 101", "Book 2 > 102", "Book end > 103"};
    const text_list insert_marks{"Insert 1 > 200", "  Insert 1.1 > 201", "Insert 2 > 202", "Insert end > 202"};
    auto both = [](const auto& a, const auto& b) {
        auto all = a;
        all.insert(all.end(), b.begin(), b.end());
        return all;
    };
    const text_list both_fields{"Book name = u:Book value @ 100", "Insert name = u:Insert value @ 200"};
    // Interleaving 4 pages with 3 takes page 200 a second time. Its two page links and its web
    // link are copied again, which makes 1 + 2 = 3 web links, while the bookmarks stay single.
    // Replacing page 1 also drops the link from page 101, whose target is gone, so just the
    // insert's three links remain.
    const navigation_case cases[] = {
        {"concatenation", [](pdf_engine& e, const combine_files& f) { return do_combine(e, f, 0); },
         {100, 101, 102, 103, 200, 201, 202}, both(book_links, insert_links), 2, both(book_marks, insert_marks),
         both_fields},
        {"interleaving", [](pdf_engine& e, const combine_files& f) { return do_int(e, f); },
         {100, 200, 101, 201, 102, 202, 103, 200}, {{100, 102}, {100, 103}, {200, 202}, {200, 202}, {101, 100},
                                                     {201, 200}, {200, 202}, {200, 202}},
         3, both(book_marks, insert_marks),
         // The second copy of a page with a field gets a field of its own.
         both(both_fields, text_list{"Insert name+1 = u:Insert value @ 200"})},
        {"the last PDF appended", [](pdf_engine& e, const combine_files& f) { return do_last_pdf(e, f); },
         {100, 101, 102, 103, 200, 201, 202}, both(book_links, insert_links), 2, both(book_marks, insert_marks),
         both_fields},
        {"inserting after page 2",
         [](pdf_engine& e, const combine_files& f) { return do_insert_replace(e, f, insert_mode::insert, "2"); },
         {100, 101, 200, 201, 202, 102, 103}, {{100, 102}, {100, 103}, {101, 100}, {200, 202}, {200, 202}, {201, 200}},
         2, both(book_marks, insert_marks), both_fields},
        // Page 3 goes: the link to it and its bookmark go with it.
        {"replacing page 3",
         [](pdf_engine& e, const combine_files& f) { return do_insert_replace(e, f, insert_mode::replace, "3"); },
         {100, 101, 200, 201, 202, 103}, {{100, 103}, {101, 100}, {200, 202}, {200, 202}, {201, 200}}, 2,
         both(text_list{"Book 1 > 100", "  Book 1.1 > 101", "Book end > 103"}, insert_marks), both_fields},
        // Page 1 goes with its links and its field; its bookmark's child takes its place.
        {"replacing page 1",
         [](pdf_engine& e, const combine_files& f) { return do_insert_replace(e, f, insert_mode::replace, "1"); },
         {200, 201, 202, 101, 102, 103}, {{200, 202}, {200, 202}, {201, 200}}, 1,
         both(insert_marks, text_list{"Book 1.1 > 101", "Book 2 > 102", "Book end > 103"}),
         {"Insert name = u:Insert value @ 200"}},
    };
    // All cases run on one engine, so state that one operation left behind would show up in the
    // next.
    for (const auto& c : cases) {
        auto result = c.run(engine, {book, insert});
        // The test has to stop here on failure, because outputs.front() needs at least one output.
        ASSERT_TRUE(result.ok) << c.name << ": " << result.reason.toStdString();
        const auto& out = result.outputs.front();
        auto nav = navigation_of(out);
        EXPECT_EQ(nav.widths, c.widths) << c.name;
        EXPECT_EQ(nav.links, c.links) << c.name;
        EXPECT_EQ(nav.web_links, c.web_links) << c.name;
        EXPECT_EQ(nav.bookmarks, c.bookmarks) << c.name;
        EXPECT_EQ(nav.fields, c.fields) << c.name;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(out)) << c.name;
        // pdfinfo reports such a link on its error stream, hence the 2>&1; its exit status is not
        // what is checked here.
        EXPECT_EQ(pdf_test::run("pdfinfo " + pdf_test::quoted(out) + " 2>&1").find("Bad annotation destination"),
                  std::string::npos)
            << c.name;
        // Several of the operations write the same output name, so a file left over from one case
        // could otherwise be read as the result of another.
        std::filesystem::remove(out);
    }
}

}  // namespace

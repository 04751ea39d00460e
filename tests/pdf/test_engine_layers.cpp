// Layers (optional content) of the files an output copies pages from, carried into the output.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "common/layered_pdf.h"
#include "common/pdf_test_support.h"

namespace {

using oh = QPDFObjectHandle;

// One page drawing through "Cover" and "Cut"; "Markup" is a layer of the file no page draws
// through, and the title "Spare" lists it alone. The file keeps its layers as they were
// (/Unchanged), names "Markup" and "Cut" off, and is meant for viewing and designing.
void write_file_with_an_unused_layer(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.emptyPDF();
    auto layer = [&](const char* name) {
        auto group = pdf.makeIndirectObject(oh::parse("<< /Type /OCG >>"));
        group.replaceKey("/Name", oh::newUnicodeString(name));
        return group;
    };
    auto cover = layer("Cover"), markup = layer("Markup"), cut = layer("Cut");
    auto page = pdf.makeIndirectObject(oh::parse("<< /Type /Page /MediaBox [0 0 200 300] >>"));
    page.replaceKey("/Resources", oh::newDictionary({{"/Properties", oh::newDictionary({{"/C", cover}, {"/K", cut}})}}));
    page.replaceKey("/Contents", pdf.newStream("/OC /C BDC 0 0 10 10 re f EMC /OC /K BDC 20 20 10 10 re f EMC"));
    pdf.addPage(page, false);
    auto config = oh::parse("<< /BaseState /Unchanged /Intent [/View /Design] >>");
    config.replaceKey("/OFF", oh::newArray({markup, cut}));
    config.replaceKey("/Order", oh::newArray({cover, markup, oh::newArray({cut}),
                                              oh::newArray({oh::newUnicodeString("Spare"), markup})}));
    config.replaceKey("/RBGroups", oh::newArray({oh::newArray({cover, markup, cut}), oh::newArray({markup})}));
    auto viewing = oh::parse("<< /Event /View /Category [/View] >>");
    viewing.replaceKey("/OCGs", oh::newArray({cover, markup}));
    auto printing = oh::parse("<< /Event /Print /Category [/Print] >>");
    printing.replaceKey("/OCGs", oh::newArray({markup, cut}));
    config.replaceKey("/AS", oh::newArray({viewing, printing}));
    auto properties = oh::newDictionary({{"/OCGs", oh::newArray({cover, markup, cut})}, {"/D", config}});
    pdf.getRoot().replaceKey("/OCProperties", properties);
    QPDFWriter writer(pdf, file.string().c_str());
    writer.setMinimumPDFVersion("1.5");
    writer.write();
}

class engine_layers : public pdf_test::pdf_files {
protected:
    static constexpr int at_the_end = 1 << 20;
    // The files' pages, one file after another, as COMBINE copies them.
    void combine(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& out) {
        pdf_engine engine;
        ASSERT_TRUE(engine.create_new_pdf(out));
        for (const auto& source : sources) {
            ASSERT_GE(engine.open_import_file(source, 0, ""), 0) << source;
            ASSERT_GE(engine.import_pdf_file(at_the_end, 1.0, 1.0), 1) << source;
        }
        ASSERT_TRUE(engine.close_file()) << engine.last_error();
        ASSERT_TRUE(pdf_test::qpdf_check_clean(out));
    }
};

// A layer no copied page draws through is left out of every setting; a layer under it in the
// panel moves up in its place, and a title with nothing left under it goes.
TEST_F(engine_layers, only_the_layers_the_pages_draw_through_are_carried) {
    const auto source = file("source.pdf"), out = file("out.pdf");
    write_file_with_an_unused_layer(source);
    pdf_engine engine;
    ASSERT_TRUE(engine.create_new_pdf(out));
    ASSERT_GE(engine.open_import_file(source, 0, ""), 0);
    ASSERT_EQ(engine.import_pdf_file(1, 1.0, 1.0), 1);
    ASSERT_TRUE(engine.close_file()) << engine.last_error();
    ASSERT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(layered_pdf::layers_of(out), (std::vector<std::string>{"Cover: on", "Cut: off, follows printing"}));
    EXPECT_EQ(layered_pdf::layer_setting(out, "/Order"), "Cover, Cut");
    EXPECT_EQ(layered_pdf::layer_setting(out, "/RBGroups"), "[Cover, Cut]");
    EXPECT_EQ(layered_pdf::layer_setting(out, "/AS"), "/Print [Cut], /View [Cover]");
    EXPECT_EQ(layered_pdf::layer_setting(out, "/Intent"), "/Design, /View");
    EXPECT_EQ(pdf_test::read_file(out).find("Markup"), std::string::npos);
}

// A damaged file that lists its page among its layers still gives its output, with its layers.
TEST_F(engine_layers, a_page_listed_as_a_layer_is_no_layer) {
    const auto source = file("source.pdf"), damaged = file("damaged.pdf"), out = file("out.pdf");
    write_file_with_an_unused_layer(source);
    QPDF pdf;
    pdf.processFile(source.string().c_str());
    pdf.getRoot().getKey("/OCProperties").getKey("/OCGs").appendItem(pdf.getAllPages().front());
    QPDFWriter writer(pdf, damaged.string().c_str());
    writer.write();
    pdf_engine engine;
    ASSERT_TRUE(engine.create_new_pdf(out));
    ASSERT_GE(engine.open_import_file(damaged, 0, ""), 0);
    ASSERT_EQ(engine.import_pdf_file(1, 1.0, 1.0), 1);
    ASSERT_TRUE(engine.close_file()) << engine.last_error();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(layered_pdf::layers_of(out), (std::vector<std::string>{"Cover: on", "Cut: off, follows printing"}));
}

// A renderer took layers whose dictionaries are equal for one: a layer of one file shown or
// hidden as another file's layer of the same name was. Each carried layer keeps a dictionary of
// its own, and says to every reader what it said in its file.
TEST_F(engine_layers, layers_of_one_name_from_several_files_print_by_their_own_state) {
    const auto sources = layered_pdf::write_notes_job(dir_);
    const auto out = file("out.pdf");
    ASSERT_NO_FATAL_FAILURE(combine(sources, out));
    EXPECT_EQ(layered_pdf::layers_of(out), layered_pdf::notes_job_layers());
    EXPECT_EQ(layered_pdf::layer_setting(out, "/RBGroups"), "[Notes, Alt]");
    EXPECT_TRUE(layered_pdf::layer_dictionaries_differ(out));
    std::vector<std::string> meanings;
    for (const auto& source : sources)
        for (const auto& meaning : layered_pdf::layer_meanings(source)) meanings.push_back(meaning);
    EXPECT_EQ(layered_pdf::layer_meanings(out), meanings);
    EXPECT_EQ(layered_pdf::mutool_layers(out), layered_pdf::notes_job_layers());
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(layered_pdf::printed_colours(out, page), layered_pdf::notes_job_pages[page - 1]) << page;
        EXPECT_EQ(layered_pdf::viewed_colours(out, page), layered_pdf::notes_job_pages[page - 1]) << page;
    }
}

// Two copies of one book: every layer is there twice with an equal dictionary, its usage (not
// printed, printed) included. Each copy keeps its own, and the usage stays as it was.
TEST_F(engine_layers, a_book_combined_with_its_copy_keeps_each_layer_apart) {
    const auto book = file("book.pdf"), copy = file("copy.pdf"), out = file("out.pdf");
    layered_pdf::write_book(book, {"Book", 1, false, ""});
    std::filesystem::copy_file(book, copy);
    ASSERT_NO_FATAL_FAILURE(combine({book, copy}, out));
    EXPECT_TRUE(layered_pdf::layer_dictionaries_differ(out));
    const auto twice = [](std::vector<std::string> items) {
        const auto once = items;
        items.insert(items.end(), once.begin(), once.end());
        return items;
    };
    EXPECT_EQ(layered_pdf::layer_meanings(out), twice(layered_pdf::layer_meanings(book)));
    EXPECT_EQ(layered_pdf::layers_of(out), twice(layered_pdf::layers_of(book)));
    for (int page : {1, 2}) {
        EXPECT_EQ(layered_pdf::printed_colours(out, page), (layered_pdf::colours{"black", "blue"})) << page;
        EXPECT_EQ(layered_pdf::viewed_colours(out, page), (layered_pdf::colours{"black", "red", "blue", "yellow"})) << page;
    }
}

// A file that holds two layers of one name with equal dictionaries, one on and one off, prints
// each by its own state, whether its layers lie in the file as objects of their own or packed in
// an object stream; an output that copies its page gives each its own dictionary.
TEST_F(engine_layers, equal_layer_dictionaries_of_a_received_file_print_by_their_own_state) {
    const auto written = file("written.pdf"), packed = file("packed.pdf"), out = file("out.pdf");
    layered_pdf::write_two_notes(written);
    ASSERT_EQ(pdf_test::run("qpdf --object-streams=generate " + pdf_test::quoted(written) + " " + pdf_test::quoted(packed)), "");
    for (const auto& received : {written, packed}) {
        EXPECT_EQ(layered_pdf::layers_of(received), (std::vector<std::string>{"Notes: on", "Notes: off"})) << received;
        EXPECT_FALSE(layered_pdf::layer_dictionaries_differ(received)) << received;
        EXPECT_EQ(layered_pdf::viewed_colours(received, 1), layered_pdf::two_notes_page) << received;
        EXPECT_EQ(layered_pdf::printed_colours(received, 1), layered_pdf::two_notes_page) << received;
        ASSERT_NO_FATAL_FAILURE(combine({received}, out));
        EXPECT_TRUE(layered_pdf::layer_dictionaries_differ(out)) << received;
        EXPECT_EQ(layered_pdf::layer_meanings(out), layered_pdf::layer_meanings(received)) << received;
        EXPECT_EQ(layered_pdf::printed_colours(out, 1), layered_pdf::two_notes_page) << received;
    }
}

}  // namespace

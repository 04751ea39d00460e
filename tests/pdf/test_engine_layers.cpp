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

class engine_layers : public pdf_test::pdf_files {};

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

}  // namespace

// The content checker is the oracle of the engine tests: it must see the faults it is for.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "common/pdf_test_support.h"

namespace {

class content_checker : public pdf_test::pdf_files {
protected:
    std::vector<std::string> problems_of(const std::string& content) {
        QPDF pdf;
        pdf.emptyPDF();
        auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 100 100]"
                                            " /Resources << /ExtGState << /GS1 << /CA 1 >> >> >> >>");
        page.replaceKey("/Contents", pdf.newStream(content));
        pdf.addPage(pdf.makeIndirectObject(page), false);
        auto out = file("c.pdf");
        QPDFWriter writer(pdf, out.string().c_str());
        writer.write();
        return pdf_test::content_problems(out);
    }
};

TEST_F(content_checker, sees_each_fault_it_is_for) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"q /GS1 gs 0 0 m 10 10 l S Q", 0},
        {"q 0 0 m", 2},                  // q left open, path never painted
        {"Q", 1},                        // Q without q
        {"0 0 m 1 w 10 10 l S", 1},      // state operator inside a path object
        {"1e-05 0 m 10 10 l S", 1},      // exponent notation
        {"/GS2 gs /X1 Do /F1 12 Tf", 3}, // resources missing
    };
    for (const auto& [content, count] : cases)
        EXPECT_EQ(problems_of(content).size(), count) << content;
}

}  // namespace

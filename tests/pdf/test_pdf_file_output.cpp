// The PDF file output that splices stream data in past qpdf, checked against qpdf's own write
// of the same document.
#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "pdf/pdf_file_output.h"
#include "common/pdf_test_support.h"

namespace {

// Stream data given to qpdf whole, or, while `output` is set, as markers that `output` replaces.
class stream_bytes : public QPDFObjectHandle::StreamDataProvider {
public:
    void add(QPDFObjectHandle stream, std::string bytes) {
        streams_.push_back(stream);
        data_[stream.getObjGen()] = std::move(bytes);
    }
    // qpdf holds later data to the length of the first; the image store forgets it the same way.
    void forget_lengths() {
        for (auto& stream : streams_) stream.getDict().removeKey("/Length");
    }
    void provideStreamData(QPDFObjGen const& object, Pipeline* pipeline) override {
        const std::string& bytes = data_.at(object);
        const std::string given =
            output ? output->marker_for({bytes.size(), bytes.size(), [&bytes](const auto& out) { out(bytes); }}) : bytes;
        pipeline->write(reinterpret_cast<const unsigned char*>(given.data()), given.size());
        pipeline->finish();
    }
    pdf_file_output* output = nullptr;

private:
    std::vector<QPDFObjectHandle> streams_;
    std::map<QPDFObjGen, std::string> data_;
};

// Pages with a spliced form XObject each, of the lengths given (raw bytes, no filter, so that
// qpdf --check has nothing to decode), and a content stream of their own after it, so that
// every object behind a splice moves.
std::shared_ptr<QPDF> document_with_streams(const std::vector<std::size_t>& lengths,
                                            const std::shared_ptr<stream_bytes>& bytes) {
    auto pdf = std::make_shared<QPDF>();
    pdf->emptyPDF();
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 100 100] /Resources << >> >>");
        auto form = QPDFObjectHandle::newStream(pdf.get());
        form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>"));
        form.replaceStreamData(bytes, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        form.setFilterOnWrite(false);
        std::string data(lengths[i], '\0');
        for (std::size_t at = 0; at < data.size(); ++at) data[at] = static_cast<char>((at * 7 + i) % 251);
        bytes->add(form, data);
        page.replaceKey("/Contents", pdf->newStream("q 10 0 0 10 0 0 cm /X Do Q " + std::to_string(i)));
        page.getKey("/Resources").replaceKey("/XObject", QPDFObjectHandle::parse("<< >>"));
        page.getKey("/Resources").getKey("/XObject").replaceKey("/X", form);
        pdf->addPage(pdf->makeIndirectObject(page), false);
    }
    return pdf;
}

std::string qpdf_own_write(QPDF& pdf) {
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStaticID(true);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

void write_spliced(QPDF& pdf, stream_bytes& bytes, const std::filesystem::path& file, bool object_streams) {
    std::FILE* out = std::fopen(file.c_str(), "wb+");
    ASSERT_NE(out, nullptr);
    pdf_file_output output(out);
    bytes.forget_lengths();
    bytes.output = &output;
    try {
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        writer.setStaticID(true);
        writer.setObjectStreamMode(object_streams ? qpdf_o_generate : qpdf_o_disable);
        writer.write();
        output.complete();
    } catch (...) {
        bytes.output = nullptr;
        std::fclose(out);
        throw;
    }
    bytes.output = nullptr;
    std::fclose(out);
}

std::string without_id(const std::string& pdf) {
    static const std::regex id(R"(/ID \[<[0-9a-fA-F]{32}><[0-9a-fA-F]{32}>\])");
    return std::regex_replace(pdf, id, "/ID");
}

using pdf_file_output_test = pdf_test::pdf_files;

// Byte for byte what qpdf writes with the data in place, but for the /ID: lengths shorter and
// longer than a marker, and of another number of digits, move everything behind them.
TEST_F(pdf_file_output_test, a_spliced_file_is_qpdfs_own_write_with_the_bytes_in_place) {
    const std::vector<std::vector<std::size_t>> documents = {
        {},                              // nothing spliced: only the /ID set
        {0, 1, 9},                       // shorter than a marker: everything behind moves back
        {100, 70000, 5, 1 << 20, 1234},  // longer, across the output's held-back bytes
    };
    for (const auto& lengths : documents) {
        SCOPED_TRACE(lengths.size());
        auto bytes = std::make_shared<stream_bytes>();
        auto pdf = document_with_streams(lengths, bytes);
        write_spliced(*pdf, *bytes, file("spliced.pdf"), false);
        const std::string spliced = pdf_test::read_file(file("spliced.pdf"));
        bytes->forget_lengths();
        EXPECT_EQ(without_id(spliced), without_id(qpdf_own_write(*pdf)));
        EXPECT_EQ(spliced.find("31415926535897932384626433832795"), std::string::npos) << "the /ID is set";
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file("spliced.pdf")));
    }
}

// With object streams the file ends in a cross-reference stream the output cannot correct: it
// refuses instead of leaving a damaged file.
TEST_F(pdf_file_output_test, a_layout_it_cannot_correct_fails_the_write) {
    auto bytes = std::make_shared<stream_bytes>();
    auto pdf = document_with_streams({5000}, bytes);
    EXPECT_THROW(write_spliced(*pdf, *bytes, file("spliced.pdf"), true), std::runtime_error);
}

}  // namespace

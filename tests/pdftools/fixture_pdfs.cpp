#include "pdftools/fixture_pdfs.h"

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sstream>

namespace {

QPDFObjectHandle number_array(const std::vector<double>& values) {
    auto array = QPDFObjectHandle::newArray();
    for (double v : values) array.appendItem(QPDFObjectHandle::newReal(v, 3));
    return array;
}

QPDFObjectHandle make_page(QPDF& pdf, const fixture_page& wanted) {
    auto page = QPDFObjectHandle::parse("<< /Type /Page /Resources << >> >>");
    page.replaceKey("/MediaBox", number_array({0, 0, wanted.width_pt, wanted.height_pt}));
    if (wanted.crop_box) page.replaceKey("/CropBox", number_array(*wanted.crop_box));
    if (wanted.rotate != 0) page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(wanted.rotate));
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, wanted.content));
    return pdf.makeIndirectObject(page);
}

void protect_writer(QPDFWriter& writer, protection protect) {
    if (protect == protection::none) return;
    const char* user = protect == protection::user_password ? "user" : "";
    writer.setR6EncryptionParameters(user, "owner", false, false, false, false, false, false, qpdf_r3p_none, true);
}

}  // namespace

void write_fixture_pdf(const std::filesystem::path& file, const std::vector<fixture_page>& pages,
                       protection protect) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper document(pdf);
    for (const fixture_page& wanted : pages) document.addPage(QPDFPageObjectHelper(make_page(pdf, wanted)), false);
    QPDFWriter writer(pdf, file.string().c_str());
    writer.setStaticID(true);
    protect_writer(writer, protect);
    writer.write();
}

std::vector<fixture_page> uniform_pages(int count, double width_pt, double height_pt, const std::string& content) {
    fixture_page page;
    page.width_pt = width_pt;
    page.height_pt = height_pt;
    page.content = content;
    return std::vector<fixture_page>(static_cast<size_t>(count), page);
}

std::string cmyk_fill(const std::string& components, double width_pt, double height_pt) {
    std::ostringstream out;
    out << components << " k 0 0 " << width_pt << ' ' << height_pt << " re f";
    return out.str();
}

void write_damaged_pdf(const std::filesystem::path& file) {
    write_text_file(file, "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R\nthis is where the file was cut");
}

void write_repairable_pdf(const std::filesystem::path& file, const std::vector<fixture_page>& pages) {
    write_fixture_pdf(file, pages);
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    std::string text = bytes.str();
    const std::string key = "startxref\n";
    const size_t offset = text.rfind(key) + key.size();
    text.replace(offset, text.find('\n', offset) - offset, "1");
    write_text_file(file, text);
}

void write_text_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

QString run_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The engine object: its state, the output document's life and the page writer.
#include "pdf/pdf_engine.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>
#include <system_error>

#include "pdf/copied_layers.h"
#include "pdf/engine_state.h"
#include "pdf/image_embed.h"
#include "pdf/page_boxes.h"
#include "pdf/pdf_file_output.h"
#include "pdf/replace_file.h"
#include "pdf/write_failure.h"

namespace {

constexpr double a4_width_pt = 595;
constexpr double a4_height_pt = 842;
constexpr double minimum_page_side_pt = 3;

// Both arrays are indexed by the numeric value of resource_kind, so their order has to follow that
// enum.
const char* const resource_category[] = {"/Font", "/XObject", "/ExtGState"};
const char* const resource_prefix[] = {"F", "X", "GS"};

// The page gets a MediaBox and Resources of its own, which set_media_side and add_page_resource
// then edit in place.
QPDFObjectHandle new_blank_page(QPDF& pdf) {
    auto page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, a4_width_pt, a4_height_pt)));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return pdf.makeIndirectObject(page);
}

std::string closing_operators(std::size_t open_saves) {
    std::string closing;
    for (std::size_t i = 0; i < open_saves; ++i) closing += "Q\n";
    return closing;
}

// The pictures that pass through from files go into the file past qpdf (pdf_file_output).
void write_to_file(output_document& document, std::FILE* file, const std::function<void(int percent)>& written) {
    pdf_file_output output(file);
    auto* pictures = static_cast<image_store*>(document.image_state.get());
    // Detaches the output from the image store on every way out, exceptions included, since the
    // output is a local that dies with this call. Declared after the output, it is destroyed
    // before it.
    struct stop_copying {
        image_store* pictures;
        ~stop_copying() {
            if (pictures) pictures->copy_files_into(nullptr);
        }
    } stop{pictures};
    if (pictures) pictures->copy_files_into(&output);
    QPDFWriter writer(*document.pdf);
    writer.setOutputPipeline(&output);
    writer.setStaticID(true);
    // The output corrects the offsets of a classic cross-reference table; without object streams
    // qpdf writes one.
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.setMinimumPDFVersion(document.min_version);
    if (written) writer.registerProgressReporter(std::make_shared<QPDFWriter::FunctionProgressReporter>(written));
    writer.write();
    output.complete();
}

// The system's reason for a file that cannot be made, flushed or renamed says the file size limit
// set for this program where that is what stopped it.
void write_document(output_document& document, const std::function<void(int percent)>& written) {
    // Both routes run the same callback and differ only in how the target is handled. System
    // errors become a document_write_error with a reason taken from the error number; other
    // exceptions pass through unchanged.
    try {
        const auto write = [&](std::FILE* file) { write_to_file(document, file, written); };
        if (document.writer) document.writer(document.target, write);
        else write_replacing(document.target, write);
    } catch (const std::system_error& error) {
        throw document_write_error(write_failure_reason(error.code().value()));
    }
}

// The index is a slot in the array left, bottom, right, top: 2 sets the width and 3 the height,
// because the box from new_blank_page starts at 0, 0.
bool set_media_side(pdf_engine::impl& d, int index, double side_pt) {
    auto& page = d.require_page();
    // Phrased as a negation so that NaN is refused too.
    if (!(side_pt >= minimum_page_side_pt)) throw std::invalid_argument("page side below 3 points");
    auto media = page.page.getKey("/MediaBox");
    media.setArrayItem(index, QPDFObjectHandle::newReal(side_pt, 4, true));
    return true;
}

}  // namespace

// PDF has no exponent notation, so numbers are written in fixed form, with a dot whatever the
// locale and at most four decimals: 12.5 gives 12.5, 3 gives 3, and -0.00001 rounds to -0.0000 and
// ends as 0. NaN and infinity become 0.
std::string pdf_number(double v) {
    if (!std::isfinite(v)) return "0";
    // That is 308 + 8 = 316 characters; a sign, 309 digits, the dot and 4 decimals need 315, so
    // to_chars cannot run out of room.
    char text[std::numeric_limits<double>::max_exponent10 + 8];  // every digit of the largest double
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
    std::string s(text, written.ptr);
    // With four decimals there is a dot in the text, and stripping zeros stops at it: 100.0000
    // becomes 100. and keeps its whole part.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// The result maps a point through inner first and through this matrix second. A shift by (10, 0)
// as inner under a scale of 2 gives e = 10 * 2 + 0 * 0 + 0 = 20.
pdf_matrix pdf_matrix::then_after(const pdf_matrix& inner) const {
    return {inner.a * a + inner.b * c,           inner.a * b + inner.b * d,
            inner.c * a + inner.d * c,           inner.c * b + inner.d * d,
            inner.e * a + inner.f * c + e,       inner.e * b + inner.f * d + f};
}

std::string pdf_matrix::operators() const {
    return pdf_number(a) + " " + pdf_number(b) + " " + pdf_number(c) + " " + pdf_number(d) + " " + pdf_number(e) +
           " " + pdf_number(f) + " cm";
}

// Throws rather than returning null; the public calls run inside guarded, whose first argument is
// the value they return on failure.
output_document& pdf_engine::impl::require_document() {
    if (!doc) throw std::logic_error("no document open");
    return *doc;
}

open_page& pdf_engine::impl::require_page() {
    auto& document = require_document();
    if (!document.page) throw std::logic_error("no page open");
    return *document.page;
}

import_file& pdf_engine::impl::current_import_file() {
    auto it = imports.find(current_import);
    if (it == imports.end()) throw std::logic_error("no import file open");
    return it->second;
}

// Ends waiting segments with "n", which paints nothing, ahead of operators that may not stand
// inside a path object, such as q, Q and cm. Segments ended this way can no longer be stroked.
void pdf_engine::impl::end_pending_path() {
    auto& page = require_page();
    if (page.pending_path.empty()) return;
    page.content += page.pending_path + "n\n";
    page.pending_path.clear();
}

// Text goes straight into the content, ahead of segments still pending; a caller that needs them
// written first calls end_pending_path before this.
void pdf_engine::impl::append_operators(std::string_view operators) {
    auto& page = require_page();
    page.content.append(operators);
    page.content += '\n';
}

// Names are kept per page and kind, and an object already registered gets its old name back; new
// ones count up, as /F1, then /F2. The lookup key is the object and generation number, so the
// object must be indirect: direct objects all carry 0 0 and would share one name.
std::string pdf_engine::impl::add_page_resource(resource_kind kind, QPDFObjectHandle object) {
    auto& page = require_page();
    auto k = static_cast<int>(kind);
    auto& names = page.resource_names[k];
    auto id = object.getObjGen();
    auto key = std::make_pair(id.getObj(), id.getGen());
    if (auto it = names.find(key); it != names.end()) return it->second;
    auto name = "/" + std::string(resource_prefix[k]) + std::to_string(names.size() + 1);
    auto resources = page.page.getKey("/Resources");
    auto category = resources.getKey(resource_category[k]);
    // Categories are made on first use. The handle shares the dictionary stored in the page, so
    // the entry added below reaches the page without another replaceKey on the resources.
    if (!category.isDictionary()) {
        category = QPDFObjectHandle::newDictionary();
        resources.replaceKey(resource_category[k], category);
    }
    category.replaceKey(name, object);
    names.emplace(key, name);
    return name;
}

// Leaves the content and the saved states as they are, so document_bytes can call it in the middle
// of a page and drawing can go on; a later commit replaces /Contents with the longer stream.
void pdf_engine::impl::commit_page() {
    auto& page = require_page();
    auto content = page.content + closing_operators(page.saved.size());
    page.page.replaceKey("/Contents", doc->pdf->newStream(content));
}

// Does nothing without an open page, so callers need not check. Pending segments are dropped, not
// written. If saves are still open, the engine state returns to the oldest one, matching the
// closing Q operators: with two open saves, that is the state before the first.
void pdf_engine::impl::end_page() {
    if (!doc || !doc->page) return;
    auto& page = *doc->page;
    page.pending_path.clear();
    commit_page();
    if (!page.saved.empty()) state = page.saved.front();
    doc->page.reset();
}

// Takes a snapshot: an open page is committed but stays open, and the before_write steps are not
// run.
std::string pdf_engine::impl::document_bytes() {
    auto& document = require_document();
    if (document.page) commit_page();
    QPDFWriter writer(*document.pdf);
    writer.setOutputMemory();
    writer.setMinimumPDFVersion(document.min_version);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

namespace {

// With global_import_files set, import files outlive the document unless the caller forces them
// closed. The current handle is reset along with them so that it never names a closed file.
void drop_document(pdf_engine::impl& d, bool close_every_import) {
    d.doc.reset();
    if (close_every_import || !d.global_import_files) {
        d.imports.clear();
        d.current_import = -1;
    }
}

// The open document made ready to be written, and taken from the engine; dropped where that fails.
std::unique_ptr<output_document> take_finished_document(pdf_engine::impl& d) {
    auto& document = d.require_document();
    try {
        // Closing the page comes first, so that its content stream is in the document when the
        // before_write steps run.
        d.end_page();
        for (auto& step : document.before_write) step();
        carry_layers_and_page_mode(document);  // once the outlines are in place
    } catch (...) {
        drop_document(d, false);
        throw;
    }
    // The move leaves the engine's optional filled with a moved-from document; drop_document then
    // empties it.
    auto finished = std::make_unique<output_document>(std::move(document));
    drop_document(d, false);
    return finished;
}

}  // namespace

pdf_engine::pdf_engine() : d_(std::make_unique<impl>()) {}
pdf_engine::~pdf_engine() = default;

const std::string& pdf_engine::last_error() const { return d_->last_error; }

bool pdf_engine::create_new_pdf(const std::filesystem::path& out, document_writer writer) {
    return d_->guarded(false, [&] {
        // The old document goes before the new one is built, so a failure below leaves none open.
        d_->doc.reset();
        output_document document;
        document.pdf = std::make_shared<QPDF>();
        document.pdf->emptyPDF();
        document.target = out;
        document.writer = std::move(writer);
        d_->doc = std::move(document);
        // Only the graphics state starts afresh; import flags and open import files carry over.
        d_->state = graphics_state{};
        return true;
    });
}

bool pdf_engine::append() {
    return d_->guarded(false, [&] {
        auto& document = d_->require_document();
        // Commits the previous page while document.page still refers to it.
        d_->end_page();
        auto page = new_blank_page(*document.pdf);
        document.pdf->addPage(page, false);
        document.page = open_page{page, {}, {}, {}, {}};
        // A new content stream starts with PDF's default colours, so the remembered ones no longer
        // hold. The colour space and the rest of the state stay.
        d_->state.fill_color.clear();
        d_->state.stroke_color.clear();
        return true;
    });
}

bool pdf_engine::set_page_width(double w_pt) {
    return d_->guarded(false, [&] { return set_media_side(*d_, 2, w_pt); });
}

bool pdf_engine::set_page_height(double h_pt) {
    return d_->guarded(false, [&] { return set_media_side(*d_, 3, h_pt); });
}

bool pdf_engine::set_bbox(int boundary, const pdf_rect& box) {
    return d_->guarded(false, [&] {
        auto& page = d_->require_page();
        if (boundary < 0 || boundary > 4) throw std::out_of_range("no such page boundary");
        if (!(box.right > box.left && box.top > box.bottom)) throw std::invalid_argument("page box without area");
        page.page.replaceKey(page_box_keys[boundary],
                             QPDFObjectHandle::newArray({QPDFObjectHandle::newReal(box.left, 4, true),
                                                         QPDFObjectHandle::newReal(box.bottom, 4, true),
                                                         QPDFObjectHandle::newReal(box.right, 4, true),
                                                         QPDFObjectHandle::newReal(box.top, 4, true)}));
        return true;
    });
}

bool pdf_engine::delete_page(int page) {
    return d_->guarded(false, [&] {
        auto& document = d_->require_document();
        const auto& pages = document.pdf->getAllPages();
        if (page < 1 || page > static_cast<int>(pages.size())) throw std::out_of_range("no such page");
        // Copied, because removePage changes the list that pages refers to.
        auto doomed = pages[page - 1];
        // Pages are matched by object number. Deleting the drawing page closes it first, so later
        // drawing calls fail with "no page open" instead of drawing on a removed page.
        if (document.page && document.page->page.getObjGen() == doomed.getObjGen()) d_->end_page();
        document.pdf->removePage(doomed);
        return true;
    });
}

bool pdf_engine::close_file(const std::function<void(int percent)>& written) {
    return d_->guarded(false, [&] {
        // The document leaves the engine before it is written, so it is gone from there even when
        // the write fails.
        finished_pdf(take_finished_document(*d_)).write_here(written);
        return true;
    });
}

std::optional<finished_pdf> pdf_engine::finish_pdf() {
    return d_->guarded(std::optional<finished_pdf>(), [&] {
        // Checked before anything is taken, so a refusal leaves the document open and close_file
        // can still write it.
        if (!d_->require_document().sources.empty())
            throw std::logic_error("a document holding pages of import files is written by close_file");
        return std::optional(finished_pdf(take_finished_document(*d_)));
    });
}

finished_pdf::finished_pdf(std::unique_ptr<output_document> document) : document_(std::move(document)) {}
finished_pdf::finished_pdf(finished_pdf&&) noexcept = default;
finished_pdf& finished_pdf::operator=(finished_pdf&&) noexcept = default;
finished_pdf::~finished_pdf() = default;

bool finished_pdf::write(const std::function<void(int percent)>& written) {
    return caught(false, error_, [&] {
        write_here(written);
        return true;
    });
}

void finished_pdf::write_here(const std::function<void(int percent)>& written) {
    // Taking the pointer out before anything can fail makes this a one-time call: the document is
    // freed on success and failure alike, and a second call throws.
    const std::unique_ptr<output_document> document = std::move(document_);
    if (!document) throw std::logic_error("the document was written already");
    // An empty target marks an in-memory document, which counts as success with no file made.
    if (!document->target.empty()) write_document(*document, written);
}

bool pdf_engine::free_pdf() {
    return d_->guarded(false, [&] {
        drop_document(*d_, true);
        return true;
    });
}

bool pdf_engine::set_import_flags(std::uint32_t flags) {
    return d_->guarded(false, [&] {
        d_->import_flags = flags;
        return true;
    });
}

bool pdf_engine::set_import_flags2(std::uint32_t flags) {
    return d_->guarded(false, [&] {
        d_->import_flags2 = flags;
        return true;
    });
}

bool pdf_engine::set_use_global_imp_files(bool global) {
    return d_->guarded(false, [&] {
        // Closes nothing by itself; drop_document consults the value when a document ends.
        d_->global_import_files = global;
        return true;
    });
}

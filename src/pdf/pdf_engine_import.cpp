// Import files: opening, surveying and copying their pages into the output document.
#include <qpdf/QPDFAcroFormDocumentHelper.hh>

#include "pdf/copied_navigation.h"
#include "pdf/engine_state.h"
#include "pdf/page_boxes.h"
#include "pdf/pdf_signature.h"

namespace {

// The link annotations of `copied` beside those of `page` it was copied from; qpdf copies a
// page's annotations in their order.
void keep_links(output_document& document, const import_file& file, QPDFObjectHandle page, QPDFObjectHandle copied) {
    // The caller has already checked that /Annots on the source page is an array, so only the
    // copy's entry is tested here. Pairs are matched by index, so when the two counts differ no
    // pair can be relied on and none is recorded.
    auto originals = page.getKey("/Annots");
    auto copies = copied.getKey("/Annots");
    if (!copies.isArray() || copies.getArrayNItems() != originals.getArrayNItems()) return;
    for (int i = 0; i < copies.getArrayNItems(); ++i) {
        auto original = originals.getArrayItem(i);
        if (original.isDictionary() && original.getKey("/Subtype").isNameAndEquals("/Link"))
            document.copied_links.push_back({copied, copies.getArrayItem(i), file.pdf, original});
    }
}

// Copies the given input pages in order, each before `before` (or at the end when it is null),
// with their annotations and form fields made the copy's own. The copies and their links are
// kept, so that links and outlines go to the copies when the document is written.
void copy_pages(pdf_engine::impl& d, output_document& document, import_file& file, const std::vector<QPDFObjectHandle>& pages,
                QPDFObjectHandle before) {
    auto& out = *document.pdf;
    // Registers the current import rather than `file`, so callers must pass the current import
    // file.
    d.copying_from_current_import();
    // The hook is added before the first copy is recorded and reads the list only at writing time,
    // so one hook serves later imports too. It holds a plain pointer, so the document must stay at
    // the same address until then.
    if (document.copied_pages.empty()) {
        auto* doc = &document;
        document.before_write.push_back([doc] { point_navigation_at_copies(*doc); });
    }
    // A page may inherit entries such as /Resources or /MediaBox from its parent nodes. The copy
    // leaves those parents behind, so the entries are first written onto the pages themselves.
    file.pdf->pushInheritedAttributesToPage();
    // Built at the first page that has annotations and reused for the rest.
    std::optional<QPDFAcroFormDocumentHelper> source_forms, output_forms;
    for (auto page : pages) {
        // Each page goes directly before `before`, which keeps their order: A and then B before X
        // gives A, B, X.
        if (before.isNull())
            out.addPage(page, false);
        else
            out.addPageAt(page, true, before);
        // The list is fetched again because the insertion shifted it. If `before` stood at index 2
        // it is now at 3, and the copy is at 3 - 1 = 2.
        const auto& now = out.getAllPages();
        auto copied = before.isNull() ? now.back() : now[out.findPage(before) - 1];
        document.copied_pages.push_back({file.pdf, page.getObjGen(), copied});
        if (!page.getKey("/Annots").isArray()) continue;
        if (!source_forms) {
            source_forms.emplace(*file.pdf);
            output_forms.emplace(out);
        }
        output_forms->fixCopiedAnnotations(copied, page, *source_forms);
        // qpdf leaves /P of a second copy pointing at the first one.
        for (auto annotation : copied.getKey("/Annots").aitems())
            if (annotation.hasKey("/P")) annotation.replaceKey("/P", copied);
        // Must follow fixCopiedAnnotations, which gives the copy a new /Annots array; links taken
        // earlier would refer to replaced annotations.
        keep_links(document, file, page, copied);
    }
}

}  // namespace

// Page numbers start at 1; anything outside the file's range throws.
QPDFObjectHandle pdf_engine::impl::current_input_page(int page) {
    const auto& pages = current_import_file().pdf->getAllPages();
    if (page < 1 || page > static_cast<int>(pages.size())) throw std::out_of_range("no such page in the import file");
    return pages[page - 1];
}

void pdf_engine::impl::copying_from_current_import() {
    auto& document = require_document();
    const auto& source = current_import_file().pdf;
    for (const auto& known : document.sources)
        if (known == source) return;
    // This shared pointer keeps the source alive for the document even after its import file is
    // closed.
    document.sources.push_back(source);
    // The main source is the one with the lowest handle, whatever the order of copying: handles 5,
    // 3, 4 make it 5, then 3, and 4 changes nothing.
    if (document.main_source_handle < 0 || current_import < document.main_source_handle) {
        document.main_source = source.get();
        document.main_source_handle = current_import;
    }
    // 1.4 stands in when the version string cannot be parsed. The minimum only rises: a 1.5 source
    // after a 1.7 one leaves it alone.
    int major = 1, minor = 4;
    std::sscanf(source->getPDFVersion().c_str(), "%d.%d", &major, &minor);
    document.min_version.updateIfGreater(PDFVersion(major, minor, source->getExtensionLevel()));
}

int pdf_engine::open_import_file(const std::filesystem::path& file, int /*password_type*/, const std::string& password) {
    const int handle = d_->guarded(-1, [&] {
        if (std::optional<std::string> reason = not_a_pdf_entry(file)) throw std::runtime_error(*reason);
        auto pdf = std::make_shared<QPDF>();
        pdf->setSuppressWarnings(true);  // kept for get_in_warnings, never printed
        pdf->processFile(file.string().c_str(), password.c_str());
        // Reached only once qpdf has read the file, so a failed open uses up no handle and leaves
        // the current import as it was.
        auto handle = d_->next_import_handle++;
        d_->imports.emplace(handle, import_file{pdf, file, {}, {}, {}, false});
        d_->current_import = handle;
        return handle;
    });
    // qpdf explains a file that is no PDF as a damaged one it could not recover.
    if (handle < 0)
        if (std::optional<std::string> reason = not_a_pdf(file)) d_->last_error = std::move(*reason);
    return handle;
}

bool pdf_engine::re_open_import_file(int handle) {
    return d_->guarded(false, [&] {
        if (!d_->imports.count(handle)) throw std::out_of_range("no such import file");
        d_->current_import = handle;
        return true;
    });
}

bool pdf_engine::close_import_file() {
    return d_->guarded(false, [&] {
        d_->current_import_file();
        d_->imports.erase(d_->current_import);
        // No other open file takes over; one must be chosen with re_open_import_file or opened.
        d_->current_import = -1;
        return true;
    });
}

bool pdf_engine::close_import_file_ex(int handle) {
    return d_->guarded(false, [&] {
        if (!d_->imports.erase(handle)) throw std::out_of_range("no such import file");
        if (handle == d_->current_import) d_->current_import = -1;
        return true;
    });
}

int pdf_engine::get_in_page_count() {
    return d_->guarded(0, [&] { return static_cast<int>(d_->current_import_file().pdf->getAllPages().size()); });
}

std::optional<pdf_rect> pdf_engine::get_in_bbox(int page, int boundary) {
    return d_->guarded(std::optional<pdf_rect>{}, [&] {
        // Checked first because `boundary` indexes page_box_keys directly.
        if (boundary < 0 || boundary > 4) throw std::out_of_range("no such page boundary");
        return page_box(d_->current_input_page(page), page_box_keys[boundary]);
    });
}

int pdf_engine::get_in_orientation(int page) {
    return d_->guarded(0, [&] { return page_rotation(d_->current_input_page(page)); });
}

std::vector<std::string> pdf_engine::get_in_warnings() {
    return d_->guarded(std::vector<std::string>{}, [&] {
        auto& file = d_->current_import_file();
        // getWarnings also empties qpdf's own list, so the warnings are gathered in the import
        // file and each call returns the earlier ones too.
        for (const QPDFExc& warning : file.pdf->getWarnings()) file.warnings.push_back(warning.what());
        return file.warnings;
    });
}

int pdf_engine::import_pdf_file(int dest_page, double, double) {
    return d_->guarded(-1, [&] {
        auto& document = d_->require_document();
        auto& file = d_->current_import_file();
        d_->end_page();
        const auto& existing = document.pdf->getAllPages();
        auto count = static_cast<int>(existing.size());
        // With 3 existing pages, 0 becomes 1 (before the first page), and 9 becomes 4, which has
        // no page to go before and so appends.
        auto dest = std::clamp(dest_page, 1, count + 1);
        auto before = dest <= count ? existing[dest - 1] : QPDFObjectHandle::newNull();
        auto pages = file.pdf->getAllPages();
        copy_pages(*d_, document, file, pages, before);
        return static_cast<int>(pages.size());
    });
}

int pdf_engine::import_pdf_page(int page, double, double) {
    return d_->guarded(-1, [&] {
        auto& document = d_->require_document();
        auto& file = d_->current_import_file();
        // Looked up before end_page, so a bad page number leaves the open page untouched.
        auto source = d_->current_input_page(page);
        d_->end_page();
        copy_pages(*d_, document, file, {source}, QPDFObjectHandle::newNull());
        // Lets render_page_to_image draw this page straight from the import file. The index is
        // stored from 0, so page 3 is kept as 2.
        document.imported_pages[document.pdf->getAllPages().back().getObjGen()] = {d_->current_import, page - 1};
        // The copy was appended, so the page count is also its page number.
        return static_cast<int>(document.pdf->getAllPages().size());
    });
}

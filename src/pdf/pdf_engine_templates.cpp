// Templates: input pages as form XObjects, turned and placed on the open page.
#include <qpdf/Constants.h>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "pdf/engine_state.h"
#include "pdf/page_boxes.h"

namespace {

double width(const pdf_rect& r) { return r.right - r.left; }
double height(const pdf_rect& r) { return r.top - r.bottom; }

// The area a box covers once turned by a multiple of 90 degrees, starting at 0, 0.
pdf_rect turned_area(const pdf_rect& box, int degrees) {
    auto quarter = degrees == 90 || degrees == 270;
    return {0, 0, quarter ? height(box) : width(box), quarter ? width(box) : height(box)};
}

// Turns the box (taken to start at 0, 0) clockwise by `degrees`, as /Rotate does, and moves the
// turned box back to start at 0, 0.
pdf_matrix clockwise_into_place(int degrees, double box_w, double box_h) {
    switch (degrees) {
    case 90: return {0, -1, 1, 0, 0, box_w};
    case 180: return {-1, 0, 0, -1, box_w, box_h};
    case 270: return {0, 1, -1, 0, box_h, 0};
    default: return {};
    }
}

// The map from form space to an upright area starting at 0, 0.
pdf_matrix upright(const pdf_rect& box, int degrees) {
    return clockwise_into_place(degrees, width(box), height(box)).then_after({1, 0, 0, 1, -box.left, -box.bottom});
}

pdf_rect mapped(const pdf_matrix& m, const pdf_rect& r) {
    auto x = [&](double px, double py) { return m.a * px + m.c * py + m.e; };
    auto y = [&](double px, double py) { return m.b * px + m.d * py + m.f; };
    const double xs[] = {x(r.left, r.bottom), x(r.right, r.bottom), x(r.left, r.top), x(r.right, r.top)};
    const double ys[] = {y(r.left, r.bottom), y(r.right, r.bottom), y(r.left, r.top), y(r.right, r.top)};
    return {*std::min_element(std::begin(xs), std::end(xs)), *std::min_element(std::begin(ys), std::end(ys)),
            *std::max_element(std::begin(xs), std::end(xs)), *std::max_element(std::begin(ys), std::end(ys))};
}

std::array<std::optional<pdf_rect>, 5> mapped(const pdf_matrix& m, const std::array<std::optional<pdf_rect>, 5>& boxes) {
    std::array<std::optional<pdf_rect>, 5> result;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]) result[i] = mapped(m, *boxes[i]);
    return result;
}

int quarter_turns_in_degrees(double angle) {
    auto rounded = std::llround(angle);
    if (std::abs(angle - static_cast<double>(rounded)) > 1e-9 || rounded % 90 != 0)
        throw std::invalid_argument("templates turn only by multiples of 90 degrees");
    return static_cast<int>(((rounded % 360) + 360) % 360);
}

template_entry& template_at(output_document& document, int templ) {
    if (templ < 0 || templ >= static_cast<int>(document.templates.size())) throw std::out_of_range("no such template");
    return document.templates[templ];
}

QPDFObjectHandle box_array(const pdf_rect& r) {
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(r.left, r.bottom, r.right, r.top));
}

// A form XObject of `pdf` that runs `content` over the forms `xobjects` names.
QPDFObjectHandle form_drawing_forms(QPDF& pdf, const std::string& content, const pdf_rect& bbox,
                                    QPDFObjectHandle xobjects) {
    auto form = pdf.newStream(content);
    auto dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", box_array(bbox));
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    dict.replaceKey("/Resources", resources);
    return form;
}

// A form that draws `content` and then, each at its place, the normal appearance of every
// annotation of `page` that prints (print flag set, neither hidden nor invisible): a filled form
// prints as it does on its own page, flattened. An annotation in a layer is drawn in that layer,
// so it still shows and prints only as its layer does. Nothing of the page itself is changed (qpdf
// only marks an appearance stream as a form, which it must be to be drawn by name).
QPDFObjectHandle with_printed_annotations(QPDF& file, QPDFObjectHandle page, QPDFObjectHandle content,
                                          const pdf_rect& box) {
    auto xobjects = QPDFObjectHandle::newDictionary();
    auto layers = QPDFObjectHandle::newDictionary();
    std::string drawn;
    int number = 0;
    for (auto& annotation : QPDFPageObjectHelper(page).getAnnotations()) {
        auto appearance = annotation.getAppearanceStream("/N");  // for a check box, its /AS state
        if (!appearance.isStream()) continue;
        auto name = "/A" + std::to_string(number + 1);
        auto placed = annotation.getPageContentForAppearance(name, page_rotation(page), an_print,
                                                             an_invisible | an_hidden);
        if (placed.empty()) continue;
        xobjects.replaceKey(name, appearance);
        auto layer = annotation.getObjectHandle().getKey("/OC");
        if (layer.isIndirect() && layer.isDictionary()) {
            auto layer_name = "/L" + std::to_string(number + 1);
            layers.replaceKey(layer_name, layer);
            placed = "/OC " + layer_name + " BDC\n" + placed + "EMC\n";
        }
        drawn += placed;
        ++number;
    }
    if (drawn.empty()) return content;
    // The page's content runs as a form of its own, so whatever state it leaves behind does not
    // reach the appearances.
    xobjects.replaceKey("/Page", content);
    auto form = form_drawing_forms(file, "/Page Do\n" + drawn, box, xobjects);
    if (!layers.getKeys().empty()) form.getDict().getKey("/Resources").replaceKey("/Properties", layers);
    return form;
}

// qpdf writes a field's value into the appearance it made while the stream is read, and only the
// first time: each made appearance is read once here and kept as a stream of its own, so that
// every output document the page goes into shows the value.
void keep_made_appearances(QPDF& pdf) {
    for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages())
        for (auto& annotation : page.getAnnotations()) {
            auto appearances = annotation.getAppearanceDictionary();
            auto normal = appearances.isDictionary() ? appearances.getKey("/N") : QPDFObjectHandle::newNull();
            if (!normal.isStream() || !normal.isDataModified()) continue;
            auto data = normal.getStreamData();
            auto kept = pdf.newStream(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
            for (const auto& [key, value] : normal.getDict().ditems())
                if (key != "/Length" && key != "/Filter" && key != "/DecodeParms") kept.getDict().replaceKey(key, value);
            appearances.replaceKey("/N", kept);
        }
}

// A form that asks viewers to make its fields' appearances may have filled fields with none of
// their own, which would print empty; qpdf makes them (text and choice fields; a check box gets
// the state its value names) in the file as read into memory, never in the file itself.
void make_asked_appearances(import_file& file) {
    if (file.asked_appearances_made) return;
    file.asked_appearances_made = true;
    try {
        QPDFAcroFormDocumentHelper forms(*file.pdf);
        if (!forms.getNeedAppearances()) return;
        forms.generateAppearancesIfNeeded();
        keep_made_appearances(*file.pdf);
    } catch (const std::exception&) {
        // A form qpdf cannot make appearances for keeps those it has; its pages are still sound.
    }
}

// The visible area of a page as a form in the output document, made once per page and document:
// every cell that shows the page shares the one copy of its content.
template_entry page_form(pdf_engine::impl& d, int page) {
    auto& document = d.require_document();
    auto& file = d.current_import_file();
    auto key = std::make_pair(static_cast<const QPDF*>(file.pdf.get()), page);
    if (auto it = document.page_forms.find(key); it != document.page_forms.end()) return it->second;
    auto source_page = d.current_input_page(page);
    auto box = visible_box(source_page);
    auto& form = file.page_forms[page];
    if (!form.isInitialized()) {
        make_asked_appearances(file);
        auto content = QPDFPageObjectHelper(source_page).getFormXObjectForPage(false);
        content.getDict().replaceKey("/BBox", box_array(box));
        form = with_printed_annotations(*file.pdf, source_page, content, box);
    }
    d.copying_from_current_import();
    template_entry entry{document.pdf->copyForeignObject(form), box, page_rotation(source_page), {}};
    for (std::size_t i = 0; i < entry.page_boxes.size(); ++i) entry.page_boxes[i] = page_box(source_page, page_box_keys[i]);
    document.page_forms.emplace(key, entry);
    return entry;
}

QPDFObjectHandle turned_form(output_document& document, const template_entry& entry, int degrees) {
    auto id = entry.form.getObjGen();
    auto key = std::make_pair(std::make_pair(id.getObj(), id.getGen()), degrees);
    if (auto it = document.turned_forms.find(key); it != document.turned_forms.end()) return it->second;
    auto xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/X1", entry.form);
    auto form = form_drawing_forms(*document.pdf, "q " + upright(entry.box, degrees).operators() + " /X1 Do Q",
                                   turned_area(entry.box, degrees), xobjects);
    document.turned_forms.emplace(key, form);
    return form;
}

// 0 and 0 is the natural size, one 0 keeps the aspect ratio, -1 is the natural size mirrored.
std::pair<double, double> placed_size(double w, double h, double natural_w, double natural_h) {
    if (w == -1) w = -natural_w;
    if (h == -1) h = -natural_h;
    if (w == 0 && h == 0) return {natural_w, natural_h};
    if (w == 0) return {std::abs(h) * natural_w / natural_h, h};
    if (h == 0) return {w, std::abs(w) * natural_h / natural_w};
    return {w, h};
}

}  // namespace

int pdf_engine::import_page(int page) {
    return d_->guarded(-1, [&] {
        auto entry = page_form(*d_, page);
        auto& templates = d_->doc->templates;
        templates.push_back(entry);
        return static_cast<int>(templates.size()) - 1;
    });
}

double pdf_engine::get_templ_width(int templ) {
    return d_->guarded(0.0, [&] { return width(template_at(d_->require_document(), templ).box); });
}

double pdf_engine::get_templ_height(int templ) {
    return d_->guarded(0.0, [&] { return height(template_at(d_->require_document(), templ).box); });
}

std::optional<pdf_rect> pdf_engine::get_templ_bbox(int templ, int boundary) {
    return d_->guarded(std::optional<pdf_rect>{}, [&]() -> std::optional<pdf_rect> {
        if (boundary < 0 || boundary > 4) throw std::out_of_range("no such page boundary");
        const auto& entry = template_at(d_->require_document(), templ);
        const auto& box = entry.page_boxes[boundary];
        if (!box) return std::nullopt;
        return mapped(upright(entry.box, entry.rotate), *box);
    });
}

int pdf_engine::rotate_template(int templ, double angle, bool) {
    return d_->guarded(-1, [&] {
        auto& document = d_->require_document();
        auto degrees = quarter_turns_in_degrees(angle);
        auto entry = template_at(document, templ);
        auto form = turned_form(document, entry, degrees);
        document.templates.push_back(
            {form, turned_area(entry.box, degrees), 0, mapped(upright(entry.box, degrees), entry.page_boxes)});
        return static_cast<int>(document.templates.size()) - 1;
    });
}

bool pdf_engine::place_template_ex(int templ, double x, double y, double w, double h) {
    return d_->guarded(false, [&] {
        auto& document = d_->require_document();
        d_->require_page();
        auto entry = template_at(document, templ);
        auto natural = turned_area(entry.box, entry.rotate);
        auto natural_w = width(natural);
        auto natural_h = height(natural);
        if (natural_w <= 0 || natural_h <= 0) throw std::runtime_error("template without area");
        auto [placed_w, placed_h] = placed_size(w, h, natural_w, natural_h);
        pdf_matrix stretch{placed_w / natural_w, 0, 0, placed_h / natural_h, x, y};
        auto placement = stretch.then_after(upright(entry.box, entry.rotate));
        d_->end_pending_path();
        auto name = d_->add_page_resource(resource_kind::xobject, entry.form);
        d_->append_operators("q " + placement.operators() + " " + name + " Do Q");
        return true;
    });
}

/*
 * Reads the boundaries and the turn of a page through qpdf's attribute lookup, which follows
 * inheritance up the page tree, and reduces them to plain values. The visible area builds on the
 * box reader, so it works on corners already put in order. Nothing is written back to the page.
 */
#include "pdf/page_boxes.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Narrower crop boxes are treated as absent, as the page surveys of the modules do.
constexpr double smallest_crop_width_pt = 1;

double width(const pdf_rect& r) { return r.right - r.left; }
double height(const pdf_rect& r) { return r.top - r.bottom; }

}  // namespace

const char* const page_box_keys[5] = {"/ArtBox", "/BleedBox", "/CropBox", "/TrimBox", "/MediaBox"};

std::optional<pdf_rect> page_box(QPDFObjectHandle page, const char* key) {
    auto box = QPDFPageObjectHelper(page).getAttribute(key, false);
    if (!box.isRectangle()) return std::nullopt;
    auto r = box.getArrayAsRectangle();
    return pdf_rect{std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx), std::max(r.lly, r.ury)};
}

pdf_rect visible_box(QPDFObjectHandle page) {
    auto media = page_box(page, "/MediaBox");
    if (!media) throw std::runtime_error("page without a media box");
    auto crop = page_box(page, "/CropBox");
    if (!crop || width(*crop) < smallest_crop_width_pt) return *media;
    pdf_rect clipped{std::max(crop->left, media->left), std::max(crop->bottom, media->bottom),
                     std::min(crop->right, media->right), std::min(crop->top, media->top)};
    // A crop box that misses the media box or only touches it leaves a negative or zero side after
    // clipping.
    if (width(clipped) <= 0 || height(clipped) <= 0) return *media;
    return clipped;
}

int page_rotation(QPDFObjectHandle page) {
    auto rotate = QPDFPageObjectHelper(page).getAttribute("/Rotate", false);
    if (!rotate.isNumber()) return 0;
    auto degrees = static_cast<long long>(std::llround(rotate.getNumericValue()));
    if (degrees % 90 != 0) return 0;
    // Remainders keep their sign in C++: -90 stays -90 and becomes 270 once 360 is added.
    return static_cast<int>(((degrees % 360) + 360) % 360);
}

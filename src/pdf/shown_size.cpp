#include "pdf/shown_size.h"

#include <cmath>
#include <utility>

namespace {

// A viewer passes over a crop box narrower than this; only the width decides.
constexpr double narrowest_crop_pt = 1.0;
constexpr int crop_box = 2, media_box = 4;  // the engine's page boundaries

}  // namespace

std::optional<shown_size> shown_page_size(const std::optional<pdf_rect>& media, const std::optional<pdf_rect>& crop,
                                          int rotation_deg) {
    const bool crop_counts = crop && crop->right - crop->left >= narrowest_crop_pt;
    const auto& box = crop_counts ? crop : media;
    if (!box) return std::nullopt;
    shown_size size{box->right - box->left, box->top - box->bottom};
    if (std::abs(rotation_deg) % 180 == 90) std::swap(size.width, size.height);
    return size;
}

std::optional<shown_size> shown_page_size(pdf_engine& engine, int page) {
    return shown_page_size(engine.get_in_bbox(page, media_box), engine.get_in_bbox(page, crop_box),
                           engine.get_in_orientation(page));
}

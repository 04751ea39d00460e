#pragma once
// The size a page of an input PDF is shown at, from the boxes the engine reads.
#include <optional>

#include "pdf/pdf_engine.h"

struct shown_size {
    double width = 0, height = 0;  // points, as the page lies
};

// The crop box when there is one at least a point wide (whatever its height), else the media
// box; width and height exchanged for a page turned a quarter either way. Nothing when the box
// that counts is missing.
std::optional<shown_size> shown_page_size(const std::optional<pdf_rect>& media, const std::optional<pdf_rect>& crop,
                                          int rotation_deg);

// The same for a page of the engine's current import file.
std::optional<shown_size> shown_page_size(pdf_engine& engine, int page);

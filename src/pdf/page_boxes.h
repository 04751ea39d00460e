#pragma once
// Reading page boxes and the page turn of input pages, with inheritance and without fallbacks.
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>

#include "pdf/pdf_engine.h"

// The keys of the engine's page boundaries, by number: 0 art, 1 bleed, 2 crop, 3 trim, 4 media.
extern const char* const page_box_keys[5];

// The box under `key` ("/MediaBox", "/CropBox", ...), inherited where PDF lets it be, normalised so
// that left <= right and bottom <= top; empty when the page has none.
std::optional<pdf_rect> page_box(QPDFObjectHandle page, const char* key);

// What a viewer shows: the crop box clipped to the media box, or the media box when there is no
// usable crop box (none, narrower than 1 point, or outside the media box).
pdf_rect visible_box(QPDFObjectHandle page);

// The inherited /Rotate as 0, 90, 180 or 270; values that are no multiple of 90 count as 0.
int page_rotation(QPDFObjectHandle page);

#pragma once
// GraphicsMagick must be initialised once per process, before its first use; the engine's
// image decoding and the JPEG re-encoder both start it through this one call.
void ensure_magick();

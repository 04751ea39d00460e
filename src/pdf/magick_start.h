#pragma once
// GraphicsMagick must be initialised once per process, before its first use; the engine's
// image decoding and the JPEG re-encoder both start it through this one call.
void ensure_magick();

// GraphicsMagick's OpenMP threads for the work the calling thread starts (turns by other than
// right angles use them). Files worked on side by side share the cores instead of each taking
// them all.
void limit_magick_threads(int threads);

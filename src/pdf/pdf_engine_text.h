#pragma once
// What the engine's other source files need of its text part.
#include "pdf/engine_state.h"

// Builds the document's embedded font subsets from the glyphs its texts used so far; runs
// before the document is written and before a render copies it.
void write_document_fonts(output_document& document);

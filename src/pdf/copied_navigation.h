#pragma once
// Links and outlines of pages copied whole from import files. qpdf copies a link without the page
// it goes to (that page may be copied later, or never), so the link is left pointing at null; and
// the outlines belong to the file, not to its pages. Once every page of the output is in place,
// each internal link and each outline item of a file the output copied from is pointed at the
// first copy of its page in the output; those whose page is not in the output are removed, an
// outline item's children taking its place. Engine-internal (src/pdf only).
#include "pdf/engine_state.h"

void point_navigation_at_copies(output_document& document);

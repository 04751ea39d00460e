#pragma once
// Layers (optional content) and the page mode of the files an output copied from. A copied page
// or page form keeps its references to its file's layers, but whether a layer shows, and whether
// it prints, is said once for the whole file in its catalog (/OCProperties), which qpdf leaves
// behind: without it every reader draws every layer, a layer of screen notes set not to print
// included. So, once every page of the output is in place, each file's layer settings are carried
// over for the layers the output still draws through, one file's after another's:
// - every layer keeps its state (a file that starts its layers off names them off one by one),
//   and its order in the layers panel, radio-button groups, locks and automatic states (/AS:
//   which layers follow printing, viewing or exporting);
// - a file's alternative configurations (/Configs) are not carried: each describes that file's
//   layers alone;
// - layers of different files stay apart, even with one name: a layer whose dictionary equals
//   another's in the output (a book combined with its copy) is given one of its own.
// The output also opens as its main file opens (the file the job opened first among those it
// copied from) where that shows what the output has: its bookmarks or its layers.
// Engine-internal (src/pdf only).
#include "pdf/engine_state.h"

void carry_layers_and_page_mode(output_document& document);

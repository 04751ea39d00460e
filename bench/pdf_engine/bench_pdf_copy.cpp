// Our side of the page-copy benchmark (bench_pdf_engine): every page of a PDF imported into a
// new document, which is written. A program of the engine alone, so that its peak memory is the
// engine's and not that of Qt and the modules.
//   bench_pdf_copy input.pdf output.pdf
#include <cstdio>

#include "pdf/pdf_engine.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    pdf_engine e;
    const bool ok = e.create_new_pdf(argv[2]) && e.open_import_file(argv[1], 0, "") >= 0 &&
                    e.import_pdf_file(1, 1, 1) > 0 && e.close_file();
    if (!ok) std::fprintf(stderr, "%s\n", e.last_error().c_str());
    return ok ? 0 : 1;
}

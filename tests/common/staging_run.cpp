// Another process's run into a staged output folder, for the tests of what later runs do with
// the hidden folders of others: it writes a file into its hidden folder, prints where that lies,
// and then ends as a crash or a power cut ends a run, before it can delete the hidden folder, or
// goes on holding it until its input is closed.
//
//     staging_run crash <folder>
//     staging_run hold <folder>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "shared/output_folder.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "crash") != 0 && std::strcmp(argv[1], "hold") != 0)) return 2;
    staged_output_folder staging(QFileInfo(QFile::decodeName(argv[2])));
    if (!staging.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", staging.problem().toLocal8Bit().constData());
        return 1;
    }
    QFile page(staging.path() + "/page_1.jpg");
    if (!page.open(QIODevice::WriteOnly) || page.write("a page being written") < 0) return 1;
    page.close();
    std::printf("%s\n", QFile::encodeName(staging.path()).constData());
    std::fflush(stdout);
    if (std::strcmp(argv[1], "crash") == 0) std::raise(SIGKILL);
    while (std::getchar() != EOF) {
    }
    return 0;
}

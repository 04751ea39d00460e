// The clean-up of a run on another machine of a shared disk, for the tests of what it leaves of a
// run still going here. Started in a process-number space of its own, it sees none of this
// machine's processes, as another machine does not: only a lock keeps a file from it.
//
//     other_machine_clean_up <folder> <name>...
#include <string>
#include <vector>

#include "pdf/replace_file.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::vector<std::string> names(argv + 2, argv + argc);
    remove_abandoned_temporaries(argv[1], names);
    return 0;
}

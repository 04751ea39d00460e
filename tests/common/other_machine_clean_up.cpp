// The clean-up of a run on another machine of a shared disk, for the tests of what it leaves of a
// run still going here. Started in a process-number space of its own, it sees none of this
// machine's processes, as another machine does not: only a lock keeps a file from it.
//
//     other_machine_clean_up <folder> <name>...
//     other_machine_clean_up --sweeping <folder> <name>...
// The second sweeps the folder again and again, as many runs starting one after another would,
// until its input ends; it writes a line once its first sweep is done.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/replace_file.h"

namespace {

bool input_ended() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char byte = 0;
    return ::poll(&input, 1, 0) > 0 && ::read(STDIN_FILENO, &byte, 1) <= 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool sweeping = argc > 1 && std::strcmp(argv[1], "--sweeping") == 0;
    const int first = sweeping ? 2 : 1;
    if (argc < first + 2) return 2;
    const std::vector<std::string> names(argv + first + 1, argv + argc);
    remove_abandoned_temporaries(argv[first], names);
    if (!sweeping) return 0;
    std::puts("sweeping");
    std::fflush(stdout);
    while (!input_ended()) remove_abandoned_temporaries(argv[first], names);
    return 0;
}

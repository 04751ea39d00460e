#pragma once
// A desktop session's open-file limit for one test: from set() on, this process may hold no more
// files open than that. Undone with the object.
#include <sys/resource.h>

#include <algorithm>

class open_file_limit {
public:
    open_file_limit() { getrlimit(RLIMIT_NOFILE, &saved_); }
    ~open_file_limit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    open_file_limit(const open_file_limit&) = delete;
    open_file_limit& operator=(const open_file_limit&) = delete;

    // False when the limit cannot be lowered so far.
    bool set(rlim_t files) {
        rlimit limit = saved_;
        limit.rlim_cur = std::min(files, saved_.rlim_max);
        return setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }

private:
    rlimit saved_{};
};

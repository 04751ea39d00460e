#pragma once
// A full disk for one test: from set() on, no file of this process grows past the limit, and a
// write beyond it fails (EFBIG) instead of ending the process. Both are undone with the object.
#include <sys/resource.h>

#include <csignal>

class file_size_limit {
public:
    file_size_limit() { getrlimit(RLIMIT_FSIZE, &saved_); }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

    void set(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlimit saved_{};
};

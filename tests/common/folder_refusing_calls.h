#pragma once
// A folder that refuses what an exFAT stick or a cloud drive mounted through FUSE refuses, for one
// test, through the stand-ins of pdf/replace_file.h: no unnamed file (open with O_TMPFILE:
// EOPNOTSUPP), no rename with flags, that is none that keeps its target or exchanges two files
// (renameat2: EINVAL), and no second name of a file (link: EPERM). A plain rename goes through.
// Undone with the object.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "pdf/replace_file.h"

class folder_refusing_calls {
public:
    folder_refusing_calls() {
        folder_calls_test::open_unnamed = [](const char*, int, mode_t) {
            errno = EOPNOTSUPP;
            return -1;
        };
        folder_calls_test::rename = [](const char* from, const char* to, unsigned flags) {
            if (flags == 0) return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
            errno = EINVAL;
            return -1;
        };
        folder_calls_test::link = [](const char*, const char*) {
            errno = EPERM;
            return -1;
        };
    }
    ~folder_refusing_calls() {
        folder_calls_test::open_unnamed = {};
        folder_calls_test::rename = {};
        folder_calls_test::link = {};
    }
    folder_refusing_calls(const folder_refusing_calls&) = delete;
    folder_refusing_calls& operator=(const folder_refusing_calls&) = delete;
};

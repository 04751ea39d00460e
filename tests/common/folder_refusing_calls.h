#pragma once
// A folder that refuses what an exFAT stick or a cloud drive mounted through FUSE refuses, for one
// test, through the stand-ins of pdf/replace_file.h: no unnamed file (open with O_TMPFILE:
// EOPNOTSUPP), no rename with flags, that is none that keeps its target or exchanges two files
// (renameat2: EINVAL), and no second name of a file (link: EPERM). A plain rename goes through.
// Undone with the object.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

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

// A share that writes on close and cannot keep some files, for one test: the sync of a file in
// `folder` whose name holds `lost` fails (EIO), every other goes through; each file's syncs are
// counted by its name. Undone with the object.
class syncs_losing_files {
public:
    syncs_losing_files(std::filesystem::path folder, std::string lost)
        : folder_(std::move(folder)), lost_(std::move(lost)) {
        folder_calls_test::sync = [this](int fd) {
            const std::string name = name_of(fd);
            {
                const std::lock_guard lock(mutex_);
                ++syncs_[name];
            }
            if (name.find(lost_) == std::string::npos) return ::fdatasync(fd);
            errno = EIO;
            return -1;
        };
    }
    ~syncs_losing_files() { folder_calls_test::sync = {}; }
    syncs_losing_files(const syncs_losing_files&) = delete;
    syncs_losing_files& operator=(const syncs_losing_files&) = delete;

    std::map<std::string, int> syncs() const {
        const std::lock_guard lock(mutex_);
        return syncs_;
    }

private:
    // The folder's entry of the open file: a file made unnamed keeps no name of its own.
    std::string name_of(int fd) const {
        struct stat open {};
        ::fstat(fd, &open);
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            struct stat named {};
            if (::lstat(entry.path().c_str(), &named) != 0) continue;
            if (named.st_ino == open.st_ino && named.st_dev == open.st_dev) return entry.path().filename();
        }
        return {};
    }

    std::filesystem::path folder_;
    std::string lost_;
    mutable std::mutex mutex_;
    std::map<std::string, int> syncs_;
};

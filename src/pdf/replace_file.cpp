#include "pdf/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The system's reason, "File name too long" or "No space left on device", as the user is shown it.
[[noreturn]] void throw_system_reason(int error) { throw std::system_error(error, std::generic_category()); }

constexpr std::string_view temporary_ending = ".part";

std::string temporary_suffix(unsigned long long write) {
    return "." + std::to_string(::getpid()) + "." + std::to_string(write) + std::string(temporary_ending);
}

// The file made anew and locked while it is written, so that no run on another machine takes it
// for abandoned (the lock is advisory: a file system that keeps none refuses nothing here).
void write_file(const std::filesystem::path& path, const std::function<void(std::FILE*)>& write) {
    std::FILE* file = std::fopen(path.c_str(), "wb+");
    if (!file) throw_system_reason(errno);
    ::flock(::fileno(file), LOCK_EX | LOCK_NB);
    try {
        write(file);
    } catch (...) {
        // A writer stopped by a failed write (a full disk) fails for the system's reason.
        const int write_error = std::ferror(file) ? errno : 0;
        std::fclose(file);
        if (write_error) throw_system_reason(write_error);
        throw;
    }
    if (std::fclose(file) != 0) throw_system_reason(errno);
}

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process a name of temporary_beside() holds: "." + target + "." + pid + "." + count + ".part";
// 0 for any other name.
pid_t writer_of(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(temporary_ending)) return 0;
    name.remove_suffix(temporary_ending.size());
    const std::size_t count_dot = name.rfind('.');
    if (count_dot == std::string_view::npos || !all_digits(name.substr(count_dot + 1))) return 0;
    name = name.substr(0, count_dot);
    const std::size_t pid_dot = name.rfind('.');
    if (pid_dot == std::string_view::npos || pid_dot < 2 || !all_digits(name.substr(pid_dot + 1))) return 0;
    const std::string_view digits = name.substr(pid_dot + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return error == std::errc() && end == digits.data() + digits.size() ? pid : 0;
}

bool has_ended(pid_t pid) { return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Deleted under its lock, and only a plain file: never where a link of that name leads. Opened for
// writing, as a shared disk grants an exclusive lock only then.
void remove_when_unlocked(const std::filesystem::path& temporary) {
    const int fd = ::open(temporary.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat entry {};
    if (::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(temporary.c_str());
    ::close(fd);
}

}  // namespace

void remove_abandoned_temporaries(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> abandoned;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (has_ended(writer_of(entry->path().filename().string()))) abandoned.push_back(entry->path());
    for (const std::filesystem::path& temporary : abandoned) remove_when_unlocked(temporary);
}

std::string name_leaving_room(const std::string& name, std::size_t added) {
    if (name.size() > NAME_MAX || added >= NAME_MAX) return name;
    std::size_t cut = std::min(name.size(), static_cast<std::size_t>(NAME_MAX) - added);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    static std::atomic<unsigned long long> writes{0};
    const std::string suffix = temporary_suffix(++writes);
    return target.parent_path() / ("." + name_leaving_room(target.filename().string(), 1 + suffix.size()) + suffix);
}

void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write) {
    const std::filesystem::path temporary = temporary_beside(target);
    try {
        write_file(temporary, write);
        std::error_code renamed;
        std::filesystem::rename(temporary, target, renamed);
        // The library's own message would name the temporary file, which the user never sees.
        if (renamed) throw std::system_error(renamed);
    } catch (...) {
        remove_quietly(temporary);
        throw;
    }
}

void write_temporary(const std::filesystem::path& temporary, const std::function<void(std::FILE*)>& write) {
    try {
        write_file(temporary, write);
    } catch (...) {
        remove_quietly(temporary);
        throw;
    }
}

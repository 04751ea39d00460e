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
#include <optional>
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

// The name is this run's own, but the folder may be shared: a link or a pipe someone put there
// under that name is never written through.
std::FILE* open_new_temporary(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) throw_system_reason(errno == ELOOP ? EEXIST : errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        throw_system_reason(EEXIST);
    }
    std::FILE* file = ::fdopen(fd, "wb+");
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw_system_reason(error);
    }
    return file;
}

// Made anew and locked before anything is written into it, so that no run, on another machine
// either, takes it for abandoned (the lock is advisory: a file system that keeps none refuses
// nothing here). Flushed to the disk before it may be renamed, so that a disk that fills up late
// (a share that writes on close) fails the file here and no cut file takes a name.
std::FILE* open_locked_and_write(const std::filesystem::path& path, const std::function<void(std::FILE*)>& write) {
    std::FILE* file = open_new_temporary(path);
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
    if (std::fflush(file) != 0 || ::fdatasync(::fileno(file)) != 0) {
        const int error = errno;
        std::fclose(file);
        throw_system_reason(error);
    }
    return file;
}

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A name of temporary_beside()'s form: "." + target + "." + pid + "." + count + ".part".
struct temporary_name {
    std::string_view target;  // as cut to fit, by name_leaving_room()
    std::size_t suffix_size = 0;
    pid_t writer = 0;
};

std::optional<temporary_name> read_temporary_name(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(temporary_ending)) return std::nullopt;
    std::string_view rest = name.substr(0, name.size() - temporary_ending.size());
    const std::size_t count_dot = rest.rfind('.');
    if (count_dot == std::string_view::npos || !all_digits(rest.substr(count_dot + 1))) return std::nullopt;
    rest = rest.substr(0, count_dot);
    const std::size_t pid_dot = rest.rfind('.');
    if (pid_dot == std::string_view::npos || pid_dot < 2 || !all_digits(rest.substr(pid_dot + 1))) return std::nullopt;
    const std::string_view digits = rest.substr(pid_dot + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return temporary_name{name.substr(1, pid_dot - 1), name.size() - pid_dot, pid};
}

// A temporary of one of `names`, or a temporary of such a temporary, which an earlier version of
// the program wrote a page through.
bool is_temporary_of(const temporary_name& temporary, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (temporary.target == name_leaving_room(name, 1 + temporary.suffix_size)) return true;
    const std::optional<temporary_name> inner = read_temporary_name(temporary.target);
    return inner && is_temporary_of(*inner, names);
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

void remove_abandoned_temporaries(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::error_code error;
    std::vector<std::filesystem::path> abandoned;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<temporary_name> temporary = read_temporary_name(name);
        if (temporary && is_temporary_of(*temporary, names) && has_ended(temporary->writer))
            abandoned.push_back(entry->path());
    }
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
    held_temporaries one;
    const std::filesystem::path temporary = one.beside(target);
    one.write(temporary, write);
    std::error_code error;
    // The library's own message would name the temporary file, which the user never sees.
    if (!one.put_in_place(temporary, target, error)) throw std::system_error(error);
}

held_temporaries::~held_temporaries() {
    for (const auto& [temporary, file] : held_) {
        remove_quietly(temporary);
        if (file) std::fclose(file);
    }
}

std::filesystem::path held_temporaries::beside(const std::filesystem::path& target) {
    const std::filesystem::path temporary = temporary_beside(target);
    const std::lock_guard lock(mutex_);
    held_.emplace(temporary, nullptr);
    return temporary;
}

void held_temporaries::write(const std::filesystem::path& temporary, const std::function<void(std::FILE*)>& write) {
    std::FILE* file = nullptr;
    try {
        file = open_locked_and_write(temporary, write);
    } catch (...) {
        discard(temporary);
        throw;
    }
    const std::lock_guard lock(mutex_);
    held_[temporary] = file;
}

bool held_temporaries::put_in_place(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                    std::error_code& error) {
    std::FILE* file = nullptr;
    {
        const std::lock_guard lock(mutex_);
        const auto held = held_.find(temporary);
        if (held != held_.end()) {
            file = held->second;
            held_.erase(held);
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) remove_quietly(temporary);
    // Closed only once renamed: the lock goes with the last descriptor of the file.
    if (file) std::fclose(file);
    return !error;
}

void held_temporaries::discard(const std::filesystem::path& temporary) {
    std::FILE* file = nullptr;
    {
        const std::lock_guard lock(mutex_);
        const auto held = held_.find(temporary);
        if (held == held_.end()) return;
        file = held->second;
        held_.erase(held);
    }
    remove_quietly(temporary);
    if (file) std::fclose(file);
}

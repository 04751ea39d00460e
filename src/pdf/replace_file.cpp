#include "pdf/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The system's reason, "File name too long" or "No space left on device", as the user is shown it.
[[noreturn]] void throw_system_reason(int error) { throw std::system_error(error, std::generic_category()); }

constexpr std::string_view temporary_ending = ".part";

// The space a writer runs in: this machine's boot (a network share or a FUSE folder may be written
// from several machines, and the kernel draws a new boot id at each start) and the process-number
// space in it (a container, a sandbox, `unshare --pid`), whose numbers mean nothing elsewhere. Both
// are taken where the kernel keeps them, as a 64-bit FNV-1a digest written in 16 hexadecimal
// digits; "0" where either cannot be read, a space no clean-up takes for its own.
std::string space_of_this_process() {
    std::ifstream boot("/proc/sys/kernel/random/boot_id");
    std::string boot_id;
    struct stat space {};
    if (!std::getline(boot, boot_id) || boot_id.empty() || ::stat("/proc/self/ns/pid", &space) != 0) return "0";
    const std::string key = boot_id + '/' + std::to_string(space.st_dev) + '/' + std::to_string(space.st_ino);
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (const unsigned char c : key) digest = (digest ^ c) * 0x100000001b3ull;
    char hex[17] = {};
    const auto [end, error] = std::to_chars(hex, hex + 16, digest, 16);
    return std::string(16 - static_cast<std::size_t>(end - hex), '0') + std::string(hex, end);
}

// Read once: a process stays in the space it started in.
const std::string& this_space() {
    static const std::string space = space_of_this_process();
    return space;
}

std::string temporary_suffix(unsigned long long write) {
    return "." + this_writer() + "." + std::to_string(write) + std::string(temporary_ending);
}

// Names tried for one temporary, each taken by something else, before the folder is taken to refuse it.
constexpr int names_to_try = 100;

// What a temporary was made as: where, and the open file that holds its lock.
struct made_file {
    std::filesystem::path path;
    int fd = -1;
};

}  // namespace

bool is_entry_of(const std::filesystem::path& path, int fd) {
    struct stat named {}, opened {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

namespace {

// Only the entry this run made: whatever has since come to bear its name stays.
void remove_made(const made_file& made) {
    if (is_entry_of(made.path, made.fd)) ::unlink(made.path.c_str());
}

// Why the new file cannot be locked, or 0. A file system that keeps no locks refuses nothing here,
// as its clean-ups take nothing either (they delete a temporary only under its lock); any other
// lock that cannot be taken fails the file.
int lock_error(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP) return 0;
    return errno;
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The first name that `give` takes: the one given, then another of temporary_beside() for the
// target (with `ending` after it) each time `give` meets an entry of that name.
template <class Give>
std::filesystem::path first_free_name(std::filesystem::path name, const std::filesystem::path& target,
                                      const char* ending, const Give& give) {
    for (int tries = 0; tries < names_to_try; ++tries) {
        if (give(name)) return name;
        if (errno != EEXIST) throw_system_reason(errno);
        name = temporary_beside(target);
        name += ending;
    }
    throw_system_reason(EEXIST);
}

int open_unnamed_in(const char* folder, int flags, mode_t mode) {
    if (folder_calls_test::open_unnamed) return folder_calls_test::open_unnamed(folder, flags, mode);
    return ::open(folder, flags, mode);
}

int link_entry(const char* from, const char* to) {
    if (folder_calls_test::link) return folder_calls_test::link(from, to);
    return ::link(from, to);
}

bool refused_by_folder(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM; }

// Made without a name, locked, then linked under the first free name: no one sees it unlocked.
// Nothing where the file system makes no unnamed files, or no name leads to one (no /proc).
std::optional<made_file> make_unnamed_then_link(const std::filesystem::path& name, const std::filesystem::path& target) {
    if (::access("/proc/self/fd", X_OK) != 0) return std::nullopt;
    const int fd = open_unnamed_in(folder_of(name).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        throw_system_reason(errno);
    }
    if (const int error = lock_error(fd)) {
        ::close(fd);
        throw_system_reason(error);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    try {
        return made_file{first_free_name(name, target, "", [&](const std::filesystem::path& free) {
                             return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, free.c_str(), AT_SYMLINK_FOLLOW) == 0;
                         }),
                         fd};
    } catch (...) {
        ::close(fd);
        throw;
    }
}

// Where a file system makes no unnamed files (a network share): made as a new file under a name no
// clean-up takes before it is locked, locked, and only then renamed, never over an entry, to a
// temporary's name. A run killed between the two leaves that empty file, which a clean-up takes as
// it takes a temporary: by its writer, which the name carries.
constexpr char aside_ending[] = ".new";

made_file make_aside_then_rename(const std::filesystem::path& name, const std::filesystem::path& target) {
    std::filesystem::path aside = name;
    aside += aside_ending;
    int fd = -1;
    aside = first_free_name(aside, target, aside_ending, [&](const std::filesystem::path& free) {
        fd = ::open(free.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    try {
        if (const int error = lock_error(fd)) throw_system_reason(error);
        std::filesystem::path renamed = first_free_name(name, target, "", [&](const std::filesystem::path& free) {
            return rename_without_replacing(aside.c_str(), free.c_str()) == 0;
        });
        return made_file{std::move(renamed), fd};
    } catch (...) {
        remove_made({aside, fd});
        ::close(fd);
        throw;
    }
}

// The system's reason for `error` as a std::error_code; none for 0.
std::error_code error_code_of(int error) {
    return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

// fdatasync(), or a test's stand-in for it.
int sync_data(int fd) { return folder_calls_test::sync ? folder_calls_test::sync(fd) : ::fdatasync(fd); }

// The system's reason, "No space left on device", for a writer stopped by a failed write.
int write_error_of(std::FILE* file) { return std::ferror(file) ? errno : 0; }

// Flushed to the disk before it may be renamed, so that a disk that fills up late (a share that
// writes on close) fails the file here and no cut file takes a name; unless `synced` is later, for
// a caller that syncs it before it renames it. On failure the file is gone.
std::FILE* make_and_write(const std::filesystem::path& name, const std::filesystem::path& target,
                          const std::function<void(std::FILE*)>& write, std::filesystem::path& made,
                          temporary_sync synced) {
    std::optional<made_file> file = make_unnamed_then_link(name, target);
    if (!file) file = make_aside_then_rename(name, target);
    made = file->path;
    std::FILE* stream = ::fdopen(file->fd, "wb+");
    int error = stream ? 0 : errno;
    if (stream) {
        try {
            write(stream);
            if (std::fflush(stream) != 0 || (synced == temporary_sync::on_write && sync_data(file->fd) != 0))
                error = errno;
        } catch (...) {
            error = write_error_of(stream);
            if (!error) {
                remove_made(*file);
                std::fclose(stream);
                throw;
            }
        }
    }
    if (error) {
        remove_made(*file);
        if (stream) std::fclose(stream); else ::close(file->fd);
        throw_system_reason(error);
    }
    return stream;
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool all_hex_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A writer as a temporary's name carries it: "<pid>@<space>", or "<pid>" alone as versions before
// the space was written gave it.
struct writer_of_name {
    pid_t pid = 0;
    std::string_view space;  // empty in a name of an earlier version
};

std::optional<writer_of_name> read_writer(std::string_view text) {
    const std::size_t at = text.find('@');
    const std::string_view digits = text.substr(0, at);
    if (!all_digits(digits)) return std::nullopt;
    writer_of_name writer;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), writer.pid);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (at == std::string_view::npos) return writer;
    writer.space = text.substr(at + 1);
    if (!all_hex_digits(writer.space)) return std::nullopt;
    return writer;
}

// A name of temporary_beside()'s form, "." + target + "." + writer + "." + count + ".part", or of
// an earlier version's, whose writer is its process number alone.
struct temporary_name {
    std::string_view target;  // as cut to fit, by name_leaving_room()
    std::size_t suffix_size = 0;
    std::string_view writer_text;
    writer_of_name writer;
};

std::optional<temporary_name> read_temporary_name(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(temporary_ending)) return std::nullopt;
    std::string_view rest = name.substr(0, name.size() - temporary_ending.size());
    const std::size_t count_dot = rest.rfind('.');
    if (count_dot == std::string_view::npos || !all_digits(rest.substr(count_dot + 1))) return std::nullopt;
    rest = rest.substr(0, count_dot);
    const std::size_t writer_dot = rest.rfind('.');
    if (writer_dot == std::string_view::npos || writer_dot < 2) return std::nullopt;
    const std::optional<writer_of_name> writer = read_writer(rest.substr(writer_dot + 1));
    if (!writer) return std::nullopt;
    return temporary_name{name.substr(1, writer_dot - 1), name.size() - writer_dot, rest.substr(writer_dot + 1), *writer};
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

// Whether a lock taken on a file of this folder is seen by every process that may write there and
// stays with the file whatever name it bears: not so on a network share (another machine's lock,
// the writer's number in another machine's space) nor through FUSE (a lock holds one name only, and
// the file may have been given another by a hard link).
bool locks_follow_files(const std::filesystem::path& folder) {
    struct statfs disk {};
    if (::statfs(folder.c_str(), &disk) != 0) return false;
    switch (static_cast<unsigned long>(disk.f_type)) {
        case 0x65735546:  // FUSE: cloud drives, exFAT and NTFS sticks, sshfs
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFE534D42:  // SMB2
        case 0xFF534D42:  // CIFS
        case 0x01021997:  // 9P
        case 0x00C36400:  // Ceph
        case 0x5346414F:  // AFS
        case 0x6B414653:  // kAFS
        case 0x73757245:  // Coda
        case 0x0BD00BD0:  // Lustre
        case 0x01161970:  // GFS2
        case 0x7461636F:  // OCFS2
        case 0x564C:      // NCP
            return false;
        default: return true;
    }
}

}  // namespace

int rename_entry(const char* from, const char* to, unsigned flags) {
    if (folder_calls_test::rename) return folder_calls_test::rename(from, to, flags);
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int rename_without_replacing(const char* from, const char* to) {
    if (rename_entry(from, to, RENAME_NOREPLACE) == 0) return 0;
    if (!refused_by_folder(errno)) return -1;
    if (link_entry(from, to) == 0) {
        if (::unlink(from) == 0) return 0;
        const int error = errno;
        ::unlink(to);
        errno = error;
        return -1;
    }
    if (!refused_by_folder(errno)) return -1;
    struct stat entry {};
    if (::lstat(to, &entry) == 0) errno = EEXIST;
    if (errno != ENOENT) return -1;
    return rename_entry(from, to, 0);
}

namespace {

class temporary_category_type : public std::error_category {
public:
    const char* name() const noexcept override { return "temporary"; }
    std::string message(int) const override {
        return "The file being written was removed from the folder before it could take its name";
    }
};

}  // namespace

std::error_code temporary_taken_away() {
    static const temporary_category_type category;
    return {1, category};
}

std::optional<entry_identity> identity_of_entry(const std::filesystem::path& name) {
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0) return std::nullopt;
    return entry_identity{entry.st_dev, entry.st_ino};
}

void remove_entry_if(const std::filesystem::path& name, const entry_identity& entry) {
    if (identity_of_entry(name) == entry) ::unlink(name.c_str());
}

int open_plain_file(const std::filesystem::path& file, int flags) {
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opened for writing, as a shared disk grants an exclusive lock only then.
void remove_when_unlocked(const std::filesystem::path& file, const std::function<void(int fd)>& read) {
    const int fd = open_plain_file(file, O_RDWR);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (read) read(fd);
        if (is_entry_of(file, fd)) ::unlink(file.c_str());
    }
    ::close(fd);
}

std::string this_writer() { return std::to_string(::getpid()) + '@' + this_space(); }

bool writer_has_ended(const std::filesystem::path& folder, std::string_view writer_text) {
    const std::optional<writer_of_name> writer = read_writer(writer_text);
    if (!writer) return false;
    if (writer->space.empty()) return has_ended(writer->pid) && locks_follow_files(folder);
    return this_space() != "0" && writer->space == this_space() && has_ended(writer->pid);
}

bool is_temporary_by(std::string_view name, std::string_view writer_text) {
    const std::optional<temporary_name> temporary = read_temporary_name(name);
    const std::optional<writer_of_name> writer = read_writer(writer_text);
    if (!temporary || !writer) return false;
    if (temporary->writer.space.empty()) return temporary->writer.pid == writer->pid;
    return temporary->writer_text == writer_text;
}

void remove_abandoned_temporaries(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::error_code error;
    std::vector<std::filesystem::path> abandoned;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string filename = entry->path().filename().string();
        std::string_view name = filename;
        // Made under a name no clean-up took before it was locked: its writer now tells it.
        const bool aside = name.ends_with(aside_ending);
        if (aside) name.remove_suffix(sizeof aside_ending - 1);
        const std::optional<temporary_name> temporary = read_temporary_name(name);
        if (temporary && (!aside || !temporary->writer.space.empty()) && is_temporary_of(*temporary, names) &&
            writer_has_ended(folder, temporary->writer_text))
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
    for (const auto& [temporary, file] : held_) remove_and_close(file);
}

// Only the file made: after the caller exchanged it with another, that other bears its name and stays.
void held_temporaries::remove_and_close(const held& file) {
    if (!file.made.empty()) remove_entry_if(file.made, file.identity);
    if (file.file) std::fclose(file.file);
}

std::map<std::filesystem::path, held_temporaries::held>::iterator held_temporaries::find_when_not_syncing(
    const std::filesystem::path& temporary, std::unique_lock<std::mutex>& lock) {
    const auto found = held_.find(temporary);
    if (found != held_.end()) synced_once_.wait(lock, [&] { return !found->second.syncing; });
    return found;
}

held_temporaries::held held_temporaries::take(const std::filesystem::path& temporary) {
    std::unique_lock lock(mutex_);
    const auto found = find_when_not_syncing(temporary, lock);
    if (found == held_.end()) return {};
    held taken = found->second;
    held_.erase(found);
    return taken;
}

std::filesystem::path held_temporaries::beside(const std::filesystem::path& target) {
    const std::filesystem::path temporary = temporary_beside(target);
    const std::lock_guard lock(mutex_);
    held_.emplace(temporary, held{target, {}, {}, nullptr});
    return temporary;
}

void held_temporaries::write(const std::filesystem::path& temporary, const std::function<void(std::FILE*)>& write) {
    std::filesystem::path target = temporary;
    {
        const std::lock_guard lock(mutex_);
        if (const auto named = held_.find(temporary); named != held_.end()) target = named->second.target;
    }
    std::filesystem::path made;
    std::FILE* file = nullptr;
    try {
        // Known by its name from when it is made: a caller may tell someone before it is written.
        const auto named = [&](std::FILE* stream) {
            {
                const std::lock_guard lock(mutex_);
                held_[temporary].made = made;
            }
            write(stream);
        };
        file = make_and_write(temporary, target, named, made, synced_);
    } catch (...) {
        discard(temporary);
        throw;
    }
    struct stat entry {};
    ::fstat(::fileno(file), &entry);
    const std::lock_guard lock(mutex_);
    held_[temporary] = held{target, made, {entry.st_dev, entry.st_ino}, file, synced_ == temporary_sync::on_write};
}

std::error_code held_temporaries::sync(const std::filesystem::path& temporary) {
    std::unique_lock lock(mutex_);
    const auto found = held_.find(temporary);
    if (found == held_.end() || !found->second.file || found->second.synced) return {};
    // Not under the lock, which the writers of other temporaries take meanwhile; the file is
    // neither closed nor forgotten while it is synced.
    held& file = found->second;
    file.syncing = true;
    lock.unlock();
    const int failed = sync_data(::fileno(file.file)) == 0 ? 0 : errno;
    lock.lock();
    file.syncing = false;
    file.synced = failed == 0;
    synced_once_.notify_all();
    return error_code_of(failed);
}

bool held_temporaries::put_in_place(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                    std::error_code& error) {
    const held taken = take(temporary);
    // Where someone else deleted or replaced it, no earlier file failed to go.
    const auto still_there = [&] { return !taken.made.empty() && identity_of_entry(taken.made) == taken.identity; };
    if (!still_there()) error = temporary_taken_away();
    else if (std::filesystem::rename(taken.made, target, error); error && !still_there()) error = temporary_taken_away();
    // Closed only once renamed: the lock goes with the last descriptor of the file.
    if (error) remove_and_close(taken);
    else if (taken.file) std::fclose(taken.file);
    return !error;
}

void held_temporaries::discard(const std::filesystem::path& temporary) { remove_and_close(take(temporary)); }

std::filesystem::path held_temporaries::made(const std::filesystem::path& temporary) {
    const std::lock_guard lock(mutex_);
    const auto found = held_.find(temporary);
    return found == held_.end() ? std::filesystem::path() : found->second.made;
}

std::error_code held_temporaries::close(const std::filesystem::path& temporary) {
    std::unique_lock lock(mutex_);
    const auto found = find_when_not_syncing(temporary, lock);
    if (found == held_.end() || !found->second.file) return {};
    held& file = found->second;
    // Closed, no one could sync it any more.
    const int failed = file.synced || sync_data(::fileno(file.file)) == 0 ? 0 : errno;
    std::fclose(file.file);
    file.file = nullptr;
    file.synced = true;
    return error_code_of(failed);
}

void held_temporaries::let_go(const std::filesystem::path& temporary) {
    const held taken = take(temporary);
    if (taken.file) std::fclose(taken.file);
}

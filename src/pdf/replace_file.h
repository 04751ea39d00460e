#pragma once
// Output files are written under a temporary name in the target's folder and renamed over the
// target once complete: a failure leaves the old file (or none), never a partial one, and the
// target may be an input of the same run until the very end.
#include <sys/types.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A hidden name in the target's folder, unique to this process and this call, for a file that
// takes the target's place later: a reader of the folder never takes it for output. It carries
// its writer: "." + target + "." + this_writer() + "." + count + ".part".
std::filesystem::path temporary_beside(const std::filesystem::path& target);

// This process as the names of its temporaries carry it: "<pid>@<space>", its number and 16
// hexadecimal digits drawn from this machine's boot and the process-number space the process runs
// in, so that a clean-up reading the name knows whether it can tell the writer has ended. Earlier
// versions wrote the number alone.
std::string this_writer();
// Whether the writer a name carries has surely ended, so that nothing it wrote is still in use:
// it ran in this boot of this machine and in this process-number space, and no process of its
// number runs. A number alone (a name of an earlier version) is judged so only where a lock taken
// in `folder` reaches every writer and stays with the file (a local disk); elsewhere its writer
// may run on another machine, in another space, or hold a file whose lock another name does not
// show. A writer that cannot be told ended is taken to run: what it wrote waits for a later run.
bool writer_has_ended(const std::filesystem::path& folder, std::string_view writer);
// Whether `name` is a temporary's name that `writer` made: of its form with that writer, or of an
// earlier version's form with the writer's number.
bool is_temporary_by(std::string_view name, std::string_view writer);

// `write` fills the file, which is open for update (it may seek back over what it wrote), and
// throws on failure. Throws std::system_error with the system's reason alone ("File name too
// long", "No space left on device") when the file cannot be opened, written, closed or renamed
// over the target: the caller names the target, since the temporary file is nothing the user
// knows of. The temporary file is gone then.
void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write);

// The entry a name bears on its disk, as lstat() tells it: the entry itself, never where a link leads.
struct entry_identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const entry_identity&) const = default;
};
std::optional<entry_identity> identity_of_entry(const std::filesystem::path& name);
// Whether the name bears the file open as `fd`, a link of that name not followed.
bool is_entry_of(const std::filesystem::path& name, int fd);
// Deleted only while the name still bears that entry: whatever has since come to bear it stays.
void remove_entry_if(const std::filesystem::path& name, const entry_identity& entry);
// `file` opened where it is a plain file, never where a link leads nor waiting on a pipe; -1 else.
int open_plain_file(const std::filesystem::path& file, int flags);
// Deleted under its lock, and only a plain file: never where a link of that name leads, nor while
// anyone (a run writing it, on this machine or another of a shared disk) holds it locked. `read` is
// given it open and locked first.
void remove_when_unlocked(const std::filesystem::path& file, const std::function<void(int fd)>& read = {});

// When a temporary is synced to the disk: as its write ends, or later, by the caller, who may then
// sync many on other threads while it writes the next; a file written whole has to reach the disk
// only before it takes a name, and a disk takes the files of many syncs at once about as soon as one.
enum class temporary_sync { on_write, later };

// Temporaries that wait, once written, for the caller to put them in place, as pages drawn side by
// side do for their turn in page order. Each is locked (flock) before it bears a name a clean-up
// takes, and held open and locked until it is renamed into place or deleted, so that the clean-up
// of another run, on another machine of a shared disk too, never takes it for abandoned. It is
// made as a new file only: where its name is taken by anything (a user's file or a link to one, a
// pipe), it takes another, and it never writes into, renames or deletes an entry it did not make.
// Safe from several threads; what is not put in place is deleted, at the latest with this object.
class held_temporaries {
public:
    explicit held_temporaries(temporary_sync synced = temporary_sync::on_write) : synced_(synced) {}
    ~held_temporaries();
    held_temporaries(const held_temporaries&) = delete;
    held_temporaries& operator=(const held_temporaries&) = delete;

    // A name of temporary_beside() for the target, by which the caller knows the temporary; nothing
    // is made until write(), which may make it under another such name.
    std::filesystem::path beside(const std::filesystem::path& target);
    // Makes the temporary and fills it as write_replacing() does, and fails as it does: the file
    // is gone then. On success it stays open and locked; synced as `synced` tells.
    void write(const std::filesystem::path& temporary, const std::function<void(std::FILE*)>& write);
    // Where temporaries are synced later: the temporary written on the disk, or the system's
    // reason why not; nothing to do for one synced, closed or gone already.
    std::error_code sync(const std::filesystem::path& temporary);
    // Renamed over the target while still locked; on failure deleted, with the system's reason, or
    // temporary_taken_away() where its name no longer bears the file made.
    bool put_in_place(const std::filesystem::path& temporary, const std::filesystem::path& target,
                      std::error_code& error);
    void discard(const std::filesystem::path& temporary);
    // Where write() made it: the name given, or another where that was taken; empty before it is
    // made, and known from then on, while it is written too.
    std::filesystem::path made(const std::filesystem::path& temporary);
    // Closed, and unlocked with it, for a caller that may not hold so many files open; it is still
    // this object's, deleted only while its name bears the file made. Synced first where that was
    // left for later: the system's reason where that fails.
    std::error_code close(const std::filesystem::path& temporary);
    // Closed and no longer this object's: left as it is, as when the process ends.
    void let_go(const std::filesystem::path& temporary);

private:
    struct held {
        std::filesystem::path target;
        std::filesystem::path made;  // where write() made it, once made
        entry_identity identity;     // of the file made, once made
        std::FILE* file = nullptr;   // open and locked from when it is made until closed
        bool synced = false;         // on the disk, or closed
        bool syncing = false;        // by sync(), outside the lock
    };
    std::map<std::filesystem::path, held>::iterator find_when_not_syncing(const std::filesystem::path& temporary,
                                                                       std::unique_lock<std::mutex>& lock);
    held take(const std::filesystem::path& temporary);
    static void remove_and_close(const held& file);
    const temporary_sync synced_;
    std::mutex mutex_;
    std::condition_variable synced_once_;  // a sync() is over
    std::map<std::filesystem::path, held> held_;
};

// The failure of a temporary that someone else deleted or replaced while it was written or waited,
// whose message says so: no earlier file failed to go, and the disk did not fail.
std::error_code temporary_taken_away();

// renameat2() of two names in the current folder, or a test's stand-in for it.
int rename_entry(const char* from, const char* to, unsigned flags);

// `from` renamed to `to` only where nothing bears `to`, which then stays as it is: 0, or -1 with
// errno (EEXIST where something bears `to`). A folder that refuses such a rename (a network share)
// is asked for a second name of the file, which it refuses where one is; a folder that makes no
// second names either (an exFAT stick or a cloud drive mounted through FUSE) for a plain rename
// once `to` is found free, which leaves a moment in which another writer's new file of that name
// would be replaced.
int rename_without_replacing(const char* from, const char* to);

// For tests only: stand-ins for the calls a folder may refuse, so that a test can stand for one
// that does (an exFAT stick mounted through FUSE refuses the first three; a share that writes on
// close fails the sync of a file it cannot keep).
namespace folder_calls_test {
inline std::function<int(const char* from, const char* to, unsigned flags)> rename;  // renameat2()
inline std::function<int(const char* from, const char* to)> link;                   // link()
inline std::function<int(const char* folder, int flags, mode_t mode)> open_unnamed; // open(O_TMPFILE)
inline std::function<int(int fd)> sync;                                             // fdatasync()
}  // namespace folder_calls_test

// The temporaries that runs of this program left in `folder` when they ended before renaming them
// (killed), for files of these names only: the output a run writes there, never what a user or
// another program keeps in the folder under a like name. One is taken only on full proof: a plain
// file bearing a name temporary_beside() gives for one of `names` (or for such a temporary, or
// such a name made aside before it was locked), whose writer surely ended (writer_has_ended()),
// and no one holds it locked. Whatever a file system keeps of locks, a file a run still writes,
// or holds closed until it is put in place, is thus never taken; what is left by a writer of
// another machine, another space or an earlier boot waits for a run of that space, or for the user.
void remove_abandoned_temporaries(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The name cut at a character's boundary so that `added` more bytes still fit the file system's
// limit, for a hidden temporary name made from it; a name too long for the file system already
// is kept whole, so that making the entry fails for the system's reason.
std::string name_leaving_room(const std::string& name, std::size_t added);

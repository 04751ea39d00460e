#pragma once
// Output files are written under a temporary name in the target's folder and renamed over the
// target once complete: a failure leaves the old file (or none), never a partial one, and the
// target may be an input of the same run until the very end.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

// A hidden name in the target's folder, unique to this process and this call, for a file that
// takes the target's place later: a reader of the folder never takes it for output.
std::filesystem::path temporary_beside(const std::filesystem::path& target);

// `write` fills the file, which is open for update (it may seek back over what it wrote), and
// throws on failure. Throws std::system_error with the system's reason alone ("File name too
// long", "No space left on device") when the file cannot be opened, written, closed or renamed
// over the target: the caller names the target, since the temporary file is nothing the user
// knows of. The temporary file is gone then.
void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write);

// The same for a file that is itself a temporary of the caller's, made by temporary_beside() and
// renamed by the caller later: written straight, not through a temporary of its own.
void write_temporary(const std::filesystem::path& temporary, const std::function<void(std::FILE*)>& write);

// The temporaries that runs of this program left in `folder` when they ended before renaming them
// (killed, a power cut) are deleted. One is taken only on full proof: a plain file bearing the
// name temporary_beside() gives, the process its name holds no longer runs, and no one holds it
// locked (a run writing it on another machine of a shared disk does). A file of a like name that
// lacks any of these is left alone.
void remove_abandoned_temporaries(const std::filesystem::path& folder);

// The name cut at a character's boundary so that `added` more bytes still fit the file system's
// limit, for a hidden temporary name made from it; a name too long for the file system already
// is kept whole, so that making the entry fails for the system's reason.
std::string name_leaving_room(const std::string& name, std::size_t added);

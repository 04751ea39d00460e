#pragma once
// Output files are written under a temporary name in the target's folder and renamed over the
// target once complete: a failure leaves the old file (or none), never a partial one, and the
// target may be an input of the same run until the very end.
#include <cstdio>
#include <filesystem>
#include <functional>

// `write` fills the file, which is open for update (it may seek back over what it wrote), and
// throws on failure. Throws std::system_error "cannot write <temporary>" with the system's
// reason when the file cannot be opened, written or closed, and the library's error (a
// std::system_error too) when the rename fails; the temporary file is gone then.
void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write);

#include "pdf/replace_file.h"

#include <unistd.h>

#include <cerrno>

#include <stdexcept>
#include <system_error>

namespace {

// Hidden, and unique to this process, so a reader of the folder never takes it for output.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".part");
}

[[noreturn]] void throw_cannot_write(const std::filesystem::path& temporary, int error) {
    throw std::system_error(error, std::generic_category(), "cannot write " + temporary.string());
}

}  // namespace

void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write) {
    const std::filesystem::path temporary = temporary_beside(target);
    try {
        std::FILE* file = std::fopen(temporary.c_str(), "wb+");
        if (!file) throw_cannot_write(temporary, errno);
        try {
            write(file);
        } catch (...) {
            // A writer stopped by a failed write (a full disk) fails for the system's reason.
            const int write_error = std::ferror(file) ? errno : 0;
            std::fclose(file);
            if (write_error) throw_cannot_write(temporary, write_error);
            throw;
        }
        if (std::fclose(file) != 0) throw_cannot_write(temporary, errno);
        std::filesystem::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

#include "pdf/replace_file.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

// Hidden, and unique to this process, so a reader of the folder never takes it for output.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".part");
}

}  // namespace

void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write) {
    const std::filesystem::path temporary = temporary_beside(target);
    try {
        std::FILE* file = std::fopen(temporary.c_str(), "wb+");
        if (!file) throw std::system_error(errno, std::generic_category());
        try {
            write(file);
        } catch (...) {
            std::fclose(file);
            throw;
        }
        if (std::fclose(file) != 0) throw std::system_error(errno, std::generic_category());
        std::error_code renamed;
        std::filesystem::rename(temporary, target, renamed);
        // The library's own message would name the temporary file, which the user never sees.
        if (renamed) throw std::system_error(renamed);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

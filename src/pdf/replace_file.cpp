#include "pdf/replace_file.h"

#include <unistd.h>

#include <stdexcept>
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
        if (!file) throw std::runtime_error("cannot write " + temporary.string());
        try {
            write(file);
        } catch (...) {
            std::fclose(file);
            throw;
        }
        if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + temporary.string());
        std::filesystem::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

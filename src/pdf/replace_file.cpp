#include "pdf/replace_file.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <system_error>

namespace {

// The system's reason, "File name too long" or "No space left on device", as the user is shown it.
[[noreturn]] void throw_system_reason(int error) { throw std::system_error(error, std::generic_category()); }

}  // namespace

std::string name_leaving_room(const std::string& name, std::size_t added) {
    if (name.size() > NAME_MAX || added >= NAME_MAX) return name;
    std::size_t cut = std::min(name.size(), static_cast<std::size_t>(NAME_MAX) - added);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    static std::atomic<unsigned long long> writes{0};
    const std::string suffix = "." + std::to_string(::getpid()) + "." + std::to_string(++writes) + ".part";
    return target.parent_path() / ("." + name_leaving_room(target.filename().string(), 1 + suffix.size()) + suffix);
}

void write_replacing(const std::filesystem::path& target, const std::function<void(std::FILE*)>& write) {
    const std::filesystem::path temporary = temporary_beside(target);
    try {
        std::FILE* file = std::fopen(temporary.c_str(), "wb+");
        if (!file) throw_system_reason(errno);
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

/*
 * Turns an errno value or a library's exception into a sentence for the user. The temporary-folder
 * variant words a full disk itself and leaves an oversized file to the general one.
 */
#include "pdf/write_failure.h"

#include <sys/resource.h>

#include <cerrno>
#include <string_view>
#include <system_error>

std::string write_failure_reason(int error) {
    rlimit limit{};
    // EFBIG can also come from the file system's own maximum, so a limit is named only where one
    // is set.
    if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return "The file size limit set for this program (" + std::to_string(limit.rlim_cur) + " bytes) was reached.";
    return std::system_category().message(error);
}

std::string temporary_write_failure_reason(int error, const std::filesystem::path& folder) {
    if (error == ENOSPC || error == EDQUOT)
        return "No space is left in the temporary folder " + folder.string() +
               ", where picture data waits until the PDF is written.";
    if (error == EFBIG) return write_failure_reason(error);
    return "Picture data cannot be held in the temporary folder " + folder.string() + ": " +
           std::system_category().message(error);
}

std::string plain_reason(const std::exception& e) {
    const std::string_view what = e.what();
    // Searched from the end, so the same words earlier in the message stay in the text.
    const std::size_t at = what.rfind(" reported by ");
    // "reported by <file>:<line> (<function>)"
    if (at == std::string_view::npos || what.find(':', at) == std::string_view::npos || !what.ends_with(')'))
        return std::string(what);
    return std::string(what.substr(0, at));
}

/*
 * Builds comparison text from a resolved, case-folded path, falling back to the given path when
 * resolving fails.
 */
#include "shared/same_file.h"

#include <system_error>

QString comparable_path(const std::filesystem::path& file) {
    std::error_code ignored;
    auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(file), ignored);
    return QString::fromStdU16String((canonical.empty() ? file : canonical).u16string()).toCaseFolded();
}

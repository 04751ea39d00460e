#pragma once
// A comma-decimal locale for the whole process, as a Qt program adopts a German user's locale at
// start, so a test can prove that a result does not depend on it:
//   const comma_decimal_locale german;
//   ASSERT_TRUE(german.ready());
//   ... the work under test ...   (the process locale is set back when `german` ends)
// A machine without the German locale installed gets one compiled with localedef (package
// "locales", in scripts/install-deps.sh), so the tests run on a fresh machine and in CI; when it
// cannot be had, ready() fails the test with the reason rather than skipping it.
#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace comma_locale_detail {

inline constexpr const char* name = "de_DE.UTF-8";

inline bool loadable() {
    const locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (!probe) return false;
    const bool comma = std::string(nl_langinfo_l(RADIXCHAR, probe)) == ",";
    freelocale(probe);
    return comma;
}

// Compiled locales hold the C library's binary format, so each of its versions has its own folder.
inline std::filesystem::path compiled_folder() {
    return std::filesystem::temp_directory_path() / (std::string("zaduv-test-locales-") + gnu_get_libc_version());
}

// Test programs may run at once: each compiles into a folder of its own, and the first to finish
// renames its folder into place whole.
inline void compile(const std::filesystem::path& folder) {
    std::string scratch = (folder.parent_path() / "zaduv-locale-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return;
    const std::string command = "localedef -c -i de_DE -f UTF-8 '" + scratch + "/" + name + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // warnings give a non-zero status; loading it decides
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::path(scratch) / name))
        std::filesystem::rename(scratch, folder, ignored);
    std::filesystem::remove_all(scratch, ignored);
}

// LOCPATH holds the search path only while the locale is set: with it, the C library would not
// find the system's installed locales, and so not the one to set back.
inline bool set_with_locale_path(const std::filesystem::path& folder) {
    const char* old = std::getenv("LOCPATH");
    const std::optional<std::string> previous = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("LOCPATH", folder.c_str(), 1);
    const bool set = loadable() && setlocale(LC_ALL, name);
    if (previous)
        setenv("LOCPATH", previous->c_str(), 1);
    else
        unsetenv("LOCPATH");
    return set;
}

inline ::testing::AssertionResult set_process_locale() {
    if (loadable()) {
        if (setlocale(LC_ALL, name)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "setlocale refused " << name;
    }
    const std::filesystem::path folder = compiled_folder();
    if (!std::filesystem::exists(folder / name)) compile(folder);
    if (set_with_locale_path(folder)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the locale " << name << " is neither installed nor compiled into "
                                         << folder << " (localedef -i de_DE -f UTF-8 needs the package locales)";
}

}  // namespace comma_locale_detail

class comma_decimal_locale {
public:
    comma_decimal_locale() : previous_(setlocale(LC_ALL, nullptr)), ready_(comma_locale_detail::set_process_locale()) {}
    ~comma_decimal_locale() { setlocale(LC_ALL, previous_.c_str()); }
    comma_decimal_locale(const comma_decimal_locale&) = delete;
    comma_decimal_locale& operator=(const comma_decimal_locale&) = delete;

    // Also proves the switch took: the C library now writes a decimal comma.
    ::testing::AssertionResult ready() const {
        if (!ready_) return ready_;
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 0.25);
        if (std::string(text) != "0,25") return ::testing::AssertionFailure() << "0.25 is written as " << text;
        return ::testing::AssertionSuccess();
    }

private:
    std::string previous_;
    ::testing::AssertionResult ready_;
};

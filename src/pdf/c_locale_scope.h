#pragma once
// qpdf reads real numbers, and GraphicsMagick its option strings, with the C library's text to
// number conversions, which follow the locale, which a Qt program sets to the user's at start, so under
// a German one a page box of 595.28 reads as 595. While a c_locale_scope lives, the calling
// thread alone converts under the C locale; other threads and the process locale are untouched.
// Scopes nest. Every call into such a library runs inside one (the engine's calls all do).
#include <locale.h>

class c_locale_scope {
public:
    c_locale_scope();
    ~c_locale_scope();
    c_locale_scope(const c_locale_scope&) = delete;
    c_locale_scope& operator=(const c_locale_scope&) = delete;

private:
    locale_t previous_;
};

#include "pdf/c_locale_scope.h"

namespace {

// Made once and never freed: a thread may still be inside a scope while the program ends.
locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

c_locale_scope::c_locale_scope() : previous_(uselocale(c_locale())) {}

c_locale_scope::~c_locale_scope() { uselocale(previous_); }

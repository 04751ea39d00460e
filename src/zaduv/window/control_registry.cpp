/*
 * Keeps controls in creation order and in one of two hashes, so by_name misses array members.
 */
#include "zaduv/window/control_registry.h"

#include "zaduv/window/image_pdf_layout.h"

// A repeated key replaces the earlier control in lookups, but both stay in entries_.
void control_registry::add(const QString& name, int index, QObject* control) {
    entries_.push_back({name, index, control});
    if (index == no_index) singles_.insert(name, control);
    else members_.insert({name, index}, control);
}

QObject* control_registry::by_name(const QString& name) const { return singles_.value(name); }

QObject* control_registry::by_name_index(const QString& name, int index) const {
    return members_.value({name, index});
}

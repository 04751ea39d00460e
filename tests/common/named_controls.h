#pragma once
// Checks that a window holds each control under its name, with its caption or text.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// A null caption checks the name alone (controls without a text of their own).
using named_control = std::pair<const char*, const char*>;

inline void expect_named_controls(const QWidget* window, const std::vector<named_control>& controls) {
    for (const auto& [name, caption] : controls) {
        const QWidget* control = window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        if (caption) {
            EXPECT_EQ(control->property("text").toString(), caption) << name;
        }
    }
}

#include "widgets/zaduv_color_picker.h"

namespace {

constexpr color_entry entries[] = {
    {"Stretch", "Stretch"}, {"Black", "0 0 0 1"},   {"White", "0 0 0 0"},
    {"Red", "0 1 1 0"},     {"Green", "1 0 1 0"},   {"Blue", "1 1 0 0"},
    {"Cyan", "1 0 0 0"},    {"Magenta", "0 1 0 0"}, {"Yellow", "0 0 1 0"},
    {"Gray 20", "0 0 0 .2"}, {"Gray 50", "0 0 0 .5"}, {"Custom", "0 0 0 0"},
    {"Jpeg", "Jpeg"},       {"None", "None"},
};

}  // namespace

zaduv_color_picker::zaduv_color_picker(QWidget* parent) : color_popup(entries, parent) {}

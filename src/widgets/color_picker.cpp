#include "widgets/color_picker.h"

namespace {

constexpr color_entry entries[] = {
    {"Black", "0 0 0 1"},   {"White", "0 0 0 0"},    {"Red", "0 1 1 0"},
    {"Green", "1 0 1 0"},   {"Blue", "1 1 0 0"},     {"Cyan", "1 0 0 0"},
    {"Magenta", "0 1 0 0"}, {"Yellow", "0 0 1 0"},   {"Gray 20", "0 0 0 .2"},
    {"Gray 50", "0 0 0 .5"}, {"Custom", "0 0 0 0"},  {"None", "None"},
};

}  // namespace

color_picker::color_picker(QWidget* parent) : color_popup(entries, parent) {}

void color_picker::set_color(const QString& name) {
    for (int i = 0; i < cname.size(); ++i) {
        if (cname[i].compare(name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

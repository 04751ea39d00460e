#include "widgets/color_popup.h"

#include "shared/module1.h"
#include "widgets/cmyk_values.h"

color_popup::color_popup(std::span<const color_entry> entries, QWidget* parent)
    : QComboBox(parent) {
    Event_Open(entries);
}

void color_popup::Event_Open(std::span<const color_entry> entries) {
    for (const color_entry& entry : entries) {
        cname << entry.name;
        cvalue << entry.value;
    }
    clear();
    addItems(cname);
    setCurrentIndex(0);
}

QString color_popup::color_value(qint64 index) const {
    if (index < 0 || index >= cname.size()) return "None";
    if (cname[index] != "Custom") return cvalue[index];
    cmyk_values::instance()->exec();
    return Module1::cmyk;
}

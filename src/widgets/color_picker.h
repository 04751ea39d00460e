#pragma once
// The colour pop-up of twelve named colours, "Custom" and "None".
#include "widgets/color_popup.h"

class color_picker : public color_popup {
    Q_OBJECT
public:
    explicit color_picker(QWidget* parent = nullptr);

    // Selects the first entry of that name, letter case ignored; none (index -1) when no
    // entry has it.
    void set_color(const QString& name);
};

#pragma once
// The album's fill pop-up: "Stretch", ten named colours, "Custom", "Jpeg" and "None". The
// positions are stored in album templates, so their order is fixed.
#include "widgets/color_popup.h"

class zaduv_color_picker : public color_popup {
    Q_OBJECT
public:
    explicit zaduv_color_picker(QWidget* parent = nullptr);
};

#pragma once
// The dialog in which the user composes a custom CMYK colour as four percentages, each with a
// field and a slider, and an indicative preview. It opens on Module1::cmyk (black when empty)
// and writes the accepted colour there on "OK".
#include <array>

#include "widgets/plain_dialog.h"

class QFrame;
class QLineEdit;
class QSlider;

class cmyk_values : public plain_dialog {
    Q_OBJECT
public:
    // The one live dialog, created and filled from Module1::cmyk when there is none.
    static cmyk_values* instance();

    void show_color();
    void PushButton1_Action();   // "Cancel"
    void PushButton2_Action();   // "OK"

private:
    cmyk_values();
    template <class Dialog> friend Dialog* single_instance();

    struct channel {
        QLineEdit* field;
        QSlider* slider;
    };

    void add_channel(int index, const char* name, const char* caption);
    void Event_Open();
    void channel_TextChange(int index);
    void channel_slider_ValueChanged(int index);
    double percent(int index) const;

    std::array<channel, 4> channels_{};
    QFrame* color_box_ = nullptr;
};

// The album window's length fields and the LAYOUT switches that keep other controls in step.
#include "shared/module1.h"
#include "zaduv/image_pdf.h"
#include "zaduv/unit_suffix.h"

void image_pdf::attach_setting_handlers() {
    // The binding margin first keeps the image extension in step: it is there only beside a
    // binding margin, and emptying the margin empties it. Connected before the unit rule, so the
    // test sees the text as typed and the nested run after a conversion sees the result.
    connect(bind_margin(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) extend_image()->clear();
        extend_image()->setEnabled(!text.isEmpty());
    });
    for (QLineEdit* field : {s_margin(), t_margin(), w_margin(), opa_dia(), gutter_x(), gutter_y(), columns(),
                             rows(), left_margin(), top_margin(), desc_margin(), bind_margin(), extend_image()})
        follow_unit_suffix(field);

    connect(head(), &QCheckBox::toggled, this, [this](bool checked) { row_col()->setEnabled(checked); });
    connect(centre_page(), &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked) return;
        gutter_x()->clear();
        gutter_y()->clear();
    });
    // Cut and stack needs the other side of the sheet or at least two sheets to stack.
    connect(cut_stack(), &QCheckBox::toggled, this, [this](bool checked) {
        if (checked && !duplex()->isChecked() && Module1::val(fit_page()->text()) < 2) cut_stack()->setChecked(false);
    });
}

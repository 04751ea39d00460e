// Building the album window's controls from its layout table.
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/image_pdf_layout.h"

void image_pdf::CreateControls() {
    const layout_frame frame{this, {}, [](const layout_record&, QWidget* container) -> QWidget* {
                                 return new up_down_arrows(container);
                             }};
    build_layout(image_pdf_layout(), frame, [this](QObject* control, const layout_record& record) {
        registry_.add(QString::fromLatin1(record.name), record.index, control);
    });
    help_button()->raise();  // above the tab panel's row of tabs, where it is pressed
    attach_handlers();
}

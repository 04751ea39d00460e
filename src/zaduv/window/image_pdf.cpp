#include "zaduv/window/image_pdf.h"

#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

#include "shared/module1.h"
#include "shared/module_windows.h"
#include "widgets/get_zaduv_name.h"
#include "widgets/job_runner.h"

namespace {

constexpr int window_width = 900;
constexpr int window_height = 600;
// The layout's points are the screen's pixels, for places and text sizes alike; its texts
// were measured in a system font of this size.
constexpr int system_font_pixels = 11;
const QColor mark_unit_grey(128, 128, 128);

}  // namespace

image_pdf* image_pdf::instance() {
    static QPointer<image_pdf> window;
    if (!window) window = new image_pdf;
    return window;
}

image_pdf::image_pdf() {
    setObjectName("image_pdf");
    setWindowTitle("IMAGE to PDF");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(window_width, window_height);
    QFont system_font = font();
    system_font.setPixelSize(system_font_pixels);
    setFont(system_font);
    CreateControls();
    Event_Open();
}

image_pdf::~image_pdf() {
    // The album-name dialog must not read a window that is gone, however the window ends.
    get_zaduv_name::read_album_layout = nullptr;
}

void image_pdf::attach_handlers() {
    connect(fill_color_picker(), &QComboBox::currentIndexChanged, this, [this] { fill_color_picker_Change(); });
    attach_setting_handlers();
    attach_template_handlers();
    attach_defaults_handlers();
    attach_mark_handlers();
    attach_folder_handlers();
    attach_list_handlers();
    attach_description_handlers();
    attach_export_handlers();
    attach_page_handlers();
    attach_intake_handlers();
    attach_file_list_handlers();
    attach_page_info_handlers();
    attach_start_handlers();
}

// ---- opening and closing ------------------------------------------------------------------

void image_pdf::Event_Open() {
    thread_timer()->stop();
    progress()->hide();
    copyright_label()->setText(Module1::copyright);
    do_variant();
    combine_jpegs()->setChecked(true);
    split_jpeg()->setChecked(false);
    set_unit_labels();
    bind_margin()->clear();
    desc_margin()->clear();
    centre_image()->setChecked(false);
    bc_w()->setText(Module1::convert_units("30mm"));
    bc_h()->setText(Module1::convert_units("10mm"));
    bc_s()->setText(Module1::convert_units("25mm"));
    read_defaults();
    data.default_quality = 90;
    max_quality()->setText(QString::number(data.default_quality));
    show_mark_fields();
    opa_cnc(0)->setChecked(true);
    opa_cnc_Action(0);
    fill_name_lists();
    fill_font_menus();
    data.last_folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    get_zaduv_name::read_album_layout = [this] {
        return get_zaduv_name::album_layout{rows()->text(), columns()->text(), gutter_x()->text(), gutter_y()->text()};
    };
    // The colour pop-up selected its first entry while it was built, before its handler was
    // attached: fill_col follows it from the start.
    fill_color_picker_Change();
}

// The unit cannot change while a module window is open, so the opening sets it once for all.
void image_pdf::set_unit_labels() {
    for (int index = 0; QLabel* label = unit_label(index); ++index) label->setText(Module1::pref_unit);
}

// The registration-mark units stay grey: they never take part in the enabled look of the tab.
void image_pdf::show_mark_fields() {
    for (int index = 8; index <= 11; ++index) {
        QPalette palette = unit_label(index)->palette();
        palette.setColor(QPalette::WindowText, mark_unit_grey);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, mark_unit_grey);
        unit_label(index)->setPalette(palette);
        unit_label(index)->show();
    }
    for (QWidget* field : {static_cast<QWidget*>(opa_dia()), static_cast<QWidget*>(s_margin()),
                           static_cast<QWidget*>(t_margin()), static_cast<QWidget*>(w_margin()),
                           static_cast<QWidget*>(ex_pages())})
        field->show();
}

namespace {

void select_first(QComboBox* picker) {
    if (picker->count() > 0) picker->setCurrentIndex(0);
}

}  // namespace

// The pop-ups and arrays follow the lists only when the defaults are read or saved.
void image_pdf::fill_name_lists() {
    data.paper = names_in_list(substrate_list());
    data.lamination = names_in_list(lamination_list());
    fill_name_pickers();
}

void image_pdf::fill_name_pickers() {
    for (const auto& [list, picker] : {std::pair{substrate_list(), substrate_picker()}, std::pair{lamination_list(), lamination_picker()}}) {
        picker->clear();
        picker->addItems(names_in_list(list));
        select_first(picker);
    }
}

void image_pdf::fill_font_menus() {
    // Filling the pop-up selects its first row, which becomes the default font: keep the one in force.
    const QString in_force = Module1::default_font;
    font_name()->clear();
    font_name()->addItems(Module1::fonts);
    font_name()->setCurrentIndex(Module1::fonts.indexOf(in_force));
    Module1::default_font = in_force;
    font_type()->clear();
    font_type()->addItems(Module1::font_types);
    select_first(font_type());
}

void image_pdf::do_variant() {
    Canvas1()->setScaledContents(true);
    Canvas1()->setPixmap(VintrelZADUVSmall());
}

void image_pdf::Event_Close() {
    remove_open_window("image_pdf");
    get_zaduv_name::read_album_layout = nullptr;
}

// A running job is cancelled and waited for; while the start asks its questions, the window
// closes once they are over.
void image_pdf::closeEvent(QCloseEvent* event) {
    close_with_runner(*runner_, event, [this] { Event_Close(); });
}

// Escape presses no button: it once pressed "Save / Replace Template" and stored a template unasked.
void image_pdf::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(event);
}

// ---- handlers -----------------------------------------------------------------------------

// A template may leave the pop-up with no entry selected; the colour chosen before stays.
void image_pdf::fill_color_picker_Change() {
    const int index = fill_color_picker()->currentIndex();
    if (index < 0) return;
    fill_col()->setText(fill_color_picker()->color_value(index));
}

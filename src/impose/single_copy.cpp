/*
 * Builds the window for imposing a single copy, wires its controls to their handlers and fills in
 * the start values. Most controls come from a layout table and the rest are placed by hand; both
 * kinds end up in one map by object name, through which the later code reaches them. The
 * constructor's order matters: controls first, then connections, then the start values, which
 * therefore already pass through the handlers. Closing goes through the job runner, which is given
 * the clean-up as a callback.
 */
#include "impose/single_copy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>

#include "impose/impose_fields.h"
#include "impose/single_copy_driver.h"
#include "impose/single_copy_layout.h"
#include "impose/stored_description.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "texts/help_windows.h"
#include "widgets/color_picker.h"
#include "widgets/get_input.h"
#include "widgets/pdf_drop_button.h"
#include "widgets/place_control.h"

namespace {

const QString idle_caption = QStringLiteral("Impose Single Copy");
const QString auto_rotate_caption = QStringLiteral("Auto Rotate");
const QString rotate_caption = QStringLiteral("Rotate");

// The path is made a file URL by fromLocalFile, which also copes with characters such as # that
// would otherwise be read as part of URL syntax.
void open_in_default_application(const QFileInfo& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

// Places are written in window coordinates, but the controls are children of the tab, so the tab's
// own corner is taken off.
QRect on_tab(const QRect& window_place) { return window_place.translated(-tab_left, -tab_top); }

}  // namespace

single_copy* single_copy::instance() {
    // The window is made at the first request and the same one is returned while open_ is set.
    if (!open_) open_ = new single_copy;
    return open_;
}

void register_single_copy_window() {
    // Only a factory is registered here; no window is built until it is called.
    register_module_window("single_copy", [] { return single_copy::instance(); });
}

single_copy::single_copy() {
    // An opener set before the window is made is kept; the desktop's default application is only
    // the fallback.
    if (!open_result) open_result = open_in_default_application;
    build_controls();
    attach_handlers();
    Event_Open();
}

void single_copy::build_controls() {
    frame_ = build_module_frame(this, "single_copy", "Impose Single Copy", "IMPOSE SINGLE COPY");
    build_layout(single_copy_layout(), {frame_.tab, {tab_left, tab_top}},
                 [this](QObject* control, const layout_record& record) { keep_control(control, record); });
    build_start_block(frame_.tab);
    // Each control is chained to the one before it, hence the start at 1. This must follow the
    // layout and the start block, since the names are looked up among controls already kept.
    const auto order = single_copy_focus_order();
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(controls_.value(order[i - 1]), controls_.value(order[i]));
    runner_ = new job_runner(this);
}

void single_copy::keep_control(QObject* control, const layout_record& record) {
    // The cast is unchecked, so the layout table may hold nothing but widgets.
    auto* widget = static_cast<QWidget*>(control);
    // A control without an index is found by its object name; one with an index is kept only in
    // unit_labels_, not in the map.
    if (record.index == no_index) {
        controls_.insert(widget->objectName(), widget);
        return;
    }
    // An array's members are told apart by their index: "unit_label_0" ...
    if (unit_labels_.size() <= record.index) unit_labels_.resize(record.index + 1);
    // Records may come in any order: index 2 arriving first makes three entries, the first two
    // null until their own records arrive. By the end no index may be left out, because Event_Open
    // uses every entry without a null test.
    unit_labels_[record.index] = static_cast<QLabel*>(widget);
    widget->setProperty("index", record.index);
}

void single_copy::build_start_block(QWidget* tab) {
    pdf_file_ = add_pdf_file_field(tab, on_tab({233, 418, 100, 20}), on_tab({345, 417, 299, 22}));
    action_button_ = place<pdf_drop_button>(tab, "action_button", on_tab({248, 444, 396, 78}), idle_caption);
    // Without focus the button stays out of the tab chain, and a click on it leaves the focus
    // where it was.
    action_button_->setFocusPolicy(Qt::NoFocus);
    action_button_->take_any_file();
    // The bar is a child of the button, so its place counts from the button's corner and skips
    // on_tab: 11 + 374 = 385 and 53 + 20 = 73 stay within 396 x 78.
    progress_ = place<QProgressBar>(action_button_, "progress", QRect(11, 53, 374, 20));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    add_label(tab, "Label11", "Drop pdf files into the above button or Click the button to select pdf files",
              on_tab({220, 524, 560, 20}), Qt::AlignHCenter, 11);
    // Controls made outside the layout table are entered by hand, so that they can be looked up by
    // name like the others.
    for (QWidget* control : std::initializer_list<QWidget*>{pdf_file_, action_button_, progress_})
        controls_.insert(control->objectName(), control);
    controls_.insert("TabPanel1", frame_.tab_panel);
    controls_.insert("Canvas1", frame_.canvas);
    controls_.insert("help_button", frame_.help_button);
    controls_.insert("copyright_label", frame_.copyright_label);
}

// An index out of range gives null.
QLabel* single_copy::unit_label(int index) const { return unit_labels_.value(index); }
QWidget* single_copy::help_button() const { return frame_.help_button; }
QLineEdit* single_copy::field(const char* name) const { return control<QLineEdit>(QString::fromUtf8(name)); }
QCheckBox* single_copy::box(const char* name) const { return control<QCheckBox>(QString::fromUtf8(name)); }
QComboBox* single_copy::popup(const char* name) const { return control<QComboBox>(QString::fromUtf8(name)); }
QLabel* single_copy::label(const char* name) const { return control<QLabel>(QString::fromUtf8(name)); }

// After the start content, so that no handler runs while the controls are made.
void single_copy::attach_handlers() {
    // The signal's value is not passed on, so a handler has to read the box itself. toggled also
    // fires when code changes the tick, but not when the state stays the same.
    const auto on_tick = [this](const char* name, void (single_copy::*handler)()) {
        connect(box(name), &QCheckBox::toggled, this, handler);
    };
    // textChanged, unlike textEdited, also reports text set by code, so a handler that writes to a
    // connected field sets off that field's handler in turn.
    const auto on_text = [this](const char* name, void (single_copy::*handler)()) {
        connect(field(name), &QLineEdit::textChanged, this, handler);
    };
    const auto on_choice = [this](const char* name, void (single_copy::*handler)()) {
        connect(popup(name), &QComboBox::currentIndexChanged, this, handler);
    };
    on_tick("centre_page", &single_copy::centre_page_Action);
    // Both counts share one handler, which is not told which of the two fields changed.
    on_text("columns", &single_copy::grid_TextChange);
    on_text("rows", &single_copy::grid_TextChange);
    on_tick("duplex", &single_copy::duplex_Action);
    on_choice("set_names", &single_copy::set_names_Change);
    on_choice("cut_color_picker", &single_copy::cut_color_picker_Change);
    on_tick("cut_marks", &single_copy::cut_marks_Action);
    on_text("layout", &single_copy::layout_TextChange);
    on_tick("equal_margins", &single_copy::equal_margins_Action);
    on_choice("plate_names", &single_copy::plate_names_Change);
    on_choice("job_color_picker", &single_copy::job_color_picker_Change);
    on_tick("percent", &single_copy::percent_Action);
    on_text("no_pg", &single_copy::no_pg_TextChange);
    on_tick("fit_page", &single_copy::fit_page_Action);
    on_tick("opa", &single_copy::opa_Action);
    on_choice("unit", &single_copy::unit_Change);
    connect(control<QPushButton>("BevelButton1"), &QPushButton::clicked, this, &single_copy::BevelButton1_Action);
    connect(control<QPushButton>("PushButton6"), &QPushButton::clicked, this, &single_copy::PushButton6_Action);
    connect(control<QPushButton>("PushButton7"), &QPushButton::clicked, this, &single_copy::PushButton7_Action);
    connect(frame_.help_button, &QPushButton::clicked, this, &single_copy::help_button_Action);
    connect(action_button_, &QPushButton::clicked, this, &single_copy::action_button_Action);
    connect(action_button_, &pdf_drop_button::pdfs_dropped, this, &single_copy::take_files);
    // A QLabel has no clicked signal, so its mouse presses are picked up in eventFilter.
    label("Label40")->installEventFilter(this);
}

void single_copy::Event_Open() {
    open_module_frame(frame_);
    // The handlers are already connected, so each line below that really changes a connected
    // control runs its handler at once, before the later fields have their start values.
    for (const char* name : {"rows", "columns", "xg", "yg", "left_margin", "bottom_margin"}) field(name)->clear();
    popup("repeat")->setCurrentIndex(0);
    box("duplex")->setChecked(true);
    field("fold_h")->setText("0");
    field("fold_v")->setText("0");
    box("r_mark")->setChecked(false);
    field("r_offset")->setText("3mm");
    // Hidden boxes are also unticked, so that no setting the user cannot see stays on.
    for (const char* name : {"lmark", "toyo"}) {
        box(name)->setVisible(false);
        box(name)->setChecked(false);
    }
    box("opa")->setChecked(false);
    // This is a shared value of Module1, not a field of this window, so opening the window resets
    // it for all code that reads it.
    Module1::size_tol = 1;
    field("opa_dia")->setText("4mm");
    field("s_margin")->setText("3mm");
    field("t_margin")->setText("12.5mm");
    field("w_margin")->setText("2mm");
    box("place_template")->setChecked(true);
    // Runs after the fixed start values, so whatever it sets replaces them.
    init_defaults();
    progress_->setVisible(false);
    control<color_picker>("job_color_picker")->set_color("None");
    // Comes after init_defaults, so the labels show the unit as it stands once the defaults are
    // in.
    for (QLabel* unit : unit_labels_) unit->setText(Module1::pref_unit);
}

// The help window is closed along with this one, so it does not stay behind on its own.
void single_copy::Event_Close() {
    remove_open_window("single_copy");
    help_single::close_if_open();
}

void single_copy::closeEvent(QCloseEvent* event) {
    // Event_Close is handed over instead of being called here, which leaves it to
    // close_with_runner whether and when the clean-up runs.
    close_with_runner(*runner_, event, [this] { Event_Close(); });
}

bool single_copy::eventFilter(QObject* watched, QEvent* event) {
    // A press of any mouse button counts. The event is still passed to the base class, so the
    // label handles it as usual.
    if (watched == label("Label40") && event->type() == QEvent::MouseButtonPress) Label40_MouseDown();
    return QWidget::eventFilter(watched, event);
}

// Uses the shared help instance, the one Event_Close closes.
void single_copy::help_button_Action() { help_single::instance()->exec(); }

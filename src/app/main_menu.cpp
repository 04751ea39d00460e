/*
 * Builds the launcher's window, prepares the program's shared state and runs module windows one
 * after another. The constructor lays out the controls before Event_Open, which writes into them
 * while it sets up folders, engine, units, fonts and mark preferences. A button press goes from
 * index to registry name to window, and a nested event loop then holds menu_Action until that
 * window is gone. The state shared with the modules lives in Module1: openwindows guards against
 * opening twice, changing units and closing too early, while pref_unit and start_units decide
 * whether closing offers to save.
 */
#include "app/main_menu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTabWidget>

#include "app/module_placeholder.h"
#include "app/preferences.h"
#include "app/start_up.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "shared/stored_values.h"
#include "shared/text_lines.h"
#include "widgets/menu_bar1.h"
#include "widgets/place_control.h"

namespace {

// Ties a button to its module. The index becomes part of the button's object name and is the key
// by which registry_name_of finds the row again; registry_name is the text kept in
// Module1::openwindows and used to find the window, so changing a caption affects only what is
// displayed.
struct module_button {
    int index;
    const char* caption;
    const char* registry_name;
    QRect place;  // on the launcher's tab
};

// In tab order; the indexes are not consecutive.
const module_button module_buttons[] = {
    {115, "PDF INFO", "pdf_info", {353, 345, 150, 50}},
    {106, "COMBINE", "combine", {443, 280, 150, 50}},
    {129, "IMPOSE", "single_copy", {263, 280, 150, 50}},
    {130, "IMAGE to PDF", "image_pdf", {353, 80, 150, 120}},
    {131, "PDF to JPEG", "pdf_jpeg", {443, 215, 150, 50}},
    {133, "JPEG to JPEG", "jpeg_jpeg", {263, 215, 150, 50}},
};

// The order here is the row order of the unit menu. Entries must be lower case, because unit_row
// lowers its argument before an exact search.
const QStringList unit_rows = {QStringLiteral("mm"), QStringLiteral("in"), QStringLiteral("cm")};

// Index 106 gives "combine"; an index without a row gives an empty string, which menu_Action takes
// as nothing to open.
QString registry_name_of(int index) {
    for (const auto& button : module_buttons) {
        if (button.index == index) return QLatin1String(button.registry_name);
    }
    return {};
}

// -1 for a unit that has no row.
int unit_row(const QString& unit) {
    // "IN" is lowered to "in" and found at row 1, while "pt" gives -1, so callers must check the
    // result before selecting a row.
    return static_cast<int>(unit_rows.indexOf(unit.toLower()));
}

// Letter case is ignored, so an entry spelled "Combine" also counts as "combine" being open.
bool is_open(const QString& registry_name) {
    return Module1::openwindows.contains(registry_name, Qt::CaseInsensitive);
}

// The module's single instance: its own window once its library has registered it, else the
// placeholder. nullptr for a name that is no module.
QWidget* module_window(const QString& registry_name) {
    // A registered opener wins over the placeholder, so registration has to happen before a button
    // is pressed; main does it before it creates the launcher.
    if (const module_opener open = registered_module_window(registry_name)) return open();
    return module_placeholder::instance(registry_name);
}

// The delete attribute is set before close() so that an accepted close also destroys the window.
// That destruction is what ends the loop in show_until_closed. A name without a window is passed
// over.
void close_module_window(const QString& registry_name) {
    if (QWidget* window = module_window(registry_name)) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->close();
    }
}

// Blocks the caller while events keep running. The loop ends on destruction, not on closing, so
// WA_DeleteOnClose is essential: without it a closed window would merely be hidden and the call
// would not return. The pointer is dangling afterwards and must not be used.
void show_until_closed(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop until_closed;
    QObject::connect(window, &QObject::destroyed, &until_closed, &QEventLoop::quit);
    window->show();
    until_closed.exec();
}

// An explicitly hidden child stays hidden when its parent is shown, yet keeps its checked state,
// so the box can still carry a preference.
QCheckBox* new_hidden_check_box(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent) {
    auto* box = place<QCheckBox>(parent, name, geometry, caption);
    box->hide();
    return box;
}

}  // namespace

// The object name must keep the same pattern as in menu_member, which finds the button by it.
menu::menu(int index, const QString& caption, QWidget* parent) : QPushButton(caption, parent), index_(index) {
    setObjectName(QStringLiteral("menu_%1").arg(index));
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

main_menu::main_menu() {
    setMenuBar(MenuBar1::instance());
    setObjectName(QStringLiteral("main_menu"));
    // With CustomizeWindowHint just the listed decorations are requested; the maximize button is
    // left out, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The controls must exist first, since Event_Open sets texts, the picture, the unit row and a
    // check box through the member pointers.
    build_controls();
    Event_Open();
}

void main_menu::build_controls() {
    // 900 x 600 below the menu bar, and the window cannot be resized.
    auto* content = new QWidget(this);
    content->setFixedSize(900, 600);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    menu_panel_ = place<QTabWidget>(content, QStringLiteral("menu_panel"), {20, 45, 860, 505});
    auto* tab = new QWidget;
    // The caption is empty for now; Event_Open sets it to the window title once that is composed.
    menu_panel_->addTab(tab, QString());

    build_module_buttons(tab);
    Canvas1_ = place<QLabel>(tab, QStringLiteral("Canvas1"), {403, 15, 50, 50});
    Canvas1_->setScaledContents(true);
    unit_menu_ = place<QComboBox>(tab, QStringLiteral("unit_menu"), {70, 15, 80, 26});
    unit_menu_->addItems(unit_rows);
    // Connected after the rows are added: filling an empty combo box selects row 0 and emits this
    // signal, which would run unit_menu_Change before the preferences are read.
    connect(unit_menu_, &QComboBox::currentIndexChanged, this, &main_menu::unit_menu_Change);
    place<QLabel>(tab, QStringLiteral("Label1"), {10, 17, 55, 22}, QStringLiteral("Units"))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    view_imposed_pdf_ = new_hidden_check_box(QStringLiteral("view_imposed_pdf"), QStringLiteral("View Imposed PDF"),
                                             {160, 10, 150, 20}, tab);
    connect(view_imposed_pdf_, &QCheckBox::toggled, this, &main_menu::view_imposed_pdf_Action);
    ignore_bookmarks_ = new_hidden_check_box(QStringLiteral("ignore_bookmarks"), QStringLiteral("Ignore Bookmarks"),
                                             {160, 32, 150, 20}, tab);

    place<QLabel>(content, QStringLiteral("build_date"), {680, 556, 200, 18});  // nothing ever fills it
    PushButton1_ = place<QPushButton>(content, QStringLiteral("PushButton1"), {800, 8, 80, 32}, QStringLiteral("QUIT"));
    PushButton1_->setAutoDefault(false);
    QFont bold = PushButton1_->font();
    bold.setBold(true);
    PushButton1_->setFont(bold);
    connect(PushButton1_, &QPushButton::clicked, this, &main_menu::PushButton1_Action);
    copyright_label_ = place<QLabel>(content, QStringLiteral("copyright_label"), {20, 576, 860, 18});
    copyright_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Positions are relative to the tab, which owns the buttons as their parent. The lambda passes the
// button itself, so one handler serves the whole table.
void main_menu::build_module_buttons(QWidget* tab) {
    for (const auto& button : module_buttons) {
        auto* member = new menu(button.index, QLatin1String(button.caption), tab);
        member->setGeometry(button.place);
        connect(member, &QPushButton::clicked, this, [this, member] { menu_Action(member); });
    }
}

// The search goes down through the tab to the buttons; an index without a button gives nullptr.
menu* main_menu::menu_member(int index) const {
    return findChild<menu*>(QStringLiteral("menu_%1").arg(index));
}

// The order matters: the product name is needed for the title and the settings folder, the folder
// for the file paths, and the preferences must be read before the unit row is selected.
void main_menu::Event_Open() {
    take_file_size_limit_as_write_failure();
    Module1::copyright = maker_notice();
    Module1::actual_product_name = QStringLiteral("Vintrel ZADUV");
    Module1::build_type = QStringLiteral(" - 64 Bit");
    Module1::actual_product_version = version_text(this_build());
    setWindowTitle(launcher_title(Module1::actual_product_name, this_build(), Module1::build_type));
    menu_panel_->setTabText(0, windowTitle());
    copyright_label_->setText(Module1::copyright);
    // Without the folders the rest of the opening is skipped. The flag tells main to return 1
    // instead of showing the launcher.
    if (!make_settings_folders()) {
        Module1::message(QStringLiteral("Unable to install application."));
        start_failed_ = true;
        close();
        return;
    }
    // An empty result means the start document is usable. Otherwise the text is the reason: it is
    // reported and the start goes on, with warm_up_engine told not to open the document.
    const QString start_document = write_start_document_when_missing(Module1::start_pdf_folder.filePath(), Module1::startpdf);
    if (!start_document.isEmpty())
        Module1::message(QStringLiteral("Unable to use the start document %1: %2")
                             .arg(QDir::toNativeSeparators(Module1::start_pdf_folder.filePath()), start_document));
    Module1::openwindows.clear();
    Module1::scan_defaults();
    warm_up_engine(start_document.isEmpty());
    read_preferences_file();
    select_unit_row();
    do_variant();
    read_fonts();
    read_mark_preferences();
}

// Stops at the first folder that cannot be made. The settings folder comes first because
// default_jpegs lies inside it, and the file paths are set only when both succeed.
bool main_menu::make_settings_folders() {
    const QString settings_folder = settings_folder_path(Module1::actual_product_name);
    if (!make_folder(settings_folder)) return false;
    Module1::default_jpegs_folder = QFileInfo(QDir(settings_folder).filePath(QStringLiteral("default_jpegs")));
    if (!make_folder(Module1::default_jpegs_folder.filePath())) return false;
    locate_settings_files(settings_folder);
    return true;
}

// Only composes paths; no file is opened or created here.
void main_menu::locate_settings_files(const QString& settings_folder) {
    const QDir folder(settings_folder);
    Module1::defaults_folder = QFileInfo(folder.filePath(QStringLiteral("defaults.txt")));
    Module1::pref_folder = QFileInfo(folder.filePath(QStringLiteral("pref.txt")));
    Module1::zaduv_formats_folder = QFileInfo(folder.filePath(QStringLiteral("zaduv_format.txt")));
    Module1::opa_pref_folder = QFileInfo(folder.filePath(QStringLiteral("opa_pref.txt")));
    Module1::start_pdf_folder = QFileInfo(folder.filePath(QStringLiteral("start_pdfo.pdf")));
    Module1::plate_desc_folder = QFileInfo(folder.filePath(QStringLiteral("plate_desc.txt")));
}

// The engine is made here, before the launcher is shown, so that no module can reach it before
// it exists, whatever became of the start document; a usable one stays open for import on it, as
// the warm-up left it.
void main_menu::warm_up_engine(bool start_document_usable) {
    pdf_engine& engine = Module1::engine();
    if (start_document_usable) engine.open_import_file(Module1::start_pdf_folder.filesystemFilePath(), 0, std::string());
}

void main_menu::read_preferences_file() {
    const QString path = Module1::pref_folder.filePath();
    const preferences_read read = read_preferences(path);
    if (!read.found) {
        Module1::view_imposed = false;
        Module1::pref_unit = QStringLiteral("mm");
        // The empty start unit differs from "mm", so Event_Close will offer to save even if the
        // user changes nothing, which gives a first run its preferences file.
        Module1::start_units.clear();
        return;
    }
    // A read error is reported but does not end the method: the values that came back with it are
    // still applied.
    if (!read.error.isEmpty())
        Module1::message(QStringLiteral("Unable to read the preferences %1: %2").arg(QDir::toNativeSeparators(path), read.error));
    if (!read.refused_unit.isEmpty())
        Module1::message(QStringLiteral("The unit \"%1\" in %2 is not known; \"mm\" is used.")
                             .arg(value_for_message(read.refused_unit), QDir::toNativeSeparators(path)));
    const preferences& prefs = read.prefs;
    ignore_bookmarks_->setChecked(prefs.ignore_bookmarks);
    Module1::view_imposed = prefs.view_imposed;
    Module1::pref_unit = prefs.pref_unit;
    // The baseline for Event_Close: a unit changed and then changed back compares equal and raises
    // no question.
    Module1::start_units = Module1::pref_unit;
}

// Selecting a different row runs unit_menu_Change, which finds the same unit and takes over the
// menu's spelling: "IN" selects row 1 and becomes "in". An unknown unit leaves the selection as it
// is.
void main_menu::select_unit_row() {
    const int row = unit_row(Module1::pref_unit);
    if (row >= 0) unit_menu_->setCurrentIndex(row);
}

void main_menu::do_variant() {
    Canvas1_->setPixmap(VintrelZADUVSmall());
}

void main_menu::read_fonts() {
    Module1::fonts.clear();
    for (const std::string& family : Module1::engine().list_font_families())
        Module1::fonts << QString::fromStdString(family);
    // Chosen from the finished list, so this must follow the loop.
    Module1::default_font = default_font(Module1::fonts);
    Module1::font_types = {QStringLiteral("Normal"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                           QStringLiteral("BoldItalic")};
}

// A missing file or a failed read returns early and leaves the four stored styles untouched.
void main_menu::read_mark_preferences() {
    const QString path = Module1::opa_pref_folder.filePath();
    const settings_file_read file = read_settings_file(path);
    if (!file.found) return;
    if (!file.error.isEmpty()) {
        Module1::message(QStringLiteral("Unable to read the REGISTRATION MARKS preferences %1: %2")
                             .arg(QDir::toNativeSeparators(path), file.error));
        return;
    }
    if (!file.damaged_lines.isEmpty()) Module1::message(damaged_lines_message(path, file.damaged_lines));
    QStringList lines = Module1::split_line(file.text);
    // Makes indexes 0 to 3 valid whatever the file holds: two lines are padded with two empty
    // ones, and lines past the fourth are dropped.
    lines.resize(4);
    // A damaged line leaves its style without stored sizes, so that neither its fields nor a save
    // of another style carry the damage on.
    QList<int> skipped;
    bool line_read = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!holds_unreadable_text(lines[i])) {
            line_read = line_read || !lines[i].isEmpty();
            continue;
        }
        lines[i].clear();
        // Counted from 1, as the message shows line numbers to the user.
        skipped << static_cast<int>(i + 1);
    }
    // Not one style's line could be read: a save would leave only the saved style of them all.
    if (!skipped.isEmpty() && !line_read) count_as_unread(path);
    Module1::opa_pref = lines[0];
    Module1::cnc_pref = lines[1];
    Module1::plus_pref = lines[2];
    Module1::square_pref = lines[3];
    if (!skipped.isEmpty()) Module1::message(skipped_lines_message(path, skipped));
}

void main_menu::menu_Action(menu* member) {
    const QString name = registry_name_of(member->index());
    if (name.isEmpty() || is_open(name)) return;
    // Entered before the window is made, so that the unit and close checks see the module as open
    // throughout its life. If no window results, the entry is taken out again below; otherwise the
    // closing window removes it.
    Module1::openwindows.append(name);
    QWidget* window = module_window(name);
    if (!window) {
        remove_open_window(name);
        return;
    }
    show_until_closed(window);
    select_unit_row();  // the imposition window may have changed the unit
}

// Accepts a new unit only while no module window is open; otherwise the menu is put back to the
// unit in force.
void main_menu::unit_menu_Change() {
    const QString selected = unit_menu_->currentText();
    if (selected.compare(Module1::pref_unit, Qt::CaseInsensitive) == 0) {
        Module1::pref_unit = selected;
        return;
    }
    if (Module1::openwindows.isEmpty()) {
        Module1::pref_unit = selected;
        return;
    }
    Module1::message(QStringLiteral("Please close all open windows before changing units."));
    const int row_in_force = unit_row(Module1::pref_unit);
    // This calls unit_menu_Change again, but the text now matches pref_unit and the first branch
    // ends it. With "mm" in force and "in" picked, the message appears once and "mm" stays.
    if (row_in_force >= 0) unit_menu_->setCurrentIndex(row_in_force);
}

void main_menu::view_imposed_pdf_Action() {
    Module1::view_imposed = view_imposed_pdf_->isChecked();
}

// close() leads to closeEvent, which calls close_app again; with the list emptied by the first
// call, the question is not repeated.
void main_menu::PushButton1_Action() {
    if (!close_app()) close();
}

// False covers two cases: nothing was open, or the user agreed and the windows have been told to
// close.
bool main_menu::close_app() {
    if (Module1::openwindows.isEmpty()) return false;
    if (!Module1::clarification(QStringLiteral("There are Open Windows. Do you wish to close them and logout?")))
        return true;
    // From the last opened to the first: a closing window removes only its own entry, so the
    // entries still to visit keep their indexes.
    for (qsizetype i = Module1::openwindows.size() - 1; i >= 0; --i) close_module_window(Module1::openwindows.value(i));
    return false;
}

// Every close request ends up here, from the QUIT button or the title bar. Ignoring the event
// keeps the launcher open; Event_Close runs only once the close is certain.
void main_menu::closeEvent(QCloseEvent* event) {
    if (close_app()) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

// The unit alone, compared without regard to case, decides whether to ask; the bookmark and view
// choices are written along with it. Starting with "mm" and ending with "in" asks, and a "No"
// leaves the file as it was.
void main_menu::Event_Close() {
    Module1::pref_change = false;
    if (Module1::pref_unit.compare(Module1::start_units, Qt::CaseInsensitive) != 0)
        Module1::pref_change = Module1::confirm(QStringLiteral("Save Preferences ?"));
    if (!Module1::pref_change) return;
    const QString path = Module1::pref_folder.filePath();
    const QString error = write_preferences(path, {ignore_bookmarks_->isChecked(), Module1::pref_unit, Module1::view_imposed});
    // A failed save is only reported; closeEvent still accepts the close.
    if (!error.isEmpty())
        Module1::message(QStringLiteral("Unable to save the preferences %1: %2").arg(QDir::toNativeSeparators(path), error));
}

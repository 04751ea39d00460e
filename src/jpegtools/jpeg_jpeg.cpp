/*
 * Runs the window that gathers JPEG files in a table, lets parts and rotation be edited per row,
 * and starts the re-encoding job. Files from a dialog, a folder or a drop are measured into rows,
 * and close_intake then rebuilds Module1::files so that its indexes match the rows. do_action
 * disables the inputs, gathers the table and fields into snapshot and starts one of two runners,
 * chosen by hor_ver. The worker reports through the atomic pv, which a timer copies to the
 * progress bar, and end_job restores the window. Closing by either route must first pass
 * Event_Close.
 */
#include "jpegtools/jpeg_jpeg.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QStyledItemDelegate>

#include "jpegtools/jpeg_geometry.h"
#include "jpegtools/jpeg_intake.h"
#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "shared/whole_value.h"
#include "widgets/cell_grid.h"
#include "widgets/dropped_files.h"
#include "widgets/measure.h"
#include "widgets/place_control.h"

namespace {

// The values are positions in the list that jpeg_row_texts returns, so both must change together.
// Columns from 7 on are hidden; of these only the path is read back.
enum column { name_col = 0, width_col = 1, height_col = 2, res_col = 3, split_col = 4, pages_col = 5,
              rot_col = 6, path_col = 10, column_count = 12 };

// isFile turns away folders and paths that do not exist, even when their name ends like a JPEG's.
bool is_jpeg(const QFileInfo& file) {
    return file.isFile() && FileTypes1::is_member(file, FileTypes1::Jpeg().Name);
}

// Keeps the order of the paths and drops the others without a message.
QList<QFileInfo> jpeg_files_in(const QStringList& paths) {
    QList<QFileInfo> files;
    for (const QString& path : paths)
        if (is_jpeg(QFileInfo(path))) files << QFileInfo(path);
    return files;
}

// Labels draw with WindowText and line edits with Text; setting both roles lets one function serve
// both kinds of control.
void set_text_colour(QWidget* w, QColor colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    w->setPalette(palette);
}

// Draws the grid and edits cells in a line editor that reports every change of its text.
class cell_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by build_file_list. The delegate only reports the text; storing it in the cell is left
    // to this callback.
    std::function<void(int row, int column, const QString& text)> on_text_change;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The grid goes on last, since the cell's own background would cover it.
        QStyledItemDelegate::paint(painter, option, index);
        paint_cell_grid(painter, option.rect);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        // A persistent index follows its cell when rows above are removed and turns invalid when
        // its own row goes, so a late keystroke cannot reach a wrong row. textEdited fires for
        // typing only, so the setText in setEditorData does not report back here.
        const QPersistentModelIndex cell(index);
        QObject::connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString& text) {
            if (cell.isValid() && on_text_change) on_text_change(cell.row(), cell.column(), text);
        });
        return editor;
    }

    // The cell takes each keystroke while the editor is open; leave the editor's cursor alone.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text) line->setText(text);
    }
};

}  // namespace

// ---- file list drops --------------------------------------------------------------------

void jpeg_file_list::dragEnterEvent(QDragEnterEvent* event) {
    // One JPEG among the dragged files is enough; file_list_DropObject names the unsuitable ones
    // after the drop.
    if (!drops_refused && !jpeg_files_in(dropped_local_files(event->mimeData())).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Replaces the table's own test of the position under the cursor, so that the whole list takes the
// drop, empty space included. The files were already checked on entry.
void jpeg_file_list::dragMoveEvent(QDragMoveEvent* event) {
    if (drops_refused) event->ignore();
    else event->acceptProposedAction();
}

// The base class is not called: it would try to decode the data into cells, while here the paths
// alone matter.
void jpeg_file_list::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    if (on_drop) on_drop(dropped_local_files(event->mimeData()));
}

// ---- window ---------------------------------------------------------------------------------

jpeg_jpeg* jpeg_jpeg::instance() {
    // The pointer turns null when the window is deleted, so the next call builds a new one instead
    // of returning a dangling address.
    static QPointer<jpeg_jpeg> window;
    if (!window) window = new jpeg_jpeg;
    return window;
}

jpeg_jpeg::jpeg_jpeg(QWidget* parent) : QDialog(parent) {
    setObjectName("jpeg_jpeg");
    setWindowTitle("JPEG to JPEG");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(900, 600);
    // Must come before Event_Open, which fills and hides controls that are null until then.
    build_controls();
    Event_Open();
}

// The worker writes to pv, a member of this window, so the job has to be stopped before the
// members are destroyed.
jpeg_jpeg::~jpeg_jpeg() {
    stop_job();
}

void jpeg_jpeg::build_controls() {
    // The notice is longer than the label's own 141 points: it grows to the left, under the
    // tab panel, so that its right edge stays put and no word is cut off.
    copyright_label_ = place<QLabel>(this, "copyright_label", {705, 560, 141, 20}, "");
    copyright_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    help_button_ = place<QPushButton>(this, "help_button", {785, 19, 50, 20}, "HELP");
    TabPanel1_ = place<QTabWidget>(this, "TabPanel1", {46, 23, 800, 525});
    auto* tab = new QWidget;
    TabPanel1_->addTab(tab, "GENERATE JPEG");
    // The button was created before the tab panel and overlaps its upper edge, so without this it
    // would lie underneath.
    help_button_->raise();

    // Positions are the window's; the tab's own origin lies below the tab bar.
    const QPoint tab_origin(46 + 1, 23 + TabPanel1_->tabBar()->sizeHint().height() + 1);
    // Converts window positions to tab positions: x 249 becomes 202, since the tab's content
    // starts at x 47.
    auto on_tab = [&](QRect r) { return r.translated(-tab_origin); };

    action_button_ = place<QPushButton>(tab, "action_button", on_tab({249, 427, 396, 78}), "Convert JPEG to JPEG");
    // Over the button rather than its child: the button is disabled during a job, and a child
    // would grey out the very bar that follows it.
    progress_ = place<QProgressBar>(tab, "progress", on_tab({260, 477, 374, 20}));
    progress_->setRange(0, 100);
    PushButton19_ = place<QPushButton>(tab, "PushButton19", on_tab({221, 108, 134, 20}), "Select JPEG folder");
    PushButton4_ = place<QPushButton>(tab, "PushButton4", on_tab({367, 108, 134, 20}), "Select JPEG files");
    PushButton5_ = place<QPushButton>(tab, "PushButton5", on_tab({513, 108, 167, 20}), "NEW");
    build_file_list(tab);
    file_list_->setGeometry(on_tab({198, 140, 497, 139}));
    PushButton1_ = place<QPushButton>(tab, "PushButton1", on_tab({707, 168, 24, 20}), "x");
    split_jpeg_ = place<QCheckBox>(tab, "split_jpeg", on_tab({223, 291, 100, 20}), "Split JPEGS");
    hor_ver_ = place<QComboBox>(tab, "hor_ver", on_tab({324, 291, 59, 20}));
    hor_ver_->addItems({"Hor", "Ver"});
    margin_label3_ = place<QLabel>(tab, "margin_label3", on_tab({487, 291, 98, 20}), "Extend Image");
    extend_image_ = place<QLineEdit>(tab, "extend_image", on_tab({584, 291, 50, 22}), "0");
    extend_image_->setAlignment(Qt::AlignRight);
    unit_label_ = place<QLabel>(tab, "unit_label", on_tab({638, 291, 27, 20}), "mm");

    GroupBox3_ = place<QGroupBox>(tab, "GroupBox3", on_tab({317, 323, 246, 79}), "QUALITY");
    // The same for the group box, whose corner is at 317, 323: the label at 331, 343 lands at 14,
    // 20.
    auto in_group = [](QRect r) { return r.translated(-317, -323); };
    Label43_ = place<QLabel>(GroupBox3_, "Label43", in_group({331, 343, 107, 20}), "Max. Resolution");
    Label43_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    set_text_colour(Label43_, Qt::red);
    max_res_ = place<QLineEdit>(GroupBox3_, "max_res", in_group({440, 343, 34, 22}), "200");
    max_res_->setAlignment(Qt::AlignRight);
    set_text_colour(max_res_, Qt::red);
    Label45_ = place<QLabel>(GroupBox3_, "Label45", in_group({330, 372, 107, 20}), "JPEG Quality");
    Label45_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    set_text_colour(Label45_, QColor(0, 107, 49));
    max_quality_ = place<QLineEdit>(GroupBox3_, "max_quality", in_group({440, 372, 34, 22}), "90");
    max_quality_->setAlignment(Qt::AlignRight);
    set_text_colour(max_quality_, QColor(0, 106, 48));

    Canvas1_ = place<QLabel>(tab, "Canvas1", on_tab({780, 54, 50, 50}), "");
    Canvas1_->setScaledContents(true);
    Label46_ = place<QLabel>(tab, "Label46", on_tab({249, 517, 124, 20}), "Update Frequency");
    Label46_->setAlignment(Qt::AlignCenter);
    update_frequency_ = place<QComboBox>(tab, "update_frequency", on_tab({377, 517, 80, 20}));
    update_frequency_->addItems({"HIGH", "LOW"});

    thread_timer_ = new QTimer(this);
    thread_timer_->setObjectName("thread_timer");
    // The bar is refreshed once a second, however fast the files go by.
    thread_timer_->setInterval(1000);
    write_zaduv_ = new job_runner(this);
    write_zaduv_->setObjectName("write_zaduv");
    write_zaduv_ver_ = new job_runner(this);
    write_zaduv_ver_->setObjectName("write_zaduv_ver");

    connect(action_button_, &QPushButton::clicked, this, [this] { action_button_Action(); });
    connect(PushButton4_, &QPushButton::clicked, this, [this] { PushButton4_Action(); });
    connect(PushButton19_, &QPushButton::clicked, this, [this] { PushButton19_Action(); });
    connect(PushButton5_, &QPushButton::clicked, this, [this] { PushButton5_Action(); });
    connect(PushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // toggled and textChanged also fire when code changes the control, not just the user, so these
    // two handlers must cope with being run from within the window's own methods.
    connect(split_jpeg_, &QCheckBox::toggled, this, [this] { split_jpeg_Action(); });
    connect(extend_image_, &QLineEdit::textChanged, this, [this] { extend_image_TextChange(); });
    connect(thread_timer_, &QTimer::timeout, this, [this] { thread_timer_Action(); });
}

void jpeg_jpeg::build_file_list(QWidget* tab) {
    file_list_ = new jpeg_file_list(0, column_count, tab);
    file_list_->setObjectName("file_list");
    file_list_->setHorizontalHeaderLabels(
        {"Drop JPEG Files", "Width", "Height", "Res", "Split", "Pages", "Rot"});
    // The seven visible widths add up to 480 of the list's 497, which leaves 17 for the scroll bar
    // that is always shown.
    const int widths[] = {150, 70, 70, 50, 50, 50, 40};
    for (int c = 0; c < 7; ++c) file_list_->setColumnWidth(c, widths[c]);
    for (int c = 7; c < column_count; ++c) file_list_->setColumnHidden(c, true);
    file_list_->verticalHeader()->hide();
    file_list_->setShowGrid(false);
    file_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    file_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    file_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    file_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing opens an editor by itself; file_list_CellClick does so with editItem, which limits
    // editing to the Split and Rot columns.
    file_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of a delegate, so the list is made its parent.
    auto* delegate = new cell_delegate(file_list_);
    delegate->on_text_change = [this](int row, int column, const QString& text) {
        // The cell must hold the new text first, because the renumbering that follows reads the
        // Split values back from the cells.
        file_list_->item(row, column)->setText(text);
        file_list_CellTextChange(row, column);
    };
    file_list_->setItemDelegate(delegate);
    file_list_->on_drop = [this](const QStringList& paths) { file_list_DropObject(paths); };
    connect(file_list_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { file_list_CellClick(row, column); });
}

// Puts the window in its starting state. It relies on the controls and connections made by
// build_controls.
void jpeg_jpeg::Event_Open() {
    thread_timer_->stop();
    progress_->hide();
    copyright_label_->setText(Module1::copyright);
    do_variant();
    file_list_->setAcceptDrops(true);
    // In a scrolling view drag events arrive at the viewport, so it has to accept drops as well as
    // the list itself.
    file_list_->viewport()->setAcceptDrops(true);
    split_jpeg_->setChecked(false);
    unit_label_->setText(Module1::pref_unit);
    default_quality = 90;
    max_quality_->setText(QString::number(default_quality));
    last_folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void jpeg_jpeg::do_variant() {
    Canvas1_->setPixmap(VintrelZADUVSmall());
}

// ---- numbering ------------------------------------------------------------------------------

QStringList jpeg_jpeg::split_texts() const {
    // One text per row, in row order; show_pages relies on this to match the numbering to the
    // rows.
    QStringList texts;
    for (int row = 0; row < file_list_->rowCount(); ++row) texts << file_list_->item(row, split_col)->text();
    return texts;
}

void jpeg_jpeg::show_pages() {
    const page_numbering numbering = number_pages(split_texts());
    // A row without a number keeps its old Pages text, so a Split cell that is empty for a moment
    // while being retyped does not blank it.
    for (int row = 0; row < file_list_->rowCount(); ++row)
        if (numbering.pages[row]) file_list_->item(row, pages_col)->setText(*numbering.pages[row]);
    total_pages = numbering.total_pages;
}

// The order matters: show_pages also sets total_pages, from a numbering that stops at
// max_numbered_images, and split_total then replaces it with the sum of the Split values.
void jpeg_jpeg::renumber() {
    show_pages();
    total_pages = split_total(split_texts());
}

// ---- intake ---------------------------------------------------------------------------------

QString jpeg_jpeg::split_text_for_intake() const {
    return split_jpeg_->isChecked() ? "2" : "1";
}

void jpeg_jpeg::add_file_row(const QFileInfo& file, const QString& split) {
    // A file that cannot be measured is named to the user and gets no row; the remaining files are
    // still taken.
    const std::optional<jpeg_picture> picture = measure_jpeg(file);
    if (!picture) {
        Module1::message("Ignoring file " + file.fileName());
        return;
    }
    const int row = file_list_->rowCount();
    file_list_->insertRow(row);
    const QStringList texts = jpeg_row_texts(file, *picture, Module1::pref_unit, split);
    // Every one of the twelve cells gets an item, empty ones too. The rest of the class calls
    // item() without a null check and depends on this.
    for (int c = 0; c < column_count; ++c) file_list_->setItem(row, c, new QTableWidgetItem(texts[c]));
    // The exact pixel size stays with the name cell, because the visible sizes are rounded
    // lengths; row_pixels fetches it for the check at the job's start.
    file_list_->item(row, name_col)->setData(Qt::UserRole, picture->pixels);
    // The first file accepted decides where the output folder goes; later files from other folders
    // do not move it. The callers clear parent_folder before each intake.
    if (parent_folder.isEmpty()) parent_folder = file.absolutePath();
}

// The file list is rebuilt from the whole table rather than appended to, since a drop adds to rows
// already present. Afterwards entry i of Module1::files is the file of row i.
void jpeg_jpeg::close_intake() {
    show_pages();
    Module1::files.clear();
    for (int row = 0; row < file_list_->rowCount(); ++row)
        Module1::files << QFileInfo(QDir::fromNativeSeparators(file_list_->item(row, path_col)->text()));
}

void jpeg_jpeg::take_files(const QList<QFileInfo>& files) {
    // Read once, so that all files of one intake start with the same Split value.
    const QString split = split_text_for_intake();
    parent_folder.clear();
    for (const QFileInfo& file : files) add_file_row(file, split);
    close_intake();
}

void jpeg_jpeg::PushButton4_Action() {
    if (job_running()) return;
    // The rows go before the dialog opens, so cancelling it leaves an empty list.
    file_list_->setRowCount(0);
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, "Select JPEG files to convert to PDF", last_folder,
        FileTypes1::name_filters(FileTypes1::Jpeg().Name).join(";;"));
    if (!paths.isEmpty()) take_chosen_files(paths);
}

void jpeg_jpeg::take_chosen_files(const QStringList& paths) {
    // paths must not be empty; the caller checks this. The next dialog opens in the folder of the
    // first file.
    last_folder = QFileInfo(paths.first()).absolutePath();
    QList<QFileInfo> files;
    for (const QString& path : paths) files << QFileInfo(path);
    take_files(files);
}

void jpeg_jpeg::PushButton19_Action() {
    if (job_running()) return;
    file_list_->setRowCount(0);
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Select folder containging JPEG files to convert to PDF", last_folder);
    if (!folder.isEmpty()) take_folder(folder);
}

void jpeg_jpeg::take_folder(const QString& folder) {
    last_folder = folder;
    QStringList paths;
    // Subfolders are not searched. Hidden files are included, and the sort by name sets the row
    // order and with it the numbering of the output images.
    for (const QFileInfo& item : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        paths << item.absoluteFilePath();
    take_files(jpeg_files_in(paths));
}

void jpeg_jpeg::file_list_DropObject(const QStringList& paths) {
    if (job_running()) return;
    const QString split = split_text_for_intake();
    // Earlier rows stay, yet the output folder then follows the first file accepted from this
    // drop.
    parent_folder.clear();
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // Each unsuitable file is reported here, whereas take_folder passes over them silently.
        if (is_jpeg(file)) add_file_row(file, split);
        else Module1::message("Ignoring file " + file.fileName());
    }
    close_intake();
}

// ---- list editing ---------------------------------------------------------------------------

void jpeg_jpeg::PushButton5_Action() {
    if (job_running()) return;
    file_list_->setRowCount(0);
    Module1::files.clear();
}

void jpeg_jpeg::PushButton1_Action() {
    // crow is the row last clicked, or 0 before any click. It is not moved after a removal: with
    // three rows and crow 1, a second press removes the former third row, and a further one does
    // nothing because crow is then past the end.
    if (job_running() || crow < 0 || crow >= file_list_->rowCount()) return;
    file_list_->removeRow(crow);
    // The same entry must leave the file list, or later rows would be paired with the wrong files.
    if (crow < Module1::files.size()) Module1::files.removeAt(crow);
    renumber();
}

void jpeg_jpeg::split_jpeg_Action() {
    if (job_running() || file_list_->rowCount() == 0) return;
    const bool ticked = split_jpeg_->isChecked();
    // Overwrites Split values typed by hand as well. Text set here does not pass through the cell
    // editor, so the numbering has to be refreshed explicitly below.
    for (int row = 0; row < file_list_->rowCount(); ++row)
        file_list_->item(row, split_col)->setText(ticked ? "2" : "1");
    show_pages();
    if (ticked && file_list_->rowCount() >= 2) {
        auto number = [this](int row, int column) { return Module1::val(file_list_->item(row, column)->text()); };
        // Guesses the direction of the cut from the first two rows: widths of 210.00 and 420.00
        // select "Hor", and a doubled height selects "Ver". When neither fits, the user's choice
        // stays.
        if (number(1, width_col) == 2 * number(0, width_col)) hor_ver_->setCurrentIndex(0);
        else if (number(1, height_col) == 2 * number(0, height_col)) hor_ver_->setCurrentIndex(1);
    }
    total_pages = split_total(split_texts());
}

bool jpeg_jpeg::file_list_CellClick(int row, int column) {
    // Remembered even while a job runs, so that the remove button later acts on the row that was
    // clicked.
    crow = row;
    ccol = column;
    if (job_running()) return false;
    // Split can be edited only while the box is ticked; Rot can be edited at any time outside a
    // job.
    if (column == split_col && split_jpeg_->isChecked()) {
        file_list_->editItem(file_list_->item(row, column));
        renumber();
    }
    if (column == rot_col) file_list_->editItem(file_list_->item(row, column));
    return false;
}

void jpeg_jpeg::file_list_CellTextChange(int, int column) {
    // Rotation does not affect how many images a row yields, so only a Split change renumbers.
    if (column == split_col) renumber();
}

void jpeg_jpeg::extend_image_TextChange() {
    const QString typed = Module1::with_decimal_point(extend_image_->text());
    // Conversion waits until the text ends in a full unit: "10m" is left alone, while "10mm" goes
    // to convert_units.
    const QString suffix = typed.right(2).toLower();
    const bool unit = suffix == "in" || suffix == "mm" || suffix == "cm";
    const QString converted = unit ? Module1::convert_units(typed) : typed;
    // Writing only a text that differs keeps this handler, itself run by textChanged, from
    // rewriting its own result.
    if (converted != extend_image_->text()) set_length_text(extend_image_, converted);
}

// ---- job control ----------------------------------------------------------------------------

void jpeg_jpeg::action_button_Action() {
    if (job_running()) return;
    if (file_list_->rowCount() == 0) {
        Module1::message("Please select JPEGS to convert");
        return;
    }
    do_action();
}

QList<QSize> jpeg_jpeg::row_pixels() const {
    QList<QSize> pixels;
    for (int row = 0; row < file_list_->rowCount(); ++row)
        pixels << file_list_->item(row, name_col)->data(Qt::UserRole).toSize();
    return pixels;
}

// Every input is disabled and the file list copied before anything is asked or deleted; the
// output folder is prepared on the worker, so that a close during its question answers "No".
void jpeg_jpeg::do_action() {
    // The direction chosen here also sets side_by_side below, so runner and settings cannot
    // disagree.
    job_runner* runner = hor_ver_->currentText() == "Hor" ? write_zaduv_ : write_zaduv_ver_;
    // From here on the runner is claimed, and each way out must either start it or release it.
    if (!runner->claim()) return;
    set_job_controls_enabled(false);
    const QList<QFileInfo> files = Module1::files;
    // The lists are filled by appending, so values of an earlier start have to be cleared first.
    snapshot = jpeg_jpeg_settings{};
    snapshot.m_max_quality = whole_value(max_quality_->text());
    snapshot.m_max_res = whole_value(max_res_->text());
    snapshot.m_extend_image = Module1::val(extend_image_->text());
    for (int row = 0; row < file_list_->rowCount(); ++row) {
        // Entry i of these lists belongs to row i, and so to files[i] and to entry i of
        // row_pixels.
        snapshot.m_res << whole_value(file_list_->item(row, res_col)->text());
        snapshot.m_parts << whole_value(file_list_->item(row, split_col)->text());
        snapshot.m_rot << whole_value(file_list_->item(row, rot_col)->text());
    }
    // Without a parent folder nf stays empty.
    if (!parent_folder.isEmpty()) snapshot.nf = QDir(parent_folder).filePath("New_Jpegs");
    snapshot.pref_unit = Module1::pref_unit;
    snapshot.side_by_side = runner == write_zaduv_;

    // The settings are checked before any worker starts. A refusal undoes the two steps taken so
    // far, the disabled inputs and the claim.
    if (const auto refusal = job_refusal(snapshot, files, row_pixels())) {
        Module1::message(*refusal);
        set_job_controls_enabled(true);
        runner->release();
        return;
    }
    // Cleared before the timer starts, or the first tick would show the last file number of the
    // previous job. The bar counts files: the third of four stands at 75 percent.
    pv = 0;
    progress_->setMaximum(file_list_->rowCount());
    progress_->setValue(0);
    progress_->show();
    thread_timer_->start();
    start_worker(runner, files);
}

void jpeg_jpeg::start_worker(job_runner* runner, const QList<QFileInfo>& files) {
    // The job and its result are shared by the callbacks below, so they outlive this function for
    // as long as the runner keeps those callbacks.
    auto job = std::make_shared<jpeg_jpeg_job>(snapshot, files);
    auto result = std::make_shared<new_jpegs_result>();
    // The worker receives the address of the atomic pv rather than the window itself; it must not
    // touch controls, which belong to the user-interface thread.
    auto work = [job, result, pv = &pv] {
        *result = job->run_into_new_jpegs([pv](int file_number) {
            *pv = file_number;
            if (on_file_begun) on_file_begun(file_number);
        });
    };
    // "HIGH" updates the window more often by giving the worker the lower priority.
    runner->start({work, [job] { job->cancel(); }, [this, result] { end_job(*result); }},
                  update_frequency_->currentText() == "HIGH" ? QThread::LowPriority : QThread::NormalPriority);
}

// Both runners are asked, since a job in either direction blocks intake, editing and a new start.
bool jpeg_jpeg::job_running() const {
    return write_zaduv_->busy() || write_zaduv_ver_->busy();
}

void jpeg_jpeg::set_job_controls_enabled(bool enabled) {
    // The table is left out: it stays enabled for scrolling, and its clicks and drops are refused
    // separately. The update frequency is read only at the start, so changing it during a job has
    // no effect on that job.
    const QList<QWidget*> job_inputs{action_button_, PushButton4_, PushButton19_, PushButton5_, PushButton1_,
                                     split_jpeg_, hor_ver_, extend_image_, max_res_, max_quality_};
    for (QWidget* control : job_inputs) control->setEnabled(enabled);
    file_list_->drops_refused = !enabled;
}

void jpeg_jpeg::thread_timer_Action() {
    // pv holds the number of the file just begun, so the bar is full once the last file starts,
    // not when it ends.
    progress_->setValue(pv);
}

// A kept folder ends the job without a word: the user has just answered.
void jpeg_jpeg::end_job(const new_jpegs_result& result) {
    thread_timer_->stop();
    set_job_controls_enabled(true);
    // An empty message means there is nothing to tell. snapshot.nf is the folder settled at the
    // start, whatever has happened to the list since.
    if (const QString message = closing_message(QFileInfo(snapshot.nf), result); !message.isEmpty())
        Module1::message(message);
    progress_->setValue(0);
    progress_->hide();
}

// Closing during a job stops it after the file part in hand; the new files go and an earlier
// "New_Jpegs" stays as it was.
void jpeg_jpeg::stop_job() {
    // Reached from Event_Close and again from the destructor, so each step here has to bear being
    // repeated.
    thread_timer_->stop();
    write_zaduv_->stop();
    write_zaduv_ver_->stop();
}

// False while a handler of the window is on the stack: the runner closes the window after it.
bool jpeg_jpeg::Event_Close() {
    // Closing can pass here twice: QDialog's close event handler rejects a visible dialog, which
    // calls done() and so this method again. The flag lets the second pass through without
    // repeating the work.
    if (closed_) return true;
    // The second runner is asked only when the first agrees. With either refusing, nothing has
    // been changed yet and the window stays open.
    if (!write_zaduv_->close_now() || !write_zaduv_ver_->close_now()) return false;
    closed_ = true;
    stop_job();
    remove_open_window("jpeg_jpeg");
    return true;
}

// A dialog closes through done() when shown and through its close event when not.
void jpeg_jpeg::done(int result) {
    // While closing is refused, the base class is not called and the dialog stays visible.
    if (Event_Close()) QDialog::done(result);
}

void jpeg_jpeg::closeEvent(QCloseEvent* event) {
    if (!Event_Close()) {
        // An accepted close event would hide the window although its job is still being wound up.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// A document window, not a dialog: Escape typed in a field neither closes it nor ends its job.
void jpeg_jpeg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

#include "combine/combine.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

#include "shared/file_types1.h"
#include "shared/module1.h"
#include "shared/module_windows.h"
#include "shared/questions.h"
#include "shared/whole_value.h"
#include "texts/help_windows.h"
#include "widgets/cell_grid.h"
#include "widgets/default_application.h"
#include "widgets/dropped_files.h"
#include "widgets/measure_n.h"
#include "widgets/page_list.h"
#include "widgets/place_control.h"

namespace {

const QString idle_caption = QStringLiteral("Combine PDF");

// Positions are given on the window; the tab page starts below the tab bar of the panel.
QRect on_tab(int left, int top, int width, int height) { return {left - 52, top - 68, width, height}; }

// Who may be ticked with how many listed files.
enum class count_rule { at_least_two, two, exactly_two, at_least_one, two_to_place };

struct option_spec {
    const char* name;
    const char* caption;
    QRect at;
    count_rule rule;
};

const option_spec option_specs[] = {
    {"add_blank", "Add blanks to PDFs to make page count in multiples of", on_tab(210, 270, 370, 20),
     count_rule::at_least_one},
    {"odd_even", "Interleave Files", on_tab(210, 300, 223, 20), count_rule::at_least_two},
    {"left_side", "Left side", on_tab(566, 300, 78, 20), count_rule::at_least_two},
    {"right_side", "Right side", on_tab(652, 300, 85, 20), count_rule::at_least_two},
    {"last_pdf", "Combine each PDF with last PDF", on_tab(210, 330, 223, 20), count_rule::two},
    {"top_side", "Top side", on_tab(566, 330, 82, 20), count_rule::at_least_two},
    {"bottom_side", "Bottom side", on_tab(652, 330, 123, 20), count_rule::at_least_two},
    {"join_hor", "Join PDFs Hor.", on_tab(210, 360, 117, 20), count_rule::at_least_two},
    {"join_ver", "Join PDFs Ver.", on_tab(333, 360, 117, 20), count_rule::at_least_two},
    {"last_insert", "Insert Second PDF after page", on_tab(457, 360, 206, 20), count_rule::exactly_two},
    {"last_replace", "Replace pages", on_tab(455, 390, 115, 20), count_rule::exactly_two},
    {"place", "Place last PDF at", on_tab(101, 432, 136, 20), count_rule::two_to_place},
};

// The rule's message when it refuses the tick. A ticked "Combine each PDF with last PDF" lets
// every rule that names it pass.
std::optional<QString> refusal(count_rule rule, int count, bool last_pdf_ticked) {
    switch (rule) {
    case count_rule::at_least_two:
        if (count < 2 && !last_pdf_ticked) return "Atleast two files should be selected.";
        break;
    case count_rule::two:
        if (count < 2) return "Atlease two files should be selected.";
        break;
    case count_rule::exactly_two:
        if (count != 2 && !last_pdf_ticked) return "Two files should be selected.";
        break;
    case count_rule::at_least_one:
        if (count == 0) return "Atleast one file should be selected.";
        break;
    case count_rule::two_to_place:
        if (count < 2 && !last_pdf_ticked) return "At least two files should be selected.";
        break;
    }
    return std::nullopt;
}

// The operation codes of the dispatcher, and the rows each needs.
enum choice_code { concatenation = 0, interleaving = 1, last_pdf = 2, inserting = 3, replacing = 4, side_join = 6,
                   attaching = 7, placing = 8 };

int rows_needed(int choice) {
    switch (choice) {
    case concatenation:
    case interleaving:
    case attaching: return 1;
    default: return 2;
    }
}

QString failure_text(int choice) {
    switch (choice) {
    case interleaving: return "Unable to interleave PDFs";
    case last_pdf: return "Unable to combine each PDF with last PDF";
    case inserting: return "Unable to insert pages PDF";
    case replacing: return "Unable to replace pages in PDF";
    case side_join:
    case attaching: return "Unable to join PDFs";
    case placing: return "Unable to place PDFs";
    default: return "Unable to combine PDFs";
    }
}

QString success_text(int choice, int rows, const QString& name) {
    switch (choice) {
    case interleaving: return "Interleaved PDF named " + name + " created.";
    case last_pdf: return QString::number(rows - 1) + " combined PDFs created.";
    case inserting: return "Inserted PDF named " + name + " created.";
    case replacing: return "Replaced PDF named " + name + " created.";
    case side_join:
    case attaching: return "Joined PDF named " + name + " created.";
    case placing: return "Placed PDF named " + name + " created.";
    default: return QString::number(rows) + " PDFs combined in " + name;
    }
}

// An offset field: an empty text is the middle of the page, a text beginning with "-" measures
// from the far edge, any other text (blanks too) from the near edge.
place_offset offset_of(const QString& text) {
    if (text.isEmpty()) return {};
    double pt = Module1::val(Module1::spoints(Module1::val(text)));
    auto from = text.startsWith('-') ? place_offset::from::far_edge : place_offset::from::near_edge;
    return {from, pt};
}

// PDF files dropped on the list join it.
class list_drops : public QObject {
public:
    list_drops(QTreeWidget* list, std::function<void(const QList<QFileInfo>&)> dropped)
        : QObject(list), dropped_(std::move(dropped)) {
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!pdfs(drag->mimeData()).isEmpty()) drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            auto files = pdfs(drop->mimeData());
            if (!files.isEmpty()) {
                drop->acceptProposedAction();
                dropped_(files);
            }
            return true;
        }
        default: return false;
        }
    }

private:
    static QList<QFileInfo> pdfs(const QMimeData* data) {
        QList<QFileInfo> files;
        for (const auto& path : dropped_local_files(data))
            if (FileTypes1::is_member(QFileInfo(path), FileTypes1::Pdf().Name)) files << QFileInfo(path);
        return files;
    }
    std::function<void(const QList<QFileInfo>&)> dropped_;
};

// Every cell of the list has a hairline along its left and its top edge.
class ruled_cells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        paint_cell_grid(painter, option.rect);
    }
};

}  // namespace

combine* combine::instance() {
    if (!open_) open_ = new combine;
    return open_;
}

combine::combine() {
    if (!open_result) open_result = open_in_default_application;
    build_controls();
    Event_Open();
}

void combine::build_controls() {
    frame_ = build_module_frame(this, "combine", "Combine PDF", "COMBINE PDF");
    QWidget* tab = frame_.tab;
    build_file_area(tab);
    build_options(tab);
    build_action_area(tab);
    runner_ = new job_runner(this);
    connect(frame_.help_button, &QPushButton::clicked, this, [] { help_combine::instance()->exec(); });
}

void combine::build_file_area(QWidget* tab) {
    name_sort_ = place<QCheckBox>(tab, "name_sort", on_tab(379, 84, 150, 20), "Sort by File name");
    QFont bold = name_sort_->font();
    bold.setBold(true);
    name_sort_->setFont(bold);
    auto* select = place<QPushButton>(tab, "PushButton4", on_tab(317, 118, 267, 20), "Select files to combine");
    auto* clear = place<QPushButton>(tab, "PushButton5", on_tab(592, 118, 30, 20), "C");
    file_list_ = place<QTreeWidget>(tab, "file_list", on_tab(200, 148, 500, 107));
    file_list_->setColumnCount(2);
    file_list_->setHeaderLabels({"Files to combine", QString()});
    file_list_->setColumnWidth(0, 482);
    file_list_->setRootIsDecorated(false);
    file_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    file_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    file_list_->header()->setSectionResizeMode(QHeaderView::Fixed);
    file_list_->header()->setSectionsMovable(false);
    file_list_->setItemDelegate(new ruled_cells(file_list_));
    auto* remove = place<QPushButton>(tab, "PushButton1", on_tab(704, 146, 30, 20), "-");
    auto* up = place<QPushButton>(tab, "PushButton2", on_tab(704, 178, 30, 20), "^");
    auto* down = place<QPushButton>(tab, "PushButton3", on_tab(704, 210, 30, 20), "v");
    new list_drops(file_list_, [this](const QList<QFileInfo>& files) { add_files(files, true); });
    connect(file_list_, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item) { crow_ = file_list_->indexOfTopLevelItem(item); });
    connect(select, &QPushButton::clicked, this, &combine::PushButton4_Action);
    connect(clear, &QPushButton::clicked, this, &combine::PushButton5_Action);
    connect(remove, &QPushButton::clicked, this, &combine::PushButton1_Action);
    connect(up, &QPushButton::clicked, this, &combine::PushButton2_Action);
    connect(down, &QPushButton::clicked, this, &combine::PushButton3_Action);
    inputs_ = {name_sort_, select, clear, file_list_, remove, up, down};
}

void combine::build_options(QWidget* tab) {
    for (const auto& spec : option_specs) {
        auto* box = place<QCheckBox>(tab, spec.name, spec.at, spec.caption);
        connect(box, &QCheckBox::toggled, this, [this, box] { option_changed(box); });
        options_.push_back(box);
    }
    auto field = [&](auto* control, Qt::Alignment alignment) {
        control->setAlignment(alignment);
        inputs_.push_back(control);
        return control;
    };
    multiples_ = field(place<QLineEdit>(tab, "multiples", on_tab(582, 269, 31, 22)), Qt::AlignRight);
    multiples_->setEnabled(false);
    add_label(tab, "Label3", "Join Last PDF on", on_tab(457, 300, 100, 20), Qt::AlignLeft);
    add_label(tab, "Label4", "Join Last PDF on", on_tab(457, 330, 100, 20), Qt::AlignLeft);
    after_ = field(place<QLineEdit>(tab, "after", on_tab(663, 360, 55, 22)), Qt::AlignLeft);
    add_label(tab, "Label8", "Gutter", on_tab(140, 382, 70, 20), Qt::AlignRight);
    gx_ = field(place<measure_n>(tab, "gx", on_tab(219, 381, 60, 22)), Qt::AlignRight);
    alternate_ = place<QCheckBox>(tab, "alternate", on_tab(288, 383, 92, 20), "Alternate");
    reverse_ = place<QCheckBox>(tab, "reverse", on_tab(380, 383, 75, 20), "Reverse");
    inputs_.insert(inputs_.end(), {alternate_, reverse_});
    replace_page_ = field(place<QLineEdit>(tab, "replace_page", on_tab(573, 390, 55, 22)), Qt::AlignLeft);
    add_label(tab, "Label1", "with Second PDF", on_tab(635, 390, 110, 20), Qt::AlignLeft);
    add_label(tab, "Label2", "e.g. 5 or 10-15", on_tab(553, 413, 100, 20), Qt::AlignHCenter, 10);
    plx_ = field(place<measure_n>(tab, "plx", on_tab(238, 432, 55, 22)), Qt::AlignRight);
    ply_ = field(place<measure_n>(tab, "ply", on_tab(305, 432, 55, 22)), Qt::AlignRight);
    top_bottom_ = place<QComboBox>(tab, "top_bottom", on_tab(372, 432, 128, 20));
    top_bottom_->addItems({"as Foreground", "as Background"});
    add_label(tab, "Label5", "Align", on_tab(508, 432, 40, 20), Qt::AlignLeft);
    align_ = place<QComboBox>(tab, "align", on_tab(550, 432, 130, 20));
    align_->addItems({"Left Bottom", "Centre Bottom", "Right Bottom", "Left Centre", "Centre Centre", "Right Centre",
                      "Left Top", "Centre Top", "Right Top"});
    add_label(tab, "Label6", "Scale", on_tab(692, 432, 40, 20), Qt::AlignLeft);
    scale_factor_ = field(place<QLineEdit>(tab, "scale_factor", on_tab(734, 432, 55, 22), "100"), Qt::AlignRight);
    add_label(tab, "Label7", "%", on_tab(793, 432, 25, 20), Qt::AlignLeft);
    inputs_.insert(inputs_.end(), options_.begin(), options_.end());
    inputs_.insert(inputs_.end(), {top_bottom_, align_});
}

void combine::build_action_area(QWidget* tab) {
    action_button_ = place<QPushButton>(tab, "action_button", on_tab(252, 462, 396, 78), idle_caption);
    action_button_->setAutoDefault(false);
    progress_ = place<QProgressBar>(tab, "progress", on_tab(263, 511, 374, 20));
    progress_->setTextVisible(false);
    progress_->setMaximum(100);
    progress_->hide();
    add_label(tab, "Label9", "In pages", on_tab(660, 459, 128, 20), Qt::AlignHCenter);
    pages_ = place<page_list>(tab, "pages", on_tab(660, 483, 129, 22));
    add_label(tab, "Label13", "e.g. 1,5-7,10", on_tab(661, 510, 129, 20), Qt::AlignHCenter, 10);
    connect(action_button_, &QPushButton::clicked, this, &combine::do_action);
    inputs_.insert(inputs_.end(), {action_button_, pages_});
}

QCheckBox* combine::option(const QString& name) const {
    for (auto* box : options_)
        if (box->objectName() == name) return box;
    return nullptr;
}

void combine::Event_Open() {
    open_module_frame(frame_);
    for (const char* name : {"add_blank", "odd_even", "last_pdf", "join_hor", "join_ver", "left_side", "top_side",
                             "right_side", "bottom_side", "last_insert", "last_replace", "place"})
        option(name)->setChecked(false);
}

void combine::Event_Close() {
    remove_open_window("combine");
    help_combine::close_if_open();
}

// A close during an operation stops it at its next page, its output left unwritten.
void combine::closeEvent(QCloseEvent* event) {
    close_with_runner(*runner_, event, [this] { Event_Close(); });
}

void combine::do_clear() {
    option("odd_even")->setChecked(false);
    option("last_pdf")->setChecked(false);
    gx_->clear();
    option("join_hor")->setChecked(false);
    option("join_ver")->setChecked(false);
    alternate_->setChecked(false);
    reverse_->setChecked(false);
    for (const char* name : {"left_side", "right_side", "top_side", "bottom_side", "last_insert"})
        option(name)->setChecked(false);
    after_->clear();
    option("last_replace")->setChecked(false);
    replace_page_->clear();
}

// --- The file list ---

void combine::PushButton4_Action() {
    QFileDialog dialog(this, "Select PDF files to combine",
                       QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(FileTypes1::name_filters(FileTypes1::Pdf().Name));
    QList<QFileInfo> chosen;
    if (dialog.exec() == QDialog::Accepted)
        for (const auto& path : dialog.selectedFiles()) chosen << QFileInfo(path);
    add_files(chosen, false);
}

void combine::add_files(const QList<QFileInfo>& files, bool dropped) {
    for (const auto& file : files) append_row(file);
    if (dropped && !files.isEmpty()) crow_ = file_list_->topLevelItemCount() - 1;
    if (name_sort_->isChecked()) file_list_->sortItems(0, Qt::AscendingOrder);
    do_clear();
}

void combine::append_row(const QFileInfo& file) {
    new QTreeWidgetItem(file_list_, {file.fileName(), QDir::toNativeSeparators(file.absoluteFilePath())});
}

// "-" and "^" act only on a row that exists.
void combine::PushButton1_Action() {
    if (crow_ >= 0 && crow_ < file_list_->topLevelItemCount()) delete file_list_->takeTopLevelItem(crow_);
}

void combine::PushButton2_Action() {
    if (crow_ > 0 && crow_ < file_list_->topLevelItemCount()) swap_rows(crow_, crow_ - 1);
}

void combine::PushButton3_Action() {
    if (crow_ >= 0 && crow_ < file_list_->topLevelItemCount() - 1) swap_rows(crow_, crow_ + 1);
}

void combine::swap_rows(int row, int other) {
    auto* from = file_list_->topLevelItem(row);
    auto* to = file_list_->topLevelItem(other);
    for (int column = 0; column < 2; ++column) {
        auto text = from->text(column);
        from->setText(column, to->text(column));
        to->setText(column, text);
    }
    crow_ = other;
    file_list_->setCurrentItem(to);
}

void combine::PushButton5_Action() {
    file_list_->clear();
    option("odd_even")->setChecked(false);
    option("last_pdf")->setChecked(false);
    option("last_insert")->setChecked(false);
    after_->clear();
    option("last_replace")->setChecked(false);
    replace_page_->clear();
}

// --- The option rules ---

void combine::option_changed(QCheckBox* box) {
    if (!box->isChecked()) {
        clear_steps(box);
        return;
    }
    const auto& spec = option_specs[std::find(options_.begin(), options_.end(), box) - options_.begin()];
    if (auto message = refusal(spec.rule, file_list_->topLevelItemCount(), option("last_pdf")->isChecked())) {
        Module1::message(*message);
        box->setChecked(false);
        return;
    }
    for (auto* other : options_)
        if (other != box) other->setChecked(false);
    tick_steps(box);
}

void combine::tick_steps(QCheckBox* box) {
    const auto name = box->objectName();
    if (name == "last_insert" || name == "last_replace") {
        auto* field = name == "last_insert" ? after_ : replace_page_;
        field->setEnabled(true);
        field->setFocus();
    } else if (name == "add_blank") {
        multiples_->setEnabled(true);
        multiples_->setText("2");
        multiples_->setFocus();
    } else if (name == "place") {
        plx_->setText("0");
        plx_->setEnabled(true);
        ply_->setText("0");
        ply_->setEnabled(true);
        plx_->setFocus();
        scale_factor_->setText("100");
        scale_factor_->setEnabled(true);
    }
}

void combine::clear_steps(QCheckBox* box) {
    const auto name = box->objectName();
    std::vector<QLineEdit*> owned;
    if (name == "last_insert") owned = {after_};
    if (name == "last_replace") owned = {replace_page_};
    if (name == "add_blank") owned = {multiples_};
    if (name == "place") owned = {plx_, ply_, scale_factor_};
    for (auto* field : owned) {
        field->clear();
        field->setEnabled(false);
    }
}

// --- The dispatcher ---

combine_files combine::listed_files() const {
    combine_files files;
    for (int row = 0; row < file_list_->topLevelItemCount(); ++row)
        files.push_back(QFileInfo(QDir::fromNativeSeparators(file_list_->topLevelItem(row)->text(1)))
                            .filesystemAbsoluteFilePath());
    return files;
}

// The operation of the choice with its options read now, so that the worker owns copies.
std::function<combine_result(pdf_engine&, const combine_events&)> combine::chosen_operation(int choice) const {
    auto files = listed_files();
    auto checked = [this](const char* name) { return option(name)->isChecked(); };
    switch (choice) {
    case interleaving: return [files](pdf_engine& e, const combine_events& ev) { return do_int(e, files, ev); };
    case last_pdf: return [files](pdf_engine& e, const combine_events& ev) { return do_last_pdf(e, files, ev); };
    case inserting:
    case replacing: {
        auto mode = choice == inserting ? insert_mode::insert : insert_mode::replace;
        auto text = (choice == inserting ? after_ : replace_page_)->text();
        return [=](pdf_engine& e, const combine_events& ev) { return do_insert_replace(e, files, mode, text, ev); };
    }
    case side_join: {
        auto side = checked("left_side") ? join_side::left
                    : checked("right_side") ? join_side::right
                    : checked("top_side")   ? join_side::top
                                            : join_side::bottom;
        return [=](pdf_engine& e, const combine_events& ev) { return do_join(e, files, side, ev); };
    }
    case attaching: {
        attach_options options{checked("join_hor"), Module1::val(Module1::spoints(Module1::val(gx_->text()))),
                               reverse_->isChecked(), alternate_->isChecked()};
        return [=](pdf_engine& e, const combine_events& ev) { return do_attach(e, files, options, ev); };
    }
    case placing: {
        int align = align_->currentIndex();
        place_options options{offset_of(plx_->text()), offset_of(ply_->text()), align % 3, align / 3,
                              Module1::val(scale_factor_->text()) / 100, top_bottom_->currentIndex() == 1,
                              pages_->text()};
        return [=](pdf_engine& e, const combine_events& ev) { return do_place(e, files, options, ev); };
    }
    default: {
        int multiple = checked("add_blank") ? whole_value(multiples_->text()) : 0;
        return [=](pdf_engine& e, const combine_events& ev) { return do_combine(e, files, multiple, ev); };
    }
    }
}

void combine::do_action() {
    if (!runner_->claim()) return;
    Module1::files.clear();
    choice_ = concatenation;
    const std::pair<const char*, int> codes[] = {{"odd_even", interleaving}, {"last_pdf", last_pdf},
                                                 {"last_insert", inserting}, {"last_replace", replacing},
                                                 {"left_side", side_join},   {"top_side", side_join},
                                                 {"right_side", side_join},  {"bottom_side", side_join},
                                                 {"join_hor", attaching},    {"join_ver", attaching},
                                                 {"place", placing}};
    for (const auto& [name, code] : codes)
        if (option(name)->isChecked()) choice_ = code;
    const int rows = file_list_->topLevelItemCount();
    if (rows < rows_needed(choice_)) {
        runner_->release();
        show_outcome(choice_, rows, {});
        return;
    }
    disable_inputs();
    auto operation = chosen_operation(choice_);
    combine_events events{
        [this](const QString& caption) { runner_->relay([this, caption] { action_button_->setText(caption); }); },
        [this](int row) {
            runner_->relay([this, row] {
                if (auto* item = file_list_->topLevelItem(row)) {
                    QFont bold = item->font(0);
                    bold.setBold(true);
                    item->setFont(0, bold);
                }
            });
        },
        [this](int value, int maximum) {
            runner_->relay([this, value, maximum] {
                progress_->setMaximum(maximum);
                progress_->setValue(value);
                progress_->show();
            });
        },
        [](const QString& question) { return Module1::confirm(question); },
        runner_->stop_requested()};
    auto result = std::make_shared<combine_result>();
    runner_->start({[operation, events, result, engine = &Module1::engine()] { *result = operation(*engine, events); },
                    {},
                    [this, rows, result] { show_outcome(choice_, rows, *result); }});
}

void combine::show_outcome(int choice, int rows, const combine_result& result) {
    action_button_->setText(idle_caption);
    progress_->setValue(0);
    progress_->hide();
    if (result.ok) {
        pdf_out_ = QFileInfo(result.outputs.back());
        Module1::files = {pdf_out_};
    }
    restore_inputs();
    if (!result.problem.isEmpty()) Module1::message(result.problem);
    QString text = result.ok ? success_text(choice, rows, pdf_out_.fileName()) : failure_text(choice);
    if (!result.ok && !result.reason.isEmpty()) text += "\r" + result.reason;
    Module1::message(text);
    file_list_->clear();
    do_clear();
    if (result.ok && Module1::view_imposed && pdf_out_.exists()) open_result(pdf_out_);
}

// Nothing may change the list or the options while an operation runs.
void combine::disable_inputs() {
    inputs_enabled_.clear();
    for (auto* input : inputs_) {
        inputs_enabled_.push_back(input->isEnabled());
        input->setEnabled(false);
    }
}

void combine::restore_inputs() {
    for (std::size_t i = 0; i < inputs_enabled_.size(); ++i) inputs_[i]->setEnabled(inputs_enabled_[i]);
    inputs_enabled_.clear();
}

void register_combine_window() {
    register_module_window("combine", [] { return combine::instance(); });
}

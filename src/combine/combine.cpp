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

#include "combine/combine_window_layout.h"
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

namespace {

const QString idle_caption = QStringLiteral("Combine PDF");

// Who may be ticked with how many listed files.
enum class count_rule { at_least_two, two, exactly_two, at_least_one, two_to_place };

struct option_rule {
    const char* name;
    count_rule rule;
};

// The option boxes in the order they are laid out.
const option_rule option_rules[] = {
    {"add_blank", count_rule::at_least_one},  {"odd_even", count_rule::at_least_two},
    {"left_side", count_rule::at_least_two},  {"right_side", count_rule::at_least_two},
    {"last_pdf", count_rule::two},            {"top_side", count_rule::at_least_two},
    {"bottom_side", count_rule::at_least_two}, {"join_hor", count_rule::at_least_two},
    {"join_ver", count_rule::at_least_two},   {"last_insert", count_rule::exactly_two},
    {"last_replace", count_rule::exactly_two}, {"place", count_rule::two_to_place},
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
class ruled_cell_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        paint_cell_grid(painter, option.rect);
    }
};

// A control the layout table made on the tab.
template <class Control>
Control* laid(QWidget* tab, const char* name) {
    return tab->findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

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
    const layout_frame frame{frame_.tab, {tab_left, tab_top}, [](const layout_record&, QWidget* container) -> QWidget* {
                                 return new QTreeWidget(container);
                             }};
    build_layout(combine_window_layout(), frame, [this](QObject* control, const layout_record&) {
        // Every control but the labels and the progress bar waits while an operation runs.
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QProgressBar*>(control))
            inputs_.push_back(static_cast<QWidget*>(control));
    });
    take_controls();
    set_up_file_list();
    connect_controls();
    action_button_->setAutoDefault(false);
    progress_->setTextVisible(false);
    runner_ = new job_runner(this);
}

void combine::take_controls() {
    QWidget* tab = frame_.tab;
    name_sort_ = laid<QCheckBox>(tab, "name_sort");
    file_list_ = laid<QTreeWidget>(tab, "file_list");
    for (const auto& box : option_rules) options_.push_back(laid<QCheckBox>(tab, box.name));
    multiples_ = laid<QLineEdit>(tab, "multiples");
    after_ = laid<QLineEdit>(tab, "after");
    gx_ = laid<measure_n>(tab, "gx");
    alternate_ = laid<QCheckBox>(tab, "alternate");
    reverse_ = laid<QCheckBox>(tab, "reverse");
    replace_page_ = laid<QLineEdit>(tab, "replace_page");
    plx_ = laid<measure_n>(tab, "plx");
    ply_ = laid<measure_n>(tab, "ply");
    top_bottom_ = laid<QComboBox>(tab, "top_bottom");
    align_ = laid<QComboBox>(tab, "align");
    scale_factor_ = laid<QLineEdit>(tab, "scale_factor");
    action_button_ = laid<QPushButton>(tab, "action_button");
    progress_ = laid<QProgressBar>(tab, "progress");
    pages_ = laid<page_list>(tab, "pages");
}

void combine::set_up_file_list() {
    file_list_->setColumnCount(2);
    file_list_->setHeaderLabels({"Files to combine", QString()});
    file_list_->setColumnWidth(0, 482);
    file_list_->setRootIsDecorated(false);
    file_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    file_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    file_list_->header()->setSectionResizeMode(QHeaderView::Fixed);
    file_list_->header()->setSectionsMovable(false);
    file_list_->setItemDelegate(new ruled_cell_delegate(file_list_));
    new list_drops(file_list_, [this](const QList<QFileInfo>& files) { add_files(files, true); });
}

void combine::connect_controls() {
    QWidget* tab = frame_.tab;
    connect(file_list_, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item) { crow_ = file_list_->indexOfTopLevelItem(item); });
    const auto on_click = [&](const char* name, void (combine::*handler)()) {
        connect(laid<QPushButton>(tab, name), &QPushButton::clicked, this, handler);
    };
    on_click("PushButton4", &combine::PushButton4_Action);
    on_click("PushButton5", &combine::PushButton5_Action);
    on_click("PushButton1", &combine::PushButton1_Action);
    on_click("PushButton2", &combine::PushButton2_Action);
    on_click("PushButton3", &combine::PushButton3_Action);
    on_click("action_button", &combine::do_action);
    for (auto* box : options_) connect(box, &QCheckBox::toggled, this, [this, box] { option_changed(box); });
    connect(frame_.help_button, &QPushButton::clicked, this, [] { help_combine::instance()->exec(); });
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
    const count_rule rule = option_rules[std::find(options_.begin(), options_.end(), box) - options_.begin()].rule;
    if (auto message = refusal(rule, file_list_->topLevelItemCount(), option("last_pdf")->isChecked())) {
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
    if (result.problem.isEmpty() || result.failure_text_follows) {
        QString text = result.ok ? success_text(choice, rows, pdf_out_.fileName()) : failure_text(choice);
        if (!result.ok && !result.reason.isEmpty()) text += "\r" + result.reason;
        Module1::message(text);
    }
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

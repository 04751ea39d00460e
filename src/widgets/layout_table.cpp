#include "widgets/layout_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <vector>

#include "widgets/cell_grid.h"
#include "widgets/color_picker.h"
#include "widgets/measure_n.h"
#include "widgets/page_list.h"
#include "widgets/page_list_only.h"
#include "widgets/zaduv_color_picker.h"

namespace {

// Knows, before it is first shown, where its pages will lie.
class layout_tab_panel : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

    QPoint page_origin() const {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return pos() + style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
    }
};

// The lists have no grid of their own: lists laid out with ruled cells rule every cell along its
// left and top edges, the others draw a line along the top of each row.
class row_line_delegate : public QStyledItemDelegate {
public:
    row_line_delegate(bool whole_grid, QObject* parent) : QStyledItemDelegate(parent), whole_grid_(whole_grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (whole_grid_) {
            paint_cell_grid(painter, option.rect);
            return;
        }
        painter->save();
        painter->setPen(QPen(Qt::black, 0.25));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->restore();
    }

private:
    bool whole_grid_;
};

// Captions are stored with "&&" for one "&"; buttons, boxes and tabs take that form as it is,
// plain texts want the "&" itself.
QString plain_text(const char* stored) { return QString::fromUtf8(stored).replace("&&", "&"); }

QStringList rows_of(const char* stored) {
    return plain_text(stored).split('\r', Qt::SkipEmptyParts);
}

Qt::Alignment alignment_of(text_align align) {
    switch (align) {
    case text_align::right: return Qt::AlignRight | Qt::AlignVCenter;
    case text_align::centre: return Qt::AlignCenter;
    case text_align::left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A disabled control keeps the system's grey, as the uncoloured ones do, unless the table says
// otherwise.
void set_text_colour(QWidget* control, const layout_record& record) {
    QPalette palette = control->palette();
    std::vector<QPalette::ColorGroup> groups{QPalette::Active, QPalette::Inactive};
    if (record.flags & colour_when_disabled) groups.push_back(QPalette::Disabled);
    for (const auto group : groups) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, QColor::fromRgb(record.colour));
    }
    control->setPalette(palette);
}

// Only where the table asks for a size or a weight; the others keep their container's font.
void set_font(QWidget* control, const layout_record& record) {
    if (record.point_size <= 0 && record.platform_point_size <= 0 && !(record.flags & bold)) return;
    QFont font = control->font();
    if (record.point_size > 0) font.setPixelSize(record.point_size);
    if (record.platform_point_size > 0) font.setPointSize(record.platform_point_size);
    font.setBold(record.flags & bold);
    control->setFont(font);
}

void set_up_list(QTableWidget* list, const layout_record& record) {
    list->setColumnCount(record.columns);
    list->setHorizontalHeaderLabels(rows_of(record.text));
    list->setShowGrid(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setSortingEnabled(false);
    list->verticalHeader()->hide();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* header = list->horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    const QStringList widths = QString::fromLatin1(record.column_widths).split(',', Qt::SkipEmptyParts);
    if (widths.isEmpty()) {
        header->setSectionResizeMode(QHeaderView::Stretch);  // one column across the list
    }
    for (int column = 0; column < record.columns; ++column) {
        if (column < widths.size()) list->setColumnWidth(column, widths[column].toInt());
        else if (!widths.isEmpty()) list->setColumnHidden(column, true);  // data only
    }
    list->setItemDelegate(new row_line_delegate(record.flags & ruled_cells, list));
}

// The caption, text, rows or headings and the tick the record gives.
void set_content(QWidget* widget, const layout_record& record) {
    if (auto* list = qobject_cast<QTableWidget*>(widget)) {
        set_up_list(list, record);
    } else if (auto* popup = qobject_cast<QComboBox*>(widget)) {
        popup->addItems(rows_of(record.text));  // a colour picker brings its own rows
        popup->setCurrentIndex(popup->count() > 0 ? record.value : -1);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(QString::fromUtf8(record.text));
        button->setChecked(record.value != 0);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(QString::fromUtf8(record.text));
    } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(plain_text(record.text));
        field->setAlignment(alignment_of(record.align));
        field->setReadOnly(record.flags & read_only);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(plain_text(record.text));
        label->setAlignment(alignment_of(record.align));
    } else if (auto* frame = qobject_cast<QFrame*>(widget)) {
        frame->setFrameShape(QFrame::Box);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
}

class table_builder {
public:
    explicit table_builder(const layout_frame& frame) : frame_(frame) {}

    QObject* make(const layout_record& record) {
        QWidget* container = container_of(record);
        QObject* control = new_control(record, container);
        control->setObjectName(record.index == no_index
                                   ? QString::fromLatin1(record.name)
                                   : QStringLiteral("%1_%2").arg(QString::fromLatin1(record.name)).arg(record.index));
        if (auto* timer = qobject_cast<QTimer*>(control)) {
            timer->setInterval(1000);
            timer->setSingleShot(false);
            timer->start();
        }
        if (auto* widget = qobject_cast<QWidget*>(control)) {
            if (record.index == no_index) by_name_.insert(control->objectName(), widget);
            set_up(widget, record);
        }
        return control;
    }

private:
    QWidget* container_of(const layout_record& record) const {
        const QString parent = QString::fromLatin1(record.parent);
        if (parent.isEmpty()) return frame_.root;
        QWidget* container = by_name_.value(parent);
        if (auto* panel = qobject_cast<QTabWidget*>(container)) return panel->widget(record.tab - 1);
        return container;
    }

    // Where the container's own coordinates begin, in the table's.
    QPoint origin_of(const QWidget* container) const {
        if (container == frame_.root) return frame_.root_origin;
        if (const auto page = page_origins_.find(container); page != page_origins_.end()) return *page;
        return container->pos() + origin_of(container->parentWidget());
    }

    QObject* new_control(const layout_record& record, QWidget* container) const {
        switch (record.kind) {
        case control_kind::label:
        case control_kind::canvas: return new QLabel(container);
        case control_kind::text_field: return new QLineEdit(container);
        case control_kind::push_button:
        case control_kind::bevel_button: return new QPushButton(container);
        case control_kind::check_box: return new QCheckBox(container);
        case control_kind::popup_menu: return new QComboBox(container);
        case control_kind::list_box: return new QTableWidget(container);
        case control_kind::group_box: return new QGroupBox(container);
        case control_kind::tab_panel: return new layout_tab_panel(container);
        case control_kind::rectangle: return new QFrame(container);
        case control_kind::radio_button: return new QRadioButton(container);
        case control_kind::progress_bar: return new QProgressBar(container);
        case control_kind::timer: return new QTimer(container);
        case control_kind::thread: return new QThread(container);
        case control_kind::measure: return new measure(container);
        case control_kind::measure_n: return new measure_n(container);
        case control_kind::page_list: return new page_list(container);
        case control_kind::page_list_only: return new page_list_only(container);
        case control_kind::color_picker: return new color_picker(container);
        case control_kind::zaduv_color_picker: return new zaduv_color_picker(container);
        case control_kind::own: return frame_.make_own(record, container);
        }
        return nullptr;
    }

    void set_up(QWidget* widget, const layout_record& record) {
        widget->setGeometry(record.place.translated(-origin_of(widget->parentWidget())));
        set_font(widget, record);
        if (record.colour != 0xff000000) set_text_colour(widget, record);
        widget->setEnabled(!(record.flags & disabled));
        if (record.flags & hidden) widget->hide();
        if (record.flags & no_focus) widget->setFocusPolicy(Qt::NoFocus);
        if (auto* panel = dynamic_cast<layout_tab_panel*>(widget)) {
            for (const QString& tab : QString::fromUtf8(record.text).split('\r')) panel->addTab(new QWidget, tab);
            const QPoint pages = origin_of(panel->parentWidget()) + panel->page_origin();
            for (int page = 0; page < panel->count(); ++page) page_origins_.insert(panel->widget(page), pages);
        } else if (record.kind != control_kind::own) {  // the window sets up its own controls
            set_content(widget, record);
        }
    }

    const layout_frame& frame_;
    QHash<QString, QWidget*> by_name_;
    QHash<const QWidget*, QPoint> page_origins_;
};

}  // namespace

void build_layout(std::span<const layout_record> table, const layout_frame& frame,
                  const std::function<void(QObject*, const layout_record&)>& made) {
    table_builder builder(frame);
    for (const layout_record& record : table) made(builder.make(record), record);
}

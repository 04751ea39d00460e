// Building the album window's controls from its layout table.
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>

#include "widgets/cell_grid.h"
#include "zaduv/image_pdf.h"
#include "zaduv/image_pdf_layout.h"

namespace {

// Knows, before it is first shown, where its pages will lie.
class album_tab_panel : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

    // Asks the style for the contents rectangle instead of reading a page's own position, which is
    // not settled before the panel is laid out. The answer is in the coordinates of the panel's
    // parent and depends on the panel's size and tabs, so both must be set first.
    QPoint page_origin() const {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return pos() + style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
    }
};

// The lists have no grid of their own: the image lists and the material name lists rule every
// cell along its left and top edges, the others draw a line along the top of each row.
class row_line_delegate : public QStyledItemDelegate {
public:
    row_line_delegate(bool whole_grid, QObject* parent) : QStyledItemDelegate(parent), whole_grid_(whole_grid) {}

    // The base class paints first, so the lines lie over the cell's background and selection.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (whole_grid_) {
            paint_cell_grid(painter, option.rect);
            return;
        }
        // The view uses one painter for its cells, so the pen is put back before the next one.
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

// Entries are separated by carriage returns and empty ones are dropped: "A\r\rB" gives two rows,
// so later entries move up.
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

// A disabled control keeps the system's grey, as the uncoloured ones do.
void set_text_colour(QWidget* control, QRgb colour) {
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        // Labels, fields and buttons draw their text with different palette roles, so one colour
        // goes into all three.
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, QColor::fromRgb(colour));
    }
    control->setPalette(palette);
}

void set_font(QWidget* control, const layout_record& record) {
    QFont font = control->font();
    // The size is set in pixels, like the geometry; zero or less keeps the font size the control
    // already has.
    if (record.point_size > 0) font.setPixelSize(record.point_size);
    font.setBold(record.flags & bold);
    control->setFont(font);
}

// The column count comes first because header labels are only taken for columns that exist.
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
    // With widths "120,80" and three columns, the first two become 120 and 80 wide and the third
    // is hidden. With no widths at all the loop changes nothing and the stretch mode stands.
    for (int column = 0; column < record.columns; ++column) {
        if (column < widths.size()) list->setColumnWidth(column, widths[column].toInt());
        else if (!widths.isEmpty()) list->setColumnHidden(column, true);  // data only
    }
    // A view does not own its delegate; the list is given as its parent so that both go together.
    list->setItemDelegate(new row_line_delegate(record.flags & ruled_cells, list));
}

}  // namespace

// Works through the table in order. A container is looked up among the controls already
// registered, so its record must come before those of its children, and the tab panel's record
// must be applied before anything is put on its pages.
void image_pdf::CreateControls() {
    for (const layout_record& record : image_pdf_layout()) {
        QObject* control = create_control(record);
        registry_.add(QString::fromLatin1(record.name), record.index, control);
        apply_record(control, record);
    }
    help_button()->raise();  // above the tab panel's row of tabs, where it is pressed
    // Attached last, so the initial texts, values and selections set above do not reach these
    // handlers.
    attach_handlers();
}

// The container becomes the Qt parent and so owns the new control, timers and threads included. A
// kind outside the enumeration gives null.
QObject* image_pdf::create_control(const layout_record& record) {
    QWidget* parent = container_of(record);
    switch (record.kind) {
    case control_kind::label:
    case control_kind::canvas: return new QLabel(parent);
    case control_kind::text_field: return new QLineEdit(parent);
    case control_kind::push_button:
    case control_kind::bevel_button: return new QPushButton(parent);
    case control_kind::check_box: return new QCheckBox(parent);
    case control_kind::popup_menu: return new QComboBox(parent);
    case control_kind::list_box: return new QTableWidget(parent);
    case control_kind::group_box: return new QGroupBox(parent);
    case control_kind::tab_panel: return new album_tab_panel(parent);
    case control_kind::rectangle: return new QFrame(parent);
    case control_kind::radio_button: return new QRadioButton(parent);
    case control_kind::up_down_arrows: return new up_down_arrows(parent);
    case control_kind::progress_bar: return new QProgressBar(parent);
    case control_kind::timer: return new QTimer(parent);
    case control_kind::thread: return new QThread(parent);
    case control_kind::measure: return new measure(parent);
    case control_kind::page_list: return new page_list(parent);
    case control_kind::page_list_only: return new page_list_only(parent);
    case control_kind::zaduv_color_picker: return new zaduv_color_picker(parent);
    }
    return nullptr;
}

// An empty parent name means the window itself. Tabs are counted from 1 in the table and from 0 in
// the panel, so tab 1 is widget(0).
QWidget* image_pdf::container_of(const layout_record& record) const {
    const QString parent = QString::fromLatin1(record.parent);
    if (parent.isEmpty()) return const_cast<image_pdf*>(this);
    if (parent == "TabPanel1") return TabPanel1()->widget(record.tab - 1);
    return qobject_cast<QWidget*>(registry_.by_name(parent));
}

// Adds up positions from the container outwards until it meets the window or a tab page. A group
// box at (10, 20) on a page whose origin is (5, 30) gives (15, 50).
QPoint image_pdf::window_origin(const QWidget* container) const {
    if (container == this) return {};
    // A page's own position is not usable before layout, so the origin kept when the panel was set
    // up stands in and ends the climb.
    if (TabPanel1() && TabPanel1()->indexOf(const_cast<QWidget*>(container)) >= 0) return page_origin_;
    return container->pos() + window_origin(container->parentWidget());
}

void image_pdf::apply_record(QObject* control, const layout_record& record) {
    control->setObjectName(record.index == no_index ? QString::fromLatin1(record.name)
                                                    : QStringLiteral("%1_%2").arg(record.name).arg(record.index));
    if (auto* timer = qobject_cast<QTimer*>(control)) {
        timer->setInterval(1000);
        timer->setSingleShot(false);
        timer->start();
        return;
    }
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget) return;  // the worker threads have no look
    // The table gives places in window coordinates, while Qt wants them relative to the parent:
    // (40, 90) in a container at (15, 50) becomes (25, 40).
    widget->setGeometry(record.place.translated(-window_origin(widget->parentWidget())));
    set_font(widget, record);
    // Opaque black stands for no colour of its own and leaves the palette untouched.
    if (record.colour != 0xff000000) set_text_colour(widget, record.colour);
    widget->setEnabled(!(record.flags & disabled));
    // An explicitly hidden child stays hidden when the window is shown.
    if (record.flags & hidden) widget->hide();
    if (record.flags & no_focus) widget->setFocusPolicy(Qt::NoFocus);

    // The panel class has no Q_OBJECT, so qobject_cast cannot find it. In the chain below, tables
    // and labels must be tested before QFrame, which they derive from.
    if (auto* panel = dynamic_cast<album_tab_panel*>(widget)) {
        // Empty parts are kept here, since records refer to tabs by position.
        for (const QString& tab : QString::fromUtf8(record.text).split('\r')) panel->addTab(new QWidget, tab);
        page_origin_ = panel->page_origin();
    } else if (auto* list = qobject_cast<QTableWidget*>(widget)) {
        set_up_list(list, record);
    } else if (auto* popup = qobject_cast<QComboBox*>(widget)) {
        if (!qobject_cast<zaduv_color_picker*>(popup)) popup->addItems(rows_of(record.text));
        // An empty popup has nothing to select, hence -1.
        popup->setCurrentIndex(popup->count() > 0 ? record.value : -1);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(QString::fromUtf8(record.text));
        // Has no effect on plain push buttons, which are not checkable by default.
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

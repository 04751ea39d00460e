#include "texts/get_zaduv_desc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "shared/module1.h"
#include "texts/description_parts.h"
#include "widgets/place_control.h"

namespace {

// One row per part, in part order: its label above the area and the name the messages give it.
struct part_place {
    const char* area;
    const char* label;
    const char* alignment;  // the letter `cfield` records
    const char* caption;
    const char* suffix;
};

const part_place parts[description_part_count] = {
    {"TextArea1", "Label1", "l", "Left Aligned", " in Bottom Left Aligned description."},
    {"TextArea2", "Label2", "c", "Centre Aligned", " in Bottom Centre Aligned description."},
    {"TextArea3", "Label3", "r", "Right Aligned", " in Bottom Right Aligned description."},
    {"TextArea4", "Label8", "l", "Left Aligned", " in Top Left Aligned description."},
    {"TextArea5", "Label7", "c", "Centre Aligned", " in Top Centre Aligned description."},
    {"TextArea6", "Label6", "r", "Right Aligned", " in Top Right Aligned description."},
    {"TextArea7", "Label11", "l", "Left Aligned", " in Sheet Left Aligned description."},
    {"TextArea8", "Label10", "c", "Centre Aligned", " in Sheet Centre Aligned description."},
    {"TextArea9", "Label9", "r", "Right Aligned", " in Sheet Right Aligned description."},
};

constexpr int parts_per_tab = 3;
constexpr int area_width = 450;
constexpr int area_height = 38;
constexpr int row_step = 64;  // a label and its area

const char* const note_text =
    "[filename], [album], [page], [pageof], [pages], [sheet], [sheets], [date], [co_name], [customer], "
    "[r], [g], [b], [c], [m], [ y], [k], [w] for auto substitution and {variable name} for user input substitution.";

}  // namespace

get_zaduv_desc* get_zaduv_desc::instance() { return single_instance<get_zaduv_desc>(); }

get_zaduv_desc::get_zaduv_desc() : plain_dialog("get_zaduv_desc", "Zaduv Page Description", Qt::WindowCloseButtonHint) {
    setFixedSize(550, 404);
    tabs_ = place<QTabWidget>(this, "TabPanel1", {20, 10, 510, 238});
    add_tab(0, "Bottom");
    add_tab(1, "Top");
    add_tab(2, "Sheet");
    // A click on a tab takes the focus first, so that the area last edited stays the one recorded
    // rather than the first area of the tab coming into view.
    tabs_->findChild<QTabBar*>()->setFocusPolicy(Qt::StrongFocus);

    place<QLabel>(this, "Label12", {20, 256, 34, 20}, "Add");
    popup_ = place<QComboBox>(this, "PopupMenu1", {58, 256, 160, 20});
    for (const description_variable& variable : description_variables()) popup_->addItem(QString::fromLatin1(variable.item));
    auto* default_button = add_button("PushButton22", "Default", {232, 256, 80, 20});
    auto* clear = add_button("PushButton6", "CLEAR", {322, 256, 80, 20});
    clear_all_ = place<QCheckBox>(this, "clear_all", {412, 256, 60, 20}, "All");
    auto* note = place<QLabel>(this, "Label4", {20, 284, 510, 64}, note_text);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    brackets_ = place<QCheckBox>(this, "brackets", {20, 366, 150, 20}, "Validate Brackets");
    brackets_->setChecked(true);
    auto* cancel = add_button("PushButton2", "CANCEL", {352, 366, 80, 20});
    auto* ok = add_button("PushButton1", "OK", {450, 366, 80, 20});

    connect(ok, &QPushButton::clicked, this, &get_zaduv_desc::PushButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &get_zaduv_desc::PushButton2_Action);
    connect(clear, &QPushButton::clicked, this, &get_zaduv_desc::PushButton6_Action);
    connect(default_button, &QPushButton::clicked, this, &get_zaduv_desc::PushButton22_Action);
    // Chosen again, an item puts its token in again.
    connect(popup_, &QComboBox::activated, this, &get_zaduv_desc::PopupMenu1_Change);
    Event_Open();
}

void get_zaduv_desc::add_tab(int tab, const char* caption) {
    auto* page = new QWidget;
    tabs_->addTab(page, QString::fromLatin1(caption));
    for (int row = 0; row < parts_per_tab; ++row) {
        const int part = tab * parts_per_tab + row;
        const int top = 6 + row * row_step;
        place<QLabel>(page, parts[part].label, {20, top, area_width, 18}, parts[part].caption);
        auto* area = place<QPlainTextEdit>(page, parts[part].area, {20, top + 18, area_width, area_height});
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setTabChangesFocus(true);
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        areas_[part] = area;
    }
}

void get_zaduv_desc::Event_Open() {
    for (const description_variable& variable : description_variables()) verbs << QString::fromLatin1(variable.token);
    show_description(Module1::get_input_text);
    // The focus arrives only once the window shows; the next token goes to the Bottom left area.
    focus_first_area();
}

void get_zaduv_desc::show_description(const QString& description) {
    const QStringList texts = description_parts(description);
    for (int part = 0; part < description_part_count; ++part) areas_[part]->setPlainText(texts[part]);
}

void get_zaduv_desc::focus_first_area() {
    areas_[0]->setFocus();
    cfield = QString::fromLatin1(parts[0].alignment);
}

// The areas record where the next token goes; each event then takes its usual course. Presses
// arrive at an area's viewport, focus and keys at the area itself.
bool get_zaduv_desc::eventFilter(QObject* watched, QEvent* event) {
    if (const int part = part_of(watched); part >= 0) {
        if (event->type() == QEvent::FocusIn) cfield = QString::fromLatin1(parts[part].alignment);
        // Wherever the key goes, the next token follows the text.
        if (event->type() == QEvent::KeyPress) ix = areas_[part]->toPlainText().size() + 1;
    } else if (const int pressed = part_of(watched->parent()); pressed >= 0 && event->type() == QEvent::MouseButtonPress) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        ix = areas_[pressed]->cursorForPosition(point).position();
    }
    return plain_dialog::eventFilter(watched, event);
}

int get_zaduv_desc::part_of(const QObject* area) const {
    for (int part = 0; part < description_part_count; ++part)
        if (areas_[part] == area) return part;
    return -1;
}

QPlainTextEdit* get_zaduv_desc::target_area() const {
    for (int row = 0; row < parts_per_tab; ++row) {
        const int part = tabs_->currentIndex() * parts_per_tab + row;
        if (cfield == QLatin1String(parts[part].alignment)) return areas_[part];
    }
    return nullptr;
}

QString get_zaduv_desc::refusal() const {
    for (int part = 0; part < description_part_count; ++part) {
        const QString text = areas_[part]->toPlainText();
        if (text.contains(QLatin1Char('^')))
            return QStringLiteral("\"^\" cannot be used") + QLatin1String(parts[part].suffix);
        if (!brackets_->isChecked()) continue;
        if (const QString check = check_brackets(text); check != QLatin1String("ok"))
            return check + QLatin1String(parts[part].suffix);
    }
    return {};
}

void get_zaduv_desc::PushButton1_Action() {
    if (const QString refused = refusal(); !refused.isEmpty()) return Module1::message(refused);
    QStringList texts;
    for (const QPlainTextEdit* area : areas_) texts << area->toPlainText();
    Module1::get_input_text = texts.join(QLatin1Char('^'));
    accept();
}

void get_zaduv_desc::PushButton2_Action() { reject(); }

void get_zaduv_desc::PushButton6_Action() {
    if (!clear_all_->isChecked()) {
        if (QPlainTextEdit* area = target_area()) area->clear();
        return;
    }
    for (int row = 0; row < parts_per_tab; ++row) areas_[tabs_->currentIndex() * parts_per_tab + row]->clear();
}

// Typed texts are replaced only after a "Yes", as is a description that was handed in.
void get_zaduv_desc::PushButton22_Action() {
    const bool typed = std::any_of(std::begin(areas_), std::end(areas_),
                                   [](const QPlainTextEdit* area) { return !area->toPlainText().isEmpty(); });
    const bool replace = (Module1::get_input_text.isEmpty() && !typed) ||
                         Module1::confirm(QStringLiteral("Replace description with default description ?"));
    if (replace) show_description(default_description);
    focus_first_area();
}

void get_zaduv_desc::PopupMenu1_Change() {
    const int item = popup_->currentIndex();
    if (item <= 0) return;
    const QString& token = verbs[item];
    if (QPlainTextEdit* area = target_area()) {
        const token_insertion inserted = insert_token(area->toPlainText(), ix, token);
        area->setPlainText(inserted.text);
        QTextCursor caret = area->textCursor();
        caret.setPosition(int(inserted.caret));
        area->setTextCursor(caret);
    }
    ix += token.size();
}

// The REGISTRATION MARKS tab: the mark style, its four sizes and sides, the pages that carry
// marks, and the sizes and sides of each style kept in "opa_pref.txt".
#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/text_lines.h"
#include "widgets/select_on_focus.h"
#include "zaduv/model/mark_settings.h"
#include "zaduv/window/image_pdf.h"

namespace {

// The program-wide string of each style; NONE has none.
QString* stored_settings_of(mark_style style) {
    switch (style) {
        case mark_style::circle: return &Module1::opa_pref;
        case mark_style::l_mark: return &Module1::cnc_pref;
        case mark_style::plus_mark: return &Module1::plus_pref;
        case mark_style::square: return &Module1::square_pref;
        case mark_style::none: break;
    }
    return nullptr;
}

// The refusal of a save of sizes that could not be used, each named by its field's label; empty
// when every size can be saved.
QString unsavable_sizes_message(const std::array<const QLabel*, 4>& labels, const mark_sizes& shown) {
    const std::array<bool, 4> unsavable = unsavable_sizes(shown, Module1::pref_unit);
    QStringList named;
    for (int i = 0; i < 4; ++i)
        if (unsavable[i])
            named << labels[i]->text() + QStringLiteral(": ") +
                         (shown[i].trimmed().isEmpty() ? QStringLiteral("(empty)") : value_for_message(shown[i]));
    if (named.isEmpty()) return {};
    return QStringLiteral("The REGISTRATION MARKS preferences were not saved; the sizes below cannot be used:\n") +
           named.join(QLatin1Char('\n'));
}

// Stores the style's shown settings in its string and writes the file; the message that tells
// what happened. The string and the file change only together.
QString save_mark_settings(mark_style style, const mark_settings& shown, const std::array<const QLabel*, 4>& labels) {
    if (const QString refusal = unsavable_sizes_message(labels, shown.sizes); !refusal.isEmpty()) return refusal;
    const QString string = mark_settings_string(shown, Module1::pref_unit);
    opa_preferences strings{Module1::opa_pref, Module1::cnc_pref, Module1::plus_pref, Module1::square_pref};
    strings[static_cast<int>(style) - 1] = string;
    const QString error = replace_settings_file(Module1::opa_pref_folder.filePath(), opa_pref_text(strings));
    if (!error.isEmpty()) return QStringLiteral("Unable to save OPA Preferences\n") + error;
    *stored_settings_of(style) = string;
    return QStringLiteral("REGISTRATION MARKS preferences saved.");
}

}  // namespace

void image_pdf::attach_mark_handlers() {
    for (int index = 0; QRadioButton* button = opa_cnc(index); ++index)
        connect(button, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked) opa_cnc_Action(index);
        });
    connect(left_right(), &QComboBox::currentIndexChanged, this, [this](int index) { data.lr = index; });
    connect(top_bottom(), &QComboBox::currentIndexChanged, this, [this](int index) { data.tb = index; });
    select_all_on_focus(ex_pages());
    connect(ex_pages(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.startsWith(QLatin1Char('a'), Qt::CaseInsensitive) && text != QLatin1String("All"))
            ex_pages()->setText(QStringLiteral("All"));
    });
    connect(save_opa_button(), &QPushButton::clicked, this, [this] {
        const auto style = static_cast<mark_style>(data.opa_mark.load());
        if (!stored_settings_of(style)) return;
        const mark_settings shown{{opa_dia()->text(), s_margin()->text(), t_margin()->text(), w_margin()->text()},
                                  left_right()->currentIndex(),
                                  top_bottom()->currentIndex()};
        Module1::message(save_mark_settings(style, shown, {opalabel6(), opalabel1(), opalabel2(), opalabel3()}));
    });
}

void image_pdf::opa_cnc_Action(int index) {
    data.opa_mark = index;
    QLineEdit* const sizes[] = {opa_dia(), t_margin(), s_margin(), w_margin()};
    for (QLineEdit* field : sizes) field->setEnabled(true);
    if (index != 0) {
        load_opa();
        save_opa_button()->setEnabled(true);
        ex_pages()->setEnabled(true);
        return;
    }
    for (QLineEdit* field : sizes) {
        field->clear();
        field->setEnabled(false);
    }
    ex_pages()->clear();
    ex_pages()->setEnabled(false);
    left_right()->setCurrentIndex(0);
    top_bottom()->setCurrentIndex(0);
    save_opa_button()->setEnabled(false);
}

// Stored sizes keep the unit they were saved in; the fields' unit rule turns them into the
// user's unit as they are set.
void image_pdf::load_opa() {
    const auto style = static_cast<mark_style>(data.opa_mark.load());
    const QString* stored = stored_settings_of(style);
    if (!stored) return;
    const mark_style_texts& texts = mark_style_texts_of(style);
    QLabel* const labels[] = {opalabel6(), opalabel1(), opalabel2(), opalabel3()};
    QLineEdit* const sizes[] = {opa_dia(), s_margin(), t_margin(), w_margin()};
    const mark_settings settings = stored->isEmpty() ? mark_settings{texts.builtin, 0, 0} : parse_mark_settings(*stored);
    QStringList refused;
    for (int i = 0; i < 4; ++i) {
        // A label shows "&" as it is: the captions' doubled "&&" stands for one.
        labels[i]->setText(QString(texts.labels[i]).replace(QStringLiteral("&&"), QStringLiteral("&")));
        sizes[i]->setEnabled(true);
        sizes[i]->setText(settings.refused[i] ? texts.builtin[i] : settings.sizes[i]);
        if (settings.refused[i] && !settings.damaged)
            refused << labels[i]->text() + QStringLiteral(": ") + value_for_message((*stored).section(',', i + 1, i + 1));
    }
    // A damaged string has no sizes to name: the string itself is shown.
    if (settings.damaged) refused << QStringLiteral("Stored settings: ") + value_for_message(*stored);
    left_right()->setCurrentIndex(settings.left_right);
    top_bottom()->setCurrentIndex(settings.top_bottom);
    QStringList notes;
    if (!refused.isEmpty())
        notes << QStringLiteral("The stored REGISTRATION MARKS sizes below cannot be used; the built-in sizes are shown:\n") +
                     refused.join(QLatin1Char('\n'));
    if (settings.sides_missing && !settings.damaged)
        notes << QStringLiteral("The stored REGISTRATION MARKS settings lack the sides that carry marks; the built-in sides "
                                "are shown (%1, %2):\nStored settings: %3")
                     .arg(left_right()->currentText(), top_bottom()->currentText(), value_for_message(*stored));
    if (!notes.isEmpty()) Module1::message(notes.join(QStringLiteral("\n\n")));
}

#include "widgets/get_input.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shared/file_types1.h"
#include "shared/module1.h"
#include "widgets/text_input.h"

std::function<QString()> get_input::choose_pdf_file = [] {
    return QFileDialog::getOpenFileName(nullptr, {}, {},
                                        FileTypes1::name_filters(FileTypes1::Pdf().Name).join(";;"));
};

get_input* get_input::instance() { return single_instance<get_input>(); }

get_input::get_input() : plain_dialog("get_input", "Text Input", Qt::WindowCloseButtonHint) {
    setFixedSize(490, 226);

    areas_[0] = add_text_area("TextArea1", 20);
    // Return and Escape are bound to no button.
    auto* ok = add_button("PushButton1", "OK", {390, 182, 80, 20});
    auto* cancel = add_button("PushButton2", "CANCEL", {289, 182, 80, 20});
    brackets_ = new QCheckBox("Validate Brackets", this);
    brackets_->setObjectName("brackets");
    brackets_->setChecked(true);
    brackets_->setGeometry(20, 182, 136, 20);
    auto* file_path = add_button("PushButton3", "File Path", {180, 182, 80, 20});
    areas_[1] = add_text_area("TextArea2", 70);
    areas_[2] = add_text_area("TextArea3", 120);

    connect(ok, &QPushButton::clicked, this, &get_input::PushButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &get_input::PushButton2_Action);
    connect(file_path, &QPushButton::clicked, this, &get_input::PushButton3_Action);
    Event_Open();
}

QPlainTextEdit* get_input::add_text_area(const char* name, int top) {
    auto* area = new QPlainTextEdit(this);
    area->setObjectName(name);
    area->setGeometry(20, top, 450, 38);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setTabChangesFocus(true);
    return area;
}

void get_input::Event_Open() {
    const QStringList fields = input_fields(Module1::get_input_text);
    for (int i = 0; i < 3; ++i) areas_[i]->setPlainText(fields[i]);
}

void get_input::PushButton1_Action() {
    QStringList texts;
    for (QPlainTextEdit* area : areas_) {
        const QString text = area->toPlainText();
        if (brackets_->isChecked() && !brackets_balanced(text)) {
            Module1::message("Brackets are not balanced.");
            return;
        }
        texts << text;
    }
    Module1::get_input_text = texts.join('~');
    accept();
}

void get_input::PushButton2_Action() { reject(); }

void get_input::PushButton3_Action() {
    const QString path = choose_pdf_file();
    if (path.isEmpty()) return;
    // Replaces the selection of the first text, or goes in at its insertion point.
    areas_[0]->textCursor().insertText(QDir::toNativeSeparators(path));
}

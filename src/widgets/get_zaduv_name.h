#pragma once
// The album-name dialog: album name, order number and customer name, with the album's sheet
// layout shown read-only. Takes the initial name from Module1::user_input and leaves
// "name~order~customer" there on "OK", the empty text on "CANCEL".
#include <QString>
#include <functional>

#include "widgets/plain_dialog.h"

class QLineEdit;

class get_zaduv_name : public plain_dialog {
    Q_OBJECT
public:
    // The album window's layout fields as the user typed them.
    struct album_layout {
        QString rows;
        QString columns;
        QString gutter_x;
        QString gutter_y;
    };
    // Set by the album window to read its fields; while unset, every field reads empty.
    static std::function<album_layout()> read_album_layout;

    // The one live dialog, created and filled when there is none.
    static get_zaduv_name* instance();

    void PushButton1_Action();   // "OK"
    void PushButton2_Action();   // "CANCEL"

private:
    get_zaduv_name();
    template <class Dialog> friend Dialog* single_instance();

    void Event_Open();

    QLineEdit* zaduv_name_ = nullptr;
    QLineEdit* order_no_ = nullptr;
    QLineEdit* cust_name_ = nullptr;
    QLineEdit* nrows_ = nullptr;
    QLineEdit* ncols_ = nullptr;
    QLineEdit* ng_x_ = nullptr;
    QLineEdit* ng_y_ = nullptr;
};

#pragma once
#include <QLineEdit>

// Selects the field's whole text whenever it gains the focus, so that typing replaces it.
void select_all_on_focus(QLineEdit* field);

#include "widgets/measure_n.h"

#include "widgets/measure_text.h"

measure_n::measure_n(QWidget* parent) : measure(parent) {}

QString measure_n::tidied(const QString& text) const { return measure_n_after_leaving(text); }

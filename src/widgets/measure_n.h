#pragma once
// The length field for offsets in which an empty text and the sign of a zero mean something:
// as measure, but a zero is tidied to "0.00" or "-0.00" on leaving.
#include "widgets/measure.h"

class measure_n : public measure {
    Q_OBJECT
public:
    explicit measure_n(QWidget* parent = nullptr);

protected:
    QString tidied(const QString& text) const override;
};

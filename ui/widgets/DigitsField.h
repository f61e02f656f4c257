// A text field for whole numbers: typed non-digits are refused, pasted ones removed at once.
#pragma once

#include <QLineEdit>

#include "ui/domain_names.h"

namespace calmora::ui {

class DigitsField : public QLineEdit {
    Q_OBJECT

  public:
    explicit DigitsField(QWidget* parent = nullptr);

    // An empty field reads as 0, which callers treat as "nothing entered".
    qint64 value() const;
    void setValue(qint64 value);

  signals:
    void valueChanged(qint64 value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void stripNonDigits();
};

// The digits of a text, in order; what the field keeps of anything pasted into it.
QString digitsOnly(const QString& text);

} // namespace calmora::ui

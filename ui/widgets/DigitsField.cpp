// Digit filtering. A validator would silently reject a whole paste; stripping keeps the digits the user
// meant.
#include "ui/widgets/DigitsField.h"

#include <QKeyEvent>

#include "ui/domain_names.h"

namespace calmora::ui {

// Keeps only the ASCII digits 0 to 9, so other scripts' digits are dropped too; for example "1
// 2a3" gives "123", and text with no digits gives an empty string.
QString digitsOnly(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

DigitsField::DigitsField(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhDigitsOnly);
    // A user edit that leaves a non-digit sends textChanged twice: once with the raw text, and
    // once, while signals are blocked, with the cleaned text. valueChanged is sent once, after
    // stripping, so it always reads the cleaned text.
    connect(this, &QLineEdit::textChanged, this, [this] {
        stripNonDigits();
        emit valueChanged(value());
    });
}

qint64 DigitsField::value() const {
    bool ok = false;
    // toLongLong fails on an empty field and on digits beyond the qint64 range, and both read as
    // 0.
    const qint64 number = text().toLongLong(&ok);
    return ok ? number : 0;
}

void DigitsField::setValue(qint64 value) {
    // A negative value shows as 0, because the field can hold no minus sign.
    setText(QString::number(qMax<qint64>(0, value)));
}

void DigitsField::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers shortcutKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString typed = event->text();
    // Refuses one printable non-digit typed without Ctrl, Alt or Meta. Accepting the event keeps
    // it from reaching the parent; shortcuts, arrows and deletions go on to QLineEdit.
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & shortcutKeys) &&
        !(typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9'))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitsField::stripNonDigits() {
    const QString current = text();
    const QString digits = digitsOnly(current);
    if (digits == current)
        return;
    // Keep the cursor after the same digit it followed.
    const int cursorDigits = digitsOnly(current.left(cursorPosition())).size();
    const QSignalBlocker blocker(this);
    setText(digits);
    setCursorPosition(cursorDigits);
}

} // namespace calmora::ui

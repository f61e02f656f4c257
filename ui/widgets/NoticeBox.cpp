// The boxed message (see NoticeBox.h).
#include "ui/widgets/NoticeBox.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

NoticeBox::NoticeBox(Tone tone, QWidget* parent) : QWidget(parent), tone_(tone) {
    setAttribute(Qt::WA_StyledBackground);
    // The application's style sheet colours the box and its texts by this property.
    setProperty("tone", QLatin1String(tone == Tone::Warning ? "warning"
                                      : tone == Tone::Alert ? "alert"
                                                            : "note"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // Every tone shows the same warning icon; only its colour differs, and notes use the muted
    // ink.
    const QColor iconInk = tone == Tone::Warning ? theme::kWarning
                           : tone == Tone::Alert ? theme::kDanger
                                                 : theme::kMuted;
    row->addWidget(new IconView(IconKind::Warning, 16, iconInk, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    heading_ = new QLabel(this);
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);
    heading_->setFont(textFont(theme::kTextBody, QFont::Bold));
    // Stays hidden until setTexts gives a non-empty heading.
    heading_->hide();
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(textFont(13));
    texts->addWidget(heading_);
    texts->addWidget(text_);
    row->addLayout(texts, 1);
}

void NoticeBox::setTexts(const QString& heading, const QString& text) {
    heading_->setText(heading);
    heading_->setVisible(!heading.isEmpty());
    text_->setText(text);
    // When there is a heading, it is the accessible name and the text is the description. Without
    // a heading, the text becomes the name and the description is cleared, so nothing is read
    // twice.
    setAccessibleName(heading.isEmpty() ? text : heading);
    setAccessibleDescription(heading.isEmpty() ? QString() : text);
}

QString NoticeBox::heading() const {
    return heading_->text();
}

QString NoticeBox::text() const {
    return text_->text();
}

bool NoticeBox::event(QEvent* event) {
    // An alert that appears is read out at once, as a role="alert" element would be.
    if (event->type() == QEvent::Show && tone_ == Tone::Alert) {
        // Sent on every Show event, so hiding the alert and showing it again announces it again.
        // Warnings and notes stay silent.
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    return QWidget::event(event);
}

} // namespace calmora::ui

// The running time in large figures (see ElapsedLabel.h).
#include "ui/widgets/ElapsedLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include "domain/shell/shell_state.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// A static text named by the time it shows; its value is the same text, for readers that follow values.
class ElapsedLabelAccessible : public QAccessibleWidget {
  public:
    explicit ElapsedLabelAccessible(ElapsedLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        auto* label = static_cast<ElapsedLabel*>(widget());
        if (t == QAccessible::Name || t == QAccessible::Value)
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* elapsedLabelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("calmora::ui::ElapsedLabel") && object && object->isWidgetType())
        return new ElapsedLabelAccessible(static_cast<ElapsedLabel*>(object));
    return nullptr;
}

} // namespace

ElapsedLabel::ElapsedLabel(int pixelSize, QWidget* parent)
    : QWidget(parent), font_(figureFont(pixelSize, QFont::Medium)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(elapsedLabelFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Opaque on the card's surface: a new figure then repaints this label alone, not the card beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setElapsed(0);
}

void ElapsedLabel::setElapsed(qint64 milliseconds) {
    if (milliseconds == elapsed_)
        return;
    elapsed_ = milliseconds;
    const QString text = QString::fromStdString(formatElapsed(milliseconds));
    if (text == text_)
        return;
    const bool resized = text.size() != text_.size();
    text_ = text;
    if (resized)
        updateGeometry();
    update();
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleValueChangeEvent valued(this, text_);
    QAccessible::updateAccessibility(&valued);
}

QSize ElapsedLabel::sizeHint() const {
    const QFontMetrics metrics(font_);
    return {metrics.horizontalAdvance(text_) + 2, metrics.height()};
}

void ElapsedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::kSurface);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(theme::kInk);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

} // namespace calmora::ui

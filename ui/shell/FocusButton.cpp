// Focus button painting. Painted by hand so that the label and the ticking figure can use different faces
// and the button's width does not jump every second (the figure is monospaced).
#include "ui/shell/FocusButton.h"

#include <QAccessible>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"

namespace calmora::ui {

namespace {

// sizeHint and paintEvent lay out the same icon, gaps and padding from these constants, so the
// width requested is the width painted.
constexpr int kHeight = 42;
constexpr int kPadding = 18;
constexpr int kIcon = 16;
constexpr int kGap = 8;

} // namespace

FocusButton::FocusButton(const Localization& localization, QWidget* parent)
    : QAbstractButton(parent), loc_(localization) {
    setObjectName(QStringLiteral("focusButton"));
    setProperty("guideTarget", QStringLiteral("start-focus"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    // The pulse runs 0 → 1 → 0 over 1800 ms and loops forever (loop count -1) while it is started.
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0.0);
    pulse_->setKeyValueAt(0.5, 1.0);
    pulse_->setEndValue(0.0);
    pulse_->setDuration(1800);
    pulse_->setLoopCount(-1);
    // Each animation step only schedules a repaint; paintEvent reads the current value for the
    // dot's halo.
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&loc_, &Localization::languageChanged, this, &FocusButton::refresh);
    // Sets the text, the status property and the fixed width before the first paint.
    refresh();
}

// Identical repeated calls return early, so a caller pushing the same state and elapsed time
// causes no relayout or repaint.
void FocusButton::setStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    if (state == state_ && elapsedMilliseconds == elapsed_)
        return;
    state_ = state;
    elapsed_ = elapsedMilliseconds;
    refresh();
}

void FocusButton::setReducedMotion(bool reduced) {
    reducedMotion_ = reduced;
    refresh();
}

QString FocusButton::label() const {
    switch (state_) {
    case FocusButtonState::Running:
        return loc_.text("focusRunning", "calendar");
    case FocusButtonState::Pending:
        return loc_.text("focusPending", "calendar");
    case FocusButtonState::Idle:
        break;
    }
    // Idle breaks out of the switch and falls through to this label.
    return loc_.text("startFocus", "calendar");
}

// The figure is empty in every state but Running; sizeHint and paintEvent test that emptiness to
// leave out the figure and its gap.
QString FocusButton::figure() const {
    return state_ == FocusButtonState::Running ? QString::fromStdString(formatElapsed(elapsed_)) : QString();
}

void FocusButton::refresh() {
    // The array is indexed by the enum's integer value, so its order has to follow that of
    // FocusButtonState.
    static const char* const statusNames[] = {"idle", "running", "pending"};
    setProperty("focusStatus", QString::fromLatin1(statusNames[static_cast<int>(state_)]));
    // One string feeds both the button text and the accessible name, so screen readers hear the
    // elapsed time together with the label.
    const QString text = figure().isEmpty() ? label() : label() + QLatin1Char(' ') + figure();
    setText(text);
    setAccessibleName(text);
    // The pulse is started only when it is not already running, so calls made while running do not
    // restart it from 0; any other state or reduced motion stops it.
    const bool animate = state_ == FocusButtonState::Running && !reducedMotion_;
    if (animate && pulse_->state() != QAbstractAnimation::Running)
        pulse_->start();
    else if (!animate)
        pulse_->stop();
    updateGeometry();
    // Fixing the width to the hint makes the layout give the button exactly the width it paints.
    // Idle width is 18·2 + 16 + 8 = 60 plus the label's advance; running adds 8 plus the figure's
    // advance.
    setFixedWidth(sizeHint().width());
    update();
}

QSize FocusButton::sizeHint() const {
    const QFontMetrics labelMetrics(textFont(theme::kTextBody, QFont::Bold));
    int width = kPadding * 2 + kIcon + kGap + labelMetrics.horizontalAdvance(label());
    if (!figure().isEmpty())
        width += kGap + QFontMetrics(figureFont(theme::kTextBody, QFont::Medium)).horizontalAdvance(figure());
    return {width, kHeight};
}

void FocusButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FocusButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FocusButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by one pixel leaves room for the 1-px border; half the height as radius gives
    // fully round ends, 20 for the 40-px pill of a 42-px button.
    const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = pill.height() / 2;

    QColor fill = theme::kAccent;
    QColor ink = theme::kOnAccent;
    QPen border = Qt::NoPen;
    // Disabled wins over every state, and hover or press tints only an enabled idle button.
    if (!isEnabled()) {
        fill = theme::kSurfaceMuted;
        ink = theme::kFaint;
    } else if (state_ == FocusButtonState::Running) {
        fill = theme::kAccentSoft;
        ink = theme::kAccent;
        border = QPen(theme::kAccentLine, 1);
    } else if (state_ == FocusButtonState::Pending) {
        fill = theme::kWarningSoft;
        ink = theme::kWarning;
        border = QPen(theme::kWarning.lighter(150), 1);
    } else if (hovered_ || isDown()) {
        fill = theme::kAccentHover;
    }
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, radius, radius);
    // The focus ring sits one pixel inside the pill with a radius one smaller, so it follows the
    // pill's outline.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::kInk, 2));
        painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    qreal x = kPadding;
    // The icon box is centred vertically: (42 − 16) / 2 = 13 from the top.
    const QRectF iconRect(x, (height() - kIcon) / 2.0, kIcon, kIcon);
    if (state_ == FocusButtonState::Running) {
        // With reduced motion the glow is held at 0, leaving the halo at its smallest, faintest
        // form.
        const qreal glow = reducedMotion_ ? 0.0 : pulse_->currentValue().toReal();
        QColor halo = ink;
        // The halo's alpha moves from 0.18 to 0.38 and its radius from 6.5 to 8 as the glow goes
        // from 0 to 1.
        halo.setAlphaF(0.18 + 0.2 * glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(iconRect.center(), 6.5 + 1.5 * glow, 6.5 + 1.5 * glow);
        painter.setBrush(ink);
        painter.drawEllipse(iconRect.center(), 4, 4);
    } else {
        paintIcon(painter, state_ == FocusButtonState::Pending ? IconKind::Clock : IconKind::Play, iconRect,
                  ink);
    }
    x += kIcon + kGap;

    const QFont labelFont = textFont(theme::kTextBody, QFont::Bold);
    painter.setFont(labelFont);
    painter.setPen(ink);
    const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(label());
    // The extra pixel keeps a fractional text advance from being clipped by the label rectangle.
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    x += labelWidth + kGap;
    if (!figure().isEmpty()) {
        painter.setFont(figureFont(theme::kTextBody, QFont::Medium));
        // The figure takes all width left after the label; the width fixed in refresh already made
        // room for it.
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, figure());
    }
}

} // namespace calmora::ui

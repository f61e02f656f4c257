// Focus button painting. Painted by hand so that the label and the ticking figure can use different faces
// and the button's width does not jump every second (the figure is monospaced): a tick then repaints the
// figure alone, and the pulse only the dot.
#include "ui/widgets/FocusButton.h"

#include <QAccessible>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "domain/shell/shell_state.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Both kinds share this height; sizeHint and minimumSizeHint return it, and setFixedHeight pins
// it.
constexpr int kHeight = 42;

// The sizes of the two kinds: the top bar's, and the smaller one that fills a card.
struct Metrics {
    int padding;
    int icon;
    int gap;
    int textSize;
};
// Padding on each side, icon square, gap between icon, label and figure, and text pixel size: the
// bar kind, then the card kind.
constexpr Metrics kBarMetrics{18, 16, 8, theme::kTextBody};
constexpr Metrics kCardMetrics{12, 14, 6, 13};

} // namespace

FocusButton::FocusButton(const Localization& localization, QWidget* parent)
    : QAbstractButton(parent), loc_(localization) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Qt tracks the pointer and repaints on entering and leaving; paintEvent reads underMouse().
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kHeight);
    // The glow runs 0 to 1 to 0 over 1800 ms and loops without end. Each step repaints only the
    // icon square grown by 4 px on each side, which covers the halo's largest radius of 8 (a 16 px
    // icon gives 8 + 4).
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0.0);
    pulse_->setKeyValueAt(0.5, 1.0);
    pulse_->setEndValue(0.0);
    pulse_->setDuration(1800);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this,
            [this] { update(contentLayout().icon.adjusted(-4, -4, 4, 4).toAlignedRect()); });
    // A new language changes the label, and with it the width.
    connect(&loc_, &Localization::languageChanged, this, &FocusButton::refresh);
    refresh();
}

void FocusButton::setStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    if (state == state_ && elapsedMilliseconds == elapsed_)
        return;
    // With the state unchanged, a tick that leaves the figure's text the same returns without a
    // repaint. In Idle and Pending the figure is always empty, so any new elapsed time returns
    // here.
    if (state == state_) {
        const QString before = figure();
        elapsed_ = elapsedMilliseconds;
        const QString after = figure();
        if (after == before)
            return;
        // Monospaced digits: the same number of characters keeps the width, and only the figure changes.
        if (after.size() == before.size()) {
            setAccessibleName(spokenName(label() + QLatin1Char(' ') + after));
            update(figureRect());
            return;
        }
    }
    // A new state, or a figure whose length changed, needs the full refresh so the width is
    // measured again.
    state_ = state;
    elapsed_ = elapsedMilliseconds;
    refresh();
}

// The repaint draws the dot at rest once the pulse stops.
void FocusButton::setReducedMotion(bool reduced) {
    if (reduced == reducedMotion_)
        return;
    reducedMotion_ = reduced;
    syncPulse();
    update();
}

// Switches between the card's expanding width and the bar's fixed width, which refresh sets.
void FocusButton::setFillsWidth(bool fills) {
    fillsWidth_ = fills;
    refresh();
}

bool FocusButton::pulsing() const {
    return pulse_->state() == QAbstractAnimation::Running;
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
    return loc_.text("startFocus", "calendar");
}

QString FocusButton::figure() const {
    return state_ == FocusButtonState::Running ? QString::fromStdString(formatElapsed(elapsed_)) : QString();
}

QFont FocusButton::labelFont() const {
    return textFont(fillsWidth_ ? kCardMetrics.textSize : kBarMetrics.textSize, QFont::Bold);
}

QFont FocusButton::figureFaceFont() const {
    return figureFont(fillsWidth_ ? kCardMetrics.textSize : kBarMetrics.textSize, QFont::Medium);
}

// Icon, gap and label, plus a gap and the figure when running; the bar's idle button is 16 + 8 +
// the label's advance.
int FocusButton::contentWidth() const {
    const Metrics& m = fillsWidth_ ? kCardMetrics : kBarMetrics;
    int width = m.icon + m.gap + QFontMetrics(labelFont()).horizontalAdvance(label());
    if (!figure().isEmpty())
        width += m.gap + QFontMetrics(figureFaceFont()).horizontalAdvance(figure());
    return width;
}

FocusButton::Layout FocusButton::contentLayout() const {
    const Metrics& m = fillsWidth_ ? kCardMetrics : kBarMetrics;
    const QFontMetrics labelMetrics(labelFont());
    const QString figureText = figure();
    const int figureWidth =
        figureText.isEmpty() ? 0 : QFontMetrics(figureFaceFont()).horizontalAdvance(figureText);
    const int fixedPart = m.icon + m.gap + (figureText.isEmpty() ? 0 : m.gap + figureWidth);
    // What the label may take: all it needs, or on a narrow card what is left beside icon and figure.
    const int room = std::max(0, width() - 2 * m.padding - fixedPart);
    const int fullWidth = labelMetrics.horizontalAdvance(label());
    Layout l;
    // Compared in whole pixels as the size hint counts them: eliding by the exact width could cut a label
    // the hint made room for.
    l.labelText = fullWidth <= room ? label() : labelMetrics.elidedText(label(), Qt::ElideRight, room);
    const int labelWidth = labelMetrics.horizontalAdvance(l.labelText);
    const int content = fixedPart + labelWidth;
    // Centred on a card but never nearer the edge than the padding; content wider than the button
    // starts at the padding.
    const int left = fillsWidth_ ? std::max(m.padding, (width() - content) / 2) : m.padding;
    l.icon = QRectF(left, (height() - m.icon) / 2.0, m.icon, m.icon);
    l.label = QRectF(left + m.icon + m.gap, 0, labelWidth + 2, height());
    if (!figureText.isEmpty()) {
        const int x = left + m.icon + m.gap + labelWidth + m.gap;
        l.figure = QRect(x, 0, figureWidth + 2, height());
    }
    return l;
}

QRect FocusButton::figureRect() const {
    return contentLayout().figure;
}

// Starting only from a stopped state keeps a running glow from restarting at 0 on every refresh.
void FocusButton::syncPulse() {
    // Only while it can be seen: a hidden page's button sets no animation timer.
    const bool animate = state_ == FocusButtonState::Running && !reducedMotion_ && isVisible();
    if (animate && pulse_->state() != QAbstractAnimation::Running)
        pulse_->start();
    else if (!animate && pulse_->state() != QAbstractAnimation::Stopped)
        pulse_->stop();
}

// Showing and hiding change isVisible, which syncPulse reads.
void FocusButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    syncPulse();
}

// text() holds the label and figure set by the last refresh.
void FocusButton::setSubject(const QString& subject) {
    subject_ = subject;
    setAccessibleName(spokenName(text()));
}

QString FocusButton::spokenName(const QString& text) const {
    return subject_.isEmpty() ? text : text + QStringLiteral(", ") + subject_;
}

void FocusButton::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    syncPulse();
}

void FocusButton::refresh() {
    // Indexed by the enum's value, so these names must stay in the order Idle, Running, Pending.
    static const char* const statusNames[] = {"idle", "running", "pending"};
    setProperty("focusStatus", QString::fromLatin1(statusNames[static_cast<int>(state_)]));
    const QString text = figure().isEmpty() ? label() : label() + QLatin1Char(' ') + figure();
    setText(text);
    setAccessibleName(spokenName(text));
    syncPulse();
    // Undoes the fixed width that an earlier non-filling refresh set.
    if (fillsWidth_) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        // The bar's width follows its content, for example 2 × 18 + 16 + 8 + the label's advance
        // when idle.
        setFixedWidth(sizeHint().width());
    }
    updateGeometry();
    update();
}

QSize FocusButton::sizeHint() const {
    const Metrics& m = fillsWidth_ ? kCardMetrics : kBarMetrics;
    return {2 * m.padding + contentWidth(), kHeight};
}

// On a card only the padding and the icon are required (2 × 12 + 14 = 38), so the label may elide
// down to nothing.
QSize FocusButton::minimumSizeHint() const {
    if (!fillsWidth_)
        return sizeHint();
    return {2 * kCardMetrics.padding + kCardMetrics.icon, kHeight};
}

void FocusButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = pill.height() / 2;

    QColor fill = theme::kAccent;
    QColor ink = theme::kOnAccent;
    QPen border = Qt::NoPen;
    // Disabled wins over any state, and running or pending wins over hover, so only an idle button
    // shows the hover tint.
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
        border = QPen(theme::kWarningLine, 1);
    } else if (underMouse() || isDown()) {
        fill = theme::kAccentHover;
    }
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, radius, radius);
    if (showsFocusRing(this)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::kInk, 2));
        painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    const Layout l = contentLayout();
    if (state_ == FocusButtonState::Running) {
        // Without the pulse (reduced motion or hidden) the halo rests at alpha 0.18 and radius
        // 6.5; at its peak it reaches 0.38 and 8.
        const qreal glow = pulsing() ? pulse_->currentValue().toReal() : 0.0;
        QColor halo = ink;
        halo.setAlphaF(0.18 + 0.2 * glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(l.icon.center(), 6.5 + 1.5 * glow, 6.5 + 1.5 * glow);
        painter.setBrush(ink);
        painter.drawEllipse(l.icon.center(), 4, 4);
    } else {
        paintIcon(painter, state_ == FocusButtonState::Pending ? IconKind::Clock : IconKind::Play, l.icon,
                  ink);
    }

    painter.setFont(labelFont());
    painter.setPen(ink);
    // Draws labelText, which may be elided, rather than the full label.
    painter.drawText(l.label, Qt::AlignVCenter | Qt::AlignLeft, l.labelText);
    if (!l.figure.isEmpty()) {
        painter.setFont(figureFaceFont());
        painter.drawText(l.figure, Qt::AlignVCenter | Qt::AlignLeft, figure());
    }
}

} // namespace calmora::ui

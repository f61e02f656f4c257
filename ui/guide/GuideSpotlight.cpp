// The guide's spotlight (see GuideSpotlight.h).
#include "ui/guide/GuideSpotlight.h"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "domain/guide/spotlight_geometry.h"
#include "ui/guide/GuidePanels.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/plain_label.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The dynamic property that marks a widget as a guide target. findTarget compares its string value
// with the step's target, and setting it on a widget later raises the DynamicPropertyChange that
// makes the filter measure again.
constexpr const char* kTargetProperty = "guideTarget";

// The far edges are left + width and top + height, one past the last pixel, unlike QRect::right()
// and bottom(). For example, QRect(10, 20, 30, 40) gives 10, 20, 40, 60.
Box boxOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Converts back to a QRect, clamping a negative width or height to zero so that a box with no room
// becomes an empty rectangle instead of an inverted one.
QRect rectOf(const Box& b) {
    return {b.left, b.top, std::max(0, b.width()), std::max(0, b.height())};
}

QLabel* cardLabel(const char* name, QWidget* parent, const QFont& font) {
    auto* label = plainLabel(name, parent);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

// A small filled circle before the hint.
class HintDot : public QWidget {
  public:
    explicit HintDot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::kAccent);
        p.drawEllipse(rect());
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------

SpotlightMask::SpotlightMask(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guideMask"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void SpotlightMask::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), theme::kGuideMask);
}

// Every pointer event ends here: nothing outside the rectangle can be pressed, dragged or scrolled.
void SpotlightMask::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void SpotlightMask::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void SpotlightMask::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void SpotlightMask::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void SpotlightMask::wheelEvent(QWheelEvent* event) {
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------

SpotlightRing::SpotlightRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guideFocusRing"));
    // The ring's stroke and glow lie over the edge of the open rectangle, so presses there have to
    // pass through to the target below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

// Grows the rectangle by kGlow on each side: a rect at (10, 10) of 100 by 40 puts the ring at (6,
// 6), 108 by 48. paintEvent shrinks it back by the same amount to find the framed rectangle.
void SpotlightRing::frame(const QRect& rect) {
    setGeometry(rect.adjusted(-kGlow, -kGlow, kGlow, kGlow));
}

void SpotlightRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    // The glow: strokes that fade outwards over the masks.
    for (int i = kGlow; i >= 1; --i) {
        QColor glow = theme::kGuideRing;
        // The stroke nearest the rectangle is strongest and each one further out is fainter: i = 1
        // gives 0.28, 2 gives 0.21, 3 gives 0.14 and 4 gives 0.07.
        glow.setAlphaF(0.28 * (1.0 - qreal(i - 1) / kGlow));
        p.setPen(QPen(glow, 1.0));
        p.setBrush(Qt::NoBrush);
        // The half-pixel offsets centre each 1 px stroke on the i-th pixel row outside the
        // rectangle. The corner radius grows with i so the strokes stay concentric.
        p.drawRoundedRect(inner.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5), 12 + i, 12 + i);
    }
    // The ring: 2 px inside the rectangle's edge.
    p.setPen(QPen(theme::kGuideRing, 2));
    // Inset by 1 so the 2 px pen, centred on that line, covers the first two pixels inside the
    // edge. Its radius keeps it close to the glow's 12 + i.
    p.drawRoundedRect(inner.adjusted(1, 1, -1, -1), 11, 11);
}

// ---------------------------------------------------------------------------------------------------------

GuideCoachmark::GuideCoachmark(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("guideCoachmark"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(kCoachmarkWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 10);
    shadow->setColor(theme::kChartTooltipShadow);
    setGraphicsEffect(shadow);
    hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 14, 18);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    position_ = cardLabel("guideStepPosition", this, figureFont(theme::kTextSmall, QFont::Medium));
    // The position, such as 2 / 5, stays on one line, and its stretch factor of 1 pushes the exit
    // button to the right edge.
    position_->setWordWrap(false);
    top->addWidget(position_, 1, Qt::AlignVCenter);
    exit_ = new IconButton(IconKind::Close, this);
    exit_->setObjectName(QStringLiteral("guideStepExit"));
    exit_->setDiameter(30);
    exit_->setIconSize(14);
    exit_->setFilled(false);
    top->addWidget(exit_);
    layout->addLayout(top);

    title_ = cardLabel("guideStepTitle", this, textFont(theme::kTextLarge, QFont::Bold));
    title_->setContentsMargins(0, 0, 6, 0);
    layout->addWidget(title_);
    description_ = cardLabel("guideStepDescription", this, textFont(13));
    description_->setContentsMargins(0, 0, 6, 0);
    layout->addWidget(description_);

    hintRow_ = new QWidget(this);
    auto* hint = new QHBoxLayout(hintRow_);
    hint->setContentsMargins(0, 2, 0, 0);
    hint->setSpacing(8);
    hint->addWidget(new HintDot(hintRow_), 0, Qt::AlignVCenter);
    hint_ = cardLabel("guideStepHint", hintRow_, textFont(theme::kTextSmall, QFont::Bold));
    hint->addWidget(hint_, 1);
    layout->addWidget(hintRow_);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 6, 6, 0);
    skip_ = new QPushButton(this);
    skip_->setObjectName(QStringLiteral("guideStepSkip"));
    skip_->setProperty("role", QStringLiteral("link"));
    skip_->setCursor(Qt::PointingHandCursor);
    actions->addWidget(skip_);
    actions->addStretch(1);
    next_ = new QPushButton(this);
    next_->setObjectName(QStringLiteral("guideStepNext"));
    next_->setProperty("role", QStringLiteral("primary"));
    next_->setCursor(Qt::PointingHandCursor);
    next_->setLayoutDirection(Qt::RightToLeft);
    next_->setIcon(makeIcon(IconKind::ArrowRight, theme::kOnAccent, 14));
    actions->addWidget(next_);
    layout->addLayout(actions);

    connect(exit_, &IconButton::clicked, this, &GuideCoachmark::exitRequested);
    connect(skip_, &QPushButton::clicked, this, &GuideCoachmark::skipRequested);
    connect(next_, &QPushButton::clicked, this, &GuideCoachmark::nextRequested);
    connect(&loc_, &Localization::languageChanged, this, &GuideCoachmark::retranslate);
}

// Only the step's address is compared. The same step again updates the texts without a NameChanged
// event, and a new step is announced only while the card is visible. The task and step are kept as
// pointers and read again by retranslate on each language change, so they must stay alive until a
// later call replaces them.
void GuideCoachmark::setStep(const GuideTask& task, const GuideStep& step, int number, int count) {
    const bool changed = step_ != &step;
    task_ = &task;
    step_ = &step;
    number_ = number;
    count_ = count;
    retranslate();
    if (changed && isVisible()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void GuideCoachmark::retranslate() {
    exit_->setLabel(loc_.text("exit", "guides"));
    skip_->setText(loc_.text("skipTask", "guides"));
    if (!step_)
        return;
    position_->setText(QStringLiteral("%1 / %2").arg(number_).arg(count_));
    title_->setText(loc_.text(step_->titleKey, "guides"));
    description_->setText(loc_.text(step_->descriptionKey, "guides"));
    // A step with an action label shows the hint row and hides Next; a step without one does the
    // reverse, so exactly one of the two is visible.
    hintRow_->setVisible(step_->actionLabelKey.has_value());
    if (step_->actionLabelKey)
        hint_->setText(loc_.text(*step_->actionLabelKey, "guides"));
    next_->setVisible(!step_->actionLabelKey);
    // The last step says finish instead of next: number 5 of count 5 gives finish, 4 of 5 gives
    // next, and a number past the count also gives finish.
    next_->setText(loc_.text(number_ >= count_ ? "finish" : "next", "guides"));
    setAccessibleName(title_->text());
    setAccessibleDescription(description_->text());
    fitHeight();
}

void GuideCoachmark::fitHeight() {
    // adjustSize would take the wrapped labels' own hints, made for another width, and cut the
    // description short: the layout gives the height for the card's width.
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    resize(width(), std::max(height, layout()->totalMinimumSize().height()));
}

// ---------------------------------------------------------------------------------------------------------

GuideSpotlight::GuideSpotlight(const Localization& localization, QWidget* host, QObject* parent)
    : QObject(parent), loc_(localization), host_(host) {
    // Created in stacking order: masks, ring, card, then notice. A later sibling paints above an
    // earlier one, so the ring lies over the masks and the card over both.
    for (auto& mask : masks_)
        mask = new SpotlightMask(host);
    ring_ = new SpotlightRing(host);
    card_ = new GuideCoachmark(localization, host);
    notice_ = new QLabel(host);
    notice_->setObjectName(QStringLiteral("guideLocating"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setFont(textFont(13, QFont::Bold));
    notice_->setContentsMargins(16, 10, 16, 10);
    notice_->setAttribute(Qt::WA_StyledBackground);
    notice_->hide();

    connect(card_, &GuideCoachmark::exitRequested, this, &GuideSpotlight::exitRequested);
    connect(card_, &GuideCoachmark::skipRequested, this, &GuideSpotlight::skipRequested);
    connect(card_, &GuideCoachmark::nextRequested, this, &GuideSpotlight::nextRequested);
    // The notice is anchored at its bottom-right corner, so a new text of another width needs a
    // new size and then a new position.
    connect(&loc_, &Localization::languageChanged, this, [this] {
        notice_->setText(loc_.text("locating", "guides"));
        notice_->adjustSize();
        placeNotice();
    });
    notice_->setText(loc_.text("locating", "guides"));
}

// active_ is true exactly while the application filter is installed, so the filter is removed only
// when it was added.
GuideSpotlight::~GuideSpotlight() {
    if (active_)
        qApp->removeEventFilter(this);
}

// Each piece is a QPointer that turns null once the host deletes it. Removing the nulls leaves the
// surviving pieces, seven when none is gone, in bottom-first order.
QList<QWidget*> GuideSpotlight::pieces() const {
    QList<QWidget*> all;
    for (const auto& mask : masks_)
        all << mask;
    all << ring_ << card_ << notice_;
    all.removeAll(nullptr);
    return all;
}

// A new target name drops the cached target, the scrolled-into-view mark and the rectangle, so the
// new target is searched for and scrolled to once. The same name keeps them and does not undo
// scrolling the user has done.
void GuideSpotlight::showStep(const GuideTask& task, const GuideStep& step, int number, int count) {
    const QString name = QString::fromStdString(step.target);
    if (name != targetName_) {
        targetName_ = name;
        target_ = nullptr;
        scrolled_ = nullptr;
        rect_.reset();
    }
    card_->setStep(task, step, number, count);
    if (!active_) {
        active_ = true;
        qApp->installEventFilter(this);
    }
    measure();
}

void GuideSpotlight::stop() {
    if (!active_)
        return;
    active_ = false;
    qApp->removeEventFilter(this);
    targetName_.clear();
    target_ = nullptr;
    scrolled_ = nullptr;
    rect_.reset();
    for (QWidget* piece : pieces())
        piece->hide();
}

QWidget* GuideSpotlight::findTarget() const {
    // The first visible widget of the frame that carries the name, in the order of the widget tree.
    for (QWidget* w : host_->findChildren<QWidget*>()) {
        // isVisible is false when any ancestor is hidden, so targets on hidden pages are passed
        // over. findChildren searches the whole tree, and the spotlight's own widgets never match.
        if (w->isVisible() && !isOwnWidget(w) && w->property(kTargetProperty).toString() == targetName_)
            return w;
    }
    return nullptr;
}

void GuideSpotlight::scrollIntoView(QWidget* target) {
    // Every scroll area around it, innermost first: vertically centred, horizontally as little as needed.
    for (QWidget* w = target->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(target))
            continue;
        // The vertical margin centres the target: a 600 px viewport and a 100 px target give 250
        // px above and below, and a target taller than the viewport gets 0. A horizontal margin of
        // 0 scrolls sideways only as far as needed.
        const int margin = std::max(0, (area->viewport()->height() - target->height()) / 2);
        area->ensureWidgetVisible(target, 0, margin);
    }
}

void GuideSpotlight::measure() {
    // Cleared first, so a change made while measuring can schedule the next measure.
    measurePending_ = false;
    if (!active_ || pieces().size() != 7)
        return;
    QWidget* target = findTarget();
    target_ = target;
    if (!target) {
        scrolled_ = nullptr;
        showLocating();
        return;
    }
    const WindowSize window{host_->width(), host_->height()};
    auto measured = [&] { return boxOf(QRect(target->mapTo(host_, QPoint(0, 0)), target->size())); };
    Box box = measured();
    // Scrolling happens at most once per target. The box is taken again afterwards because
    // scrolling moved the target, and the moved widgets also fire Move events, so the filter
    // schedules a further measure that sees the settled layout.
    if (needsScrolling(box, window) && scrolled_ != target) {
        scrolled_ = target;
        scrollIntoView(target);
        box = measured();
    }
    const Box framed = spotlightRect(box, window);
    const QRect rect = rectOf(framed);
    // A visible notice also counts as a change, because the pieces are then coming back from the
    // locating state and must repaint.
    const bool changed = rect_ != rect || notice_->isVisible();
    rect_ = rect;
    const auto around = spotlightMasks(framed, window);
    for (std::size_t i = 0; i < masks_.size(); ++i) {
        masks_[i]->setGeometry(rectOf(around[i]));
        // A mask whose box has no width or height is hidden rather than left as a zero-sized
        // widget.
        masks_[i]->setVisible(around[i].width() > 0 && around[i].height() > 0);
    }
    ring_->frame(rect);
    ring_->show();
    card_->fitHeight();
    const Point at = coachmarkPosition(framed, window);
    card_->move(at.x, at.y);
    card_->show();
    notice_->hide();
    if (changed)
        for (QWidget* piece : pieces())
            piece->update();
}

void GuideSpotlight::showLocating() {
    rect_.reset();
    for (const auto& mask : masks_)
        mask->hide();
    ring_->hide();
    card_->hide();
    notice_->adjustSize();
    placeNotice();
    // The notice is announced only when it turns from hidden to shown, not on each measure that
    // still finds no target.
    if (!notice_->isVisible()) {
        notice_->show();
        notice_->setAccessibleName(notice_->text());
        QAccessibleEvent event(notice_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Places the notice at the bottom-right corner, kNoticeMargin from both edges: a 1200 by 800 host
// and a 180 by 40 notice put it at (996, 736). The null check covers a notice the host has already
// deleted, since a host resize still calls here.
void GuideSpotlight::placeNotice() {
    if (!notice_)
        return;
    notice_->move(host_->width() - kNoticeMargin - notice_->width(),
                  host_->height() - kNoticeMargin - notice_->height());
}

// Many events from one layout pass collapse into one measure on the next turn of the event loop.
// The timer is tied to this object, so it does not fire after the spotlight is gone.
void GuideSpotlight::scheduleMeasure() {
    if (measurePending_)
        return;
    measurePending_ = true;
    QTimer::singleShot(0, this, &GuideSpotlight::measure);
}

// True for a piece or anything inside one, such as the card's buttons, so the spotlight's own
// moves and resizes never trigger another measure.
bool GuideSpotlight::isOwnWidget(const QWidget* widget) const {
    for (QWidget* piece : pieces())
        if (widget == piece || piece->isAncestorOf(widget))
            return true;
    return false;
}

bool GuideSpotlight::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A drop-down list or calendar that is open takes its own Escape first.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            !QApplication::activePopupWidget()) {
            // Escape without modifiers and with no popup open becomes exit and is consumed, so the
            // page never receives it.
            emit exitRequested();
            return true;
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::DynamicPropertyChange:
    case QEvent::ParentChange: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only widgets of the host's own window count, and never the spotlight's pieces, whose
        // repositioning by measure would otherwise start measuring again.
        if (!widget || widget->window() != host_->window() || isOwnWidget(widget))
            break;
        if (widget == host_)
            placeNotice();
        scheduleMeasure();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace calmora::ui

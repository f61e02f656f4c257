// The guide's checklist and invitation (see GuidePanels.h).
#include "ui/guide/GuidePanels.h"

#include <algorithm>

#include <QAccessible>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/plain_label.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// setGraphicsEffect hands the effect to the card. The offset of 10 casts the shadow below the
// card.
void addShadow(QWidget* card) {
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 10);
    shadow->setColor(theme::kChartTooltipShadow);
    card->setGraphicsEffect(shadow);
}

// Labels wrap, so long translations grow downward inside the panels' fixed widths instead of
// widening them.
QLabel* textLabel(const char* name, QWidget* parent, int pixelSize, QFont::Weight weight = QFont::Normal) {
    auto* label = plainLabel(name, parent);
    label->setWordWrap(true);
    label->setFont(textFont(pixelSize, weight));
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

GuideProgressBar::GuideProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guideProgressBar"));
    // The bar is a 3-pixel line. Only its fill fraction changes.
    setFixedHeight(3);
    // The animation drives the "fill" property from fill_ toward target_ in kAnimationMs, easing
    // out.
    animation_ = new QPropertyAnimation(this, "fill", this);
    animation_->setDuration(kAnimationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
}

// The share is clamped to [0, 1], so 1.4 becomes 1.0. With reduced motion the bar jumps to the new
// share. While hidden, only the target is recorded and showEvent catches up.
void GuideProgressBar::setTarget(qreal share) {
    share = std::clamp(share, 0.0, 1.0);
    // A repeated target returns early, so a running animation toward it is not restarted.
    if (share == target_)
        return;
    target_ = share;
    if (reducedMotion_) {
        animation_->stop();
        setFill(share);
    } else if (isVisible()) {
        glide();
    }
}

// This covers targets set while the bar was hidden. The bar glides on showing, or jumps when
// motion is reduced.
void GuideProgressBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (reducedMotion_)
        setFill(target_);
    else if (fill_ != target_)
        glide();
}

// The glide starts from the current fill, so a target changed mid-animation continues from where
// the bar is drawn.
void GuideProgressBar::glide() {
    animation_->stop();
    animation_->setStartValue(fill_);
    animation_->setEndValue(target_);
    animation_->start();
}

void GuideProgressBar::setFill(qreal fill) {
    fill_ = fill;
    update();
}

// A muted track is drawn first, then the accent fill across fill_ of the width. At 0.5 on a bar
// 300 wide, that is 150 pixels.
void GuideProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = rect();
    p.setBrush(theme::kSurfaceMuted);
    p.drawRoundedRect(r, 1.5, 1.5);
    // At zero no fill is drawn, so an empty bar shows no rounded sliver.
    if (fill_ > 0) {
        p.setBrush(theme::kAccent);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * fill_, r.height()), 1.5, 1.5);
    }
}

// ---------------------------------------------------------------------------------------------------------

GuideTaskRow::GuideTaskRow(int number, QWidget* parent) : QAbstractButton(parent), number_(number) {
    setObjectName(QStringLiteral("guideTaskRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void GuideTaskRow::setTask(const QString& title, const QString& statusText, TaskStatus status) {
    title_ = title;
    statusText_ = statusText;
    status_ = status;
    setAccessibleName(title);
    setAccessibleDescription(statusText);
    updateGeometry();
    update();
}

// kWidth − 24 matches the checklist's 12-pixel left and right content margins, so a row spans the
// inner width.
QSize GuideTaskRow::sizeHint() const {
    return {GuideChecklist::kWidth - 24, 54};
}

void GuideTaskRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 2-pixel focus outline inside the widget's rectangle.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool active = status_ == TaskStatus::InProgress;
    QColor back = Qt::transparent;
    // The in-progress tint wins over hover and press, so the active task stays marked while the
    // pointer is over it.
    if (active)
        back = theme::kAccentSoft;
    else if (underMouse() || isDown())
        back = theme::kSurfaceMuted;
    p.setPen(showsFocusRing(this) ? QPen(theme::kAccent, 2) : Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 12, 12);

    // The badge: a check on a filled circle when completed, otherwise the task's number; skipped tasks
    // wear a dashed outline.
    const QRectF badge(10, (height() - 24) / 2.0, 24, 24);
    if (status_ == TaskStatus::Completed) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme::kAccent);
        p.drawEllipse(badge);
        paintIcon(p, IconKind::Check, badge.adjusted(5, 5, -5, -5), theme::kOnAccent, 2.6);
    } else {
        QPen outline(active ? theme::kAccent : theme::kBorderStrong, 1.4);
        if (status_ == TaskStatus::Skipped)
            outline.setStyle(Qt::DashLine);
        p.setPen(outline);
        p.setBrush(theme::kSurface);
        p.drawEllipse(badge.adjusted(0.7, 0.7, -0.7, -0.7));
        p.setPen(active ? theme::kAccent : theme::kMuted);
        p.setFont(figureFont(theme::kTextSmall, QFont::Medium));
        p.drawText(badge, Qt::AlignCenter, QString::number(number_));
    }

    // Text starts past the badge (10 + 24, plus a 12-pixel gap) and stops 34 pixels before the
    // right edge, leaving room for the 16-pixel chevron drawn at width − 28.
    const int textLeft = 46;
    const int textRight = width() - 34;
    const QFont titleFace = textFont(13, QFont::Bold);
    const QFont statusFace = textFont(theme::kTextSmall);
    const QFontMetrics titleMetrics(titleFace);
    const QFontMetrics statusMetrics(statusFace);
    const int textHeight = titleMetrics.height() + statusMetrics.height();
    // The title and status lines are centred as one block of their combined font heights.
    const int top = (height() - textHeight) / 2;
    p.setPen(theme::kInk);
    p.setFont(titleFace);
    // Only the title is elided. The status text is drawn as it is and may be clipped by its
    // rectangle.
    p.drawText(QRect(textLeft, top, textRight - textLeft, titleMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(title_, Qt::ElideRight, textRight - textLeft));
    p.setPen(active ? theme::kAccent : theme::kMuted);
    p.setFont(statusFace);
    p.drawText(QRect(textLeft, top + titleMetrics.height(), textRight - textLeft, statusMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, statusText_);
    paintIcon(p, IconKind::ChevronRight, QRectF(width() - 28, (height() - 16) / 2.0, 16, 16), theme::kFaint);
}

// ---------------------------------------------------------------------------------------------------------

GuideChecklist::GuideChecklist(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("guideChecklist"));
    setAttribute(Qt::WA_StyledBackground);
    // The fixed width lets GuideLayer::place anchor the panel from its width after adjustSize.
    setFixedWidth(kWidth);
    addShadow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 14, 12, 12);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    // The 6-pixel left margin matches the bar row's margin, so the icon and the bar line up.
    header->setContentsMargins(6, 0, 0, 0);
    header->setSpacing(10);
    auto* icon = new IconView(IconKind::TaskList, 16, theme::kAccent, this);
    icon->setDisc(theme::kAccentSoft, 7);
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    label_ = textLabel("guideChecklistLabel", this, 11);
    progress_ = textLabel("guideChecklistProgress", this, theme::kTextBody, QFont::Bold);
    titles->addWidget(label_);
    titles->addWidget(progress_);
    header->addLayout(titles, 1);
    exit_ = new IconButton(IconKind::Close, this);
    exit_->setObjectName(QStringLiteral("guideChecklistExit"));
    exit_->setDiameter(30);
    exit_->setIconSize(14);
    exit_->setFilled(false);
    header->addWidget(exit_, 0, Qt::AlignTop);
    layout->addLayout(header);

    bar_ = new GuideProgressBar(this);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(6, 0, 6, 2);
    barRow->addWidget(bar_);
    layout->addLayout(barRow);

    // rowsBox_ holds the task rows only, so setRun can delete and rebuild them without touching
    // the header or the bar.
    rowsBox_ = new QWidget(this);
    auto* rows = new QVBoxLayout(rowsBox_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    layout->addWidget(rowsBox_);

    connect(exit_, &IconButton::clicked, this, &GuideChecklist::exitRequested);
    connect(&loc_, &Localization::languageChanged, this, &GuideChecklist::retranslate);
    retranslate();
}

// The run is always replaced. The rows are rebuilt only when a different definition object
// arrives, compared by address, so refreshes with the same definition keep the existing row
// widgets. Rows are numbered from 1 in task order.
void GuideChecklist::setRun(const GuideRun& run, const GuideDefinition& definition) {
    run_ = run;
    if (definition_ != &definition) {
        definition_ = &definition;
        qDeleteAll(rows_);
        rows_.clear();
        int number = 1;
        for (const GuideTask& task : definition.tasks) {
            auto* row = new GuideTaskRow(number++, rowsBox_);
            rowsBox_->layout()->addWidget(row);
            connect(row, &GuideTaskRow::clicked, this,
                    [this, id = QString::fromStdString(task.id)] { emit taskChosen(id); });
            rows_ << row;
        }
    }
    // Status texts, progress and the bar are all refreshed through retranslate, the same path as
    // language changes.
    retranslate();
}

void GuideChecklist::setReducedMotion(bool reduced) {
    bar_->setReducedMotion(reduced);
}

// The fixed texts are set first. Until setRun has supplied both a definition and a run, nothing
// else can be shown, so the method returns.
void GuideChecklist::retranslate() {
    label_->setText(loc_.text("guideLabel", "guides"));
    exit_->setLabel(loc_.text("exit", "guides"));
    setAccessibleName(loc_.text("taskListLabel", "guides"));
    if (!definition_ || !run_)
        return;
    const GuideProgress progress = guideProgress(&*run_, *definition_);
    // When every task is handled, the "ready" text replaces the count. With no tasks at all,
    // handled and total are both 0, so it reads "ready".
    const QString line =
        progress.handled == progress.total
            ? loc_.text("ready", "guides")
            : loc_.text("handled", "guides", {{"handled", progress.handled}, {"total", progress.total}});
    // The accessibility name event is sent only when the text actually changes, so a screen reader
    // hears the new progress once, not on every refresh.
    if (progress_->text() != line) {
        progress_->setText(line);
        QAccessibleEvent event(progress_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // The bar's share is handled over total, so 1 of 3 gives about 0.33. With no tasks the share
    // is 0 instead of a division by zero.
    bar_->setTarget(progress.total > 0 ? qreal(progress.handled) / progress.total : 0);
    // The loop is bounded by both the row count and the task count. Tasks without an entry in
    // taskStatuses show as not started.
    for (int i = 0; i < rows_.size() && i < int(definition_->tasks.size()); ++i) {
        const GuideTask& task = definition_->tasks[std::size_t(i)];
        auto it = run_->taskStatuses.find(task.id);
        const TaskStatus status = it == run_->taskStatuses.end() ? TaskStatus::NotStarted : it->second;
        rows_[i]->setTask(loc_.text(task.titleKey, "guides"), loc_.text(statusKey(status), "common"), status);
    }
}

// ---------------------------------------------------------------------------------------------------------

GuideInvitation::GuideInvitation(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("guideInvitation"));
    setAttribute(Qt::WA_StyledBackground);
    // The fixed width lets GuideLayer::place align the card's right edge from its width.
    setFixedWidth(kWidth);
    addShadow(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);
    auto* eye = new IconView(IconKind::Eye, 18, theme::kAccent, this);
    eye->setDisc(theme::kAccentSoft, 9);
    layout->addWidget(eye, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    title_ = textLabel("guideInvitationTitle", this, theme::kTextLarge, QFont::Bold);
    copy_ = textLabel("guideInvitationCopy", this, 13);
    column->addWidget(title_);
    column->addWidget(copy_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    view_ = new QPushButton(this);
    view_->setObjectName(QStringLiteral("guideInvitationView"));
    view_->setProperty("role", QStringLiteral("primary"));
    dismiss_ = new QPushButton(this);
    dismiss_->setObjectName(QStringLiteral("guideInvitationDismiss"));
    dismiss_->setProperty("role", QStringLiteral("quiet"));
    for (QPushButton* b : {view_, dismiss_})
        b->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(view_);
    buttons->addWidget(dismiss_);
    buttons->addStretch(1);
    column->addSpacing(6);
    column->addLayout(buttons);
    layout->addLayout(column, 1);

    connect(view_, &QPushButton::clicked, this, &GuideInvitation::viewRequested);
    connect(dismiss_, &QPushButton::clicked, this, &GuideInvitation::dismissRequested);
    connect(&loc_, &Localization::languageChanged, this, &GuideInvitation::retranslate);
    retranslate();
}

// The accessible name and description are taken from the translated title and copy, so they follow
// language changes too.
void GuideInvitation::retranslate() {
    title_->setText(loc_.text("inviteTitle", "guides"));
    copy_->setText(loc_.text("inviteCopy", "guides"));
    view_->setText(loc_.text("viewNew", "guides"));
    dismiss_->setText(loc_.text("dismiss", "guides"));
    setAccessibleName(title_->text());
    setAccessibleDescription(copy_->text());
}

void GuideInvitation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // It appears beside the user's work without taking focus: read it out as a status.
    announceStatus(this);
}

} // namespace calmora::ui

// A project card (see ProjectCard.h). The card is painted here (surface, border and the colour stripe);
// its parts are ordinary widgets.
#include "ui/planner/ProjectCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "domain/planner/week_summary.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/plain_label.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Width of the colour stripe in pixels; the left content margin adds it so nothing is drawn over
// the stripe.
constexpr int kStripe = 4;
// Corner radius shared by the surface fill, the stripe's clip and the border, so all three follow
// the same curve.
constexpr qreal kRadius = 18;

// Every card's edit, archive and delete buttons come from here: 32 px outline buttons with 15 px
// icons, sharing one object name per kind across all cards.
IconButton* cardButton(IconKind kind, const char* name, QWidget* parent) {
    auto* b = new IconButton(kind, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDiameter(32);
    b->setIconSize(15);
    b->setFilled(false);
    return b;
}

} // namespace

// Parses the stored text with QColor. Text it cannot read, an empty string for instance, gives an
// invalid colour, and the card then uses the first entry of PROJECT_COLORS.
QColor projectColour(const Project& project) {
    const QColor colour(QString::fromStdString(project.color));
    return colour.isValid() ? colour
                            : QColor(QLatin1String(PROJECT_COLORS[0].data(), PROJECT_COLORS[0].size()));
}

// The card keeps only the id and the resolved colour from `project`, not the project itself; the
// totals come in separately as `stats`.
ProjectCard::ProjectCard(const Localization& loc, const Project& project, ProjectStats stats, QWidget* parent)
    : QWidget(parent), id_(project.id), colour_(projectColour(project)) {
    setObjectName(QStringLiteral("projectCard"));
    const std::string name = project.name;
    // A card is a group named by its project, so its buttons are heard in it.
    setAccessibleWidgetRole(this, QAccessible::Grouping);
    setAccessibleName(QString::fromStdString(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kStripe + 18, 16, 14, 18);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    mark_ = new IconView(IconKind::Briefcase, 18, colour_, this);
    QColor tint = colour_;
    // The disc behind the briefcase uses the project colour at alpha 0x20 of 0xFF, a faint wash of
    // the same hue.
    tint.setAlpha(0x20);
    mark_->setDisc(tint, 9);
    top->addWidget(mark_, 0, Qt::AlignTop);
    top->addStretch(1);
    edit_ = cardButton(IconKind::Pencil, "projectEdit", this);
    // Each button's label carries the project name, so on a page of several cards assistive
    // technology can tell one card's "edit" from another's.
    edit_->setLabel(loc.text("edit", "projects", {{"name", name}}));
    archive_ = cardButton(IconKind::Archive, "projectArchive", this);
    archive_->setLabel(loc.text("archive", "projects", {{"name", name}}));
    delete_ = cardButton(IconKind::Trash, "projectDelete", this);
    delete_->setLabel(loc.text("delete", "projects", {{"name", name}}));
    for (IconButton* b : {edit_, archive_, delete_})
        top->addWidget(b, 0, Qt::AlignTop);
    layout->addLayout(top);

    name_ = plainLabel("projectName", this);
    name_->setText(QString::fromStdString(name));
    name_->setWordWrap(true);
    name_->setFont(titleFont(19));
    layout->addWidget(name_);
    goal_ = plainLabel("projectGoal", this);
    goal_->setWordWrap(true);
    goal_->setFont(textFont(13));
    // An empty description shows the "noGoal" text instead, and the dynamic "empty" property lets
    // style sheets tell that placeholder apart from a real goal.
    const bool hasGoal = !project.description.empty();
    goal_->setText(hasGoal ? QString::fromStdString(project.description) : loc.text("noGoal", "projects"));
    goal_->setProperty("empty", !hasGoal);
    layout->addWidget(goal_);
    layout->addStretch(1);

    auto* totals = new QHBoxLayout;
    totals->setSpacing(18);
    // Builds one figure-over-caption column, adds it to the totals row and returns the figure
    // label. The figure's accessible name joins figure and unit with a space, so both are read as
    // one phrase.
    auto total = [&](const char* name, const QString& figure, const QString& unit) {
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        auto* value = plainLabel(name, this);
        value->setText(figure);
        value->setFont(figureFont(22, QFont::Medium));
        auto* caption = plainLabel("projectTotalCaption", this);
        caption->setText(unit);
        caption->setFont(textFont(theme::kTextSmall));
        value->setAccessibleName(figure + QLatin1Char(' ') + unit);
        box->addWidget(value);
        box->addWidget(caption);
        totals->addLayout(box);
        return value;
    };
    // Hours are formatted from the minute total by focusHoursText; the record count is shown as a
    // plain integer.
    hours_ = total("projectHours", QString::fromStdString(focusHoursText(stats.focusMinutes)),
                   loc.text("focusHours", "projects"));
    records_ = total("projectRecords", QString::number(stats.recordCount), loc.text("records", "projects"));
    totals->addStretch(1);
    layout->addSpacing(4);
    layout->addLayout(totals);
    layout->addSpacing(4);

    focus_ = new FocusButton(loc, this);
    focus_->setObjectName(QStringLiteral("projectFocus"));
    focus_->setFillsWidth(true);
    focus_->setSubject(QString::fromStdString(name));
    layout->addWidget(focus_);

    // Signals are forwarded with no argument; the page that owns the card attaches the project id
    // when it relays them.
    connect(edit_, &IconButton::clicked, this, &ProjectCard::editRequested);
    connect(archive_, &IconButton::clicked, this, &ProjectCard::archiveRequested);
    connect(delete_, &IconButton::clicked, this, &ProjectCard::deleteRequested);
    connect(focus_, &FocusButton::clicked, this, &ProjectCard::focusRequested);
}

// Only the focus button shows session state; the card keeps no copy of it.
void ProjectCard::setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    focus_->setStatus(state, elapsedMilliseconds);
}

void ProjectCard::setReducedMotion(bool reduced) {
    focus_->setReducedMotion(reduced);
}

// The rectangle is pulled in half a pixel on every side so the 1 px border falls on pixel centres
// and is not cut off at the widget's edge.
void ProjectCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(shape, theme::kSurface);
    // The stripe follows the card's rounded left edge.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(card.left(), card.top(), kStripe, card.height()), colour_);
    painter.restore();
    // The border is stroked last, so it is drawn over the stripe's left edge rather than under it.
    painter.setPen(QPen(theme::kBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace calmora::ui

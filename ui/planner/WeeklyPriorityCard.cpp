// The weekly priority card (see WeeklyPriorityCard.h).
#include "ui/planner/WeeklyPriorityCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/ColourDot.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/TickButton.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/plain_label.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

WeeklyPriorityCard::WeeklyPriorityCard(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("weeklyPriorityCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 14, 18);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    eyebrow_ = plainLabel("priorityLabel", this);
    eyebrow_->setWordWrap(true);
    eyebrow_->setFont(textFont(theme::kTextSmall, QFont::Bold));
    edit_ = new IconButton(IconKind::Pencil, this);
    edit_->setObjectName(QStringLiteral("priorityEdit"));
    edit_->setDiameter(32);
    edit_->setIconSize(15);
    edit_->setFilled(false);
    top->addWidget(eyebrow_, 1);
    // The edit button is aligned to the top, so it stays beside the first line when the eyebrow
    // wraps onto more lines.
    top->addWidget(edit_, 0, Qt::AlignTop);
    layout->addLayout(top);

    heading_ = plainLabel("priorityHeading", this);
    heading_->setWordWrap(true);
    heading_->setFont(titleFont(18));
    layout->addWidget(heading_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    tick_ = new TickButton(this);
    tick_->setObjectName(QStringLiteral("priorityTick"));
    title_ = plainLabel("priorityTitle", this);
    title_->setWordWrap(true);
    title_->setFont(textFont(15, QFont::Bold));
    row->addWidget(tick_, 0, Qt::AlignTop);
    row->addWidget(title_, 1);
    layout->addLayout(row);
    hint_ = plainLabel("priorityHint", this);
    hint_->setWordWrap(true);
    hint_->setFont(textFont(13));
    hint_->setContentsMargins(40, 0, 0, 0);
    layout->addWidget(hint_);

    projectBox_ = new QWidget(this);
    projectBox_->setObjectName(QStringLiteral("priorityProject"));
    projectBox_->setAttribute(Qt::WA_StyledBackground);
    auto* projectLayout = new QVBoxLayout(projectBox_);
    projectLayout->setContentsMargins(12, 10, 12, 10);
    projectLayout->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    projectDot_ = new ColourDot(10, projectBox_);
    projectName_ = plainLabel("priorityProjectName", projectBox_);
    projectName_->setFont(textFont(theme::kTextBody, QFont::Bold));
    projectName_->setWordWrap(true);
    archived_ = plainLabel("priorityProjectArchived", projectBox_);
    archived_->setFont(textFont(11, QFont::Bold));
    nameRow->addWidget(projectDot_, 0, Qt::AlignVCenter);
    nameRow->addWidget(projectName_, 1);
    nameRow->addWidget(archived_, 0, Qt::AlignVCenter);
    projectLayout->addLayout(nameRow);
    auto* statsRow = new QHBoxLayout;
    statsRow->setSpacing(12);
    sessions_ = plainLabel("prioritySessions", projectBox_);
    sessions_->setFont(textFont(13));
    invested_ = plainLabel("priorityInvested", projectBox_);
    invested_->setFont(figureFont(13, QFont::Medium));
    statsRow->addWidget(sessions_);
    statsRow->addStretch(1);
    statsRow->addWidget(invested_);
    projectLayout->addLayout(statsRow);
    layout->addWidget(projectBox_);

    tip_ = plainLabel("priorityTip", this);
    tip_->setWordWrap(true);
    tip_->setFont(textFont(theme::kTextSmall));
    layout->addSpacing(4);
    layout->addWidget(tip_);

    // The reset comes before the emit. If a listener calls setPriority while it handles the
    // signal, refresh then sets the tick last, to the newly stored state. In the other order, the
    // stale state would overwrite it.
    connect(tick_, &TickButton::clicked, this, [this] {
        // The card shows what is stored: the press only asks, and the new state comes back with the data.
        tick_->setChecked(shown_.priority.completed);
        emit tickRequested();
    });
    connect(edit_, &IconButton::clicked, this, &WeeklyPriorityCard::editRequested);
    connect(&loc_, &Localization::languageChanged, this, &WeeklyPriorityCard::retranslate);
    retranslate();
}

// Both values are kept as copies because refresh reads only these members. That lets retranslate
// rebuild the language-dependent texts without being handed the data again.
void WeeklyPriorityCard::setPriority(const ShownPriority& shown, const PriorityInvestment& investment) {
    shown_ = shown;
    investment_ = investment;
    refresh();
}

// The heading, the hint and the tip show only for a week without a stored priority, when the card
// offers the default. A stored priority shows just its title, tick and project.
void WeeklyPriorityCard::refresh() {
    const bool stored = shown_.stored;
    const bool done = shown_.priority.completed;
    heading_->setVisible(!stored);
    hint_->setVisible(!stored);
    tip_->setVisible(!stored);
    title_->setText(QString::fromStdString(shown_.priority.title));
    // The card is refreshed after every change to the planner; the label is polished and the column laid
    // out again only when something differs.
    if (title_->font().strikeOut() != done) {
        QFont font = title_->font();
        font.setStrikeOut(done);
        title_->setFont(font);
    }
    setStyleProperty(title_, "done", done);
    tick_->setChecked(done);
    // The tick's label names the action a press asks for, so it flips with the state: a done
    // priority offers "mark open", and an open one offers "mark done".
    tick_->setLabel(loc_.text(done ? "markPriorityOpen" : "markPriorityDone", "calendar"));

    const auto& project = investment_.project;
    // With no project, the box is only hidden. Its labels keep their earlier texts until a project
    // comes back and they are overwritten.
    projectBox_->setVisible(project.has_value());
    if (project) {
        projectName_->setText(QString::fromStdString(project->name));
        archived_->setVisible(project->archived);
        // If the project's colour string does not parse, for example when it is empty, the dot
        // falls back to the accent colour.
        const QColor colour(QString::fromStdString(project->color));
        projectDot_->setColour(colour.isValid() ? colour : theme::kAccent);
        // The session count is the number of focus records, passed as "count" so that the
        // translation can choose its plural form.
        const auto count = static_cast<std::int64_t>(investment_.focusRecords.size());
        sessions_->setText(loc_.text("prioritySegments", "calendar", {{"count", count}}));
        invested_->setText(
            QString::fromStdString(investedTimeText(loc_.translator(), investment_.focusMinutes)));
        projectBox_->setAccessibleName(loc_.text("priorityStatsLabel", "calendar"));
    }
}

// Ends with refresh because the tick label, the session count, the invested time and the box's
// accessible name are built there from translated text too. The call from the constructor also
// runs refresh once with default-constructed data.
void WeeklyPriorityCard::retranslate() {
    eyebrow_->setText(loc_.text("priority", "calendar"));
    edit_->setLabel(loc_.text("editPriority", "calendar"));
    heading_->setText(loc_.text("priorityTitle", "calendar"));
    hint_->setText(loc_.text("priorityOpen", "calendar"));
    archived_->setText(loc_.text("archived", "calendar"));
    tip_->setText(loc_.text("tip", "calendar"));
    refresh();
}

} // namespace calmora::ui

// The weekly priority dialog (see PriorityDialog.h).
#include "ui/planner/PriorityDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/planner_dialog_style.h"
#include "ui/planner/project_choice.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Builds the text field and project list on the card, each tied to its label as buddy so the
// label's mnemonic moves focus to the field. It then wires Save and runs retranslate once, so
// every text is set before the first openWith.
PriorityDialog::PriorityDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("priorityDialog"));
    setIcon(IconKind::Check);
    setCardWidth(480);

    textLabel_ = fieldLabel(card());
    text_ = new QLineEdit(card());
    text_->setObjectName(QStringLiteral("priorityText"));
    textLabel_->setBuddy(text_);
    projectLabel_ = fieldLabel(card());
    project_ = new QComboBox(card());
    project_->setObjectName(QStringLiteral("priorityProjectList"));
    projectLabel_->setBuddy(project_);
    for (QWidget* w : std::initializer_list<QWidget*>{textLabel_, text_, projectLabel_, project_})
        bodyLayout()->addWidget(w);

    save_ = new QPushButton(card());
    save_->setObjectName(QStringLiteral("prioritySave"));
    save_->setProperty("role", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(save_);

    // Save's enabled state is recomputed on every edit from canSavePriority, so it always matches
    // the text currently shown.
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& text) { save_->setEnabled(canSavePriority(text.toStdString())); });
    // Enter goes through Save's own click, and QPushButton::click does nothing while the button is
    // disabled, so Enter cannot get past the canSavePriority check.
    connect(text_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    connect(save_, &QPushButton::clicked, this, [this] {
        // savePriorityAction builds on priority_, which only openWith sets. When it returns
        // nothing, no signal goes out and the dialog stays open.
        if (const auto update =
                savePriorityAction(priority_, text_->text().toStdString(), chosenProject(project_)))
            emit saveRequested(*update);
    });
    connect(&loc_, &Localization::languageChanged, this, &PriorityDialog::retranslate);
    retranslate();
}

// Stores the priority so Save can build its update from it. The list is refilled on every open
// with the projects of that moment and the priority's own projectId.
void PriorityDialog::openWith(const WeeklyPriority& priority, const std::vector<Project>& projects) {
    priority_ = priority;
    text_->setText(QString::fromStdString(priority.title));
    fillProjectChoices(project_, loc_, loc_.text("priorityNoProject", "calendar"), projects,
                       priority.projectId);
    selectProject(project_, priority.projectId);
    // Set directly because setText emits no textChanged when the title equals the text already in
    // the field, which would leave Save in its previous state.
    save_->setEnabled(canSavePriority(priority.title));
    open(text_);
    // Selecting the whole title after open focuses the field means typing replaces it rather than
    // appending to it.
    text_->selectAll();
}

void PriorityDialog::retranslate() {
    setTitle(loc_.text("priorityModalTitle", "calendar"));
    setDescription(loc_.text("priorityModalIntro", "calendar"));
    setCloseLabel(loc_.text("close"));
    textLabel_->setText(loc_.text("priorityContent", "calendar"));
    projectLabel_->setText(loc_.text("priorityProject", "calendar"));
    // Keeps the first entry's no-project text in step with the language. Before the first openWith
    // the list is empty, and QComboBox ignores an index that does not exist.
    project_->setItemText(0, loc_.text("priorityNoProject", "calendar"));
    save_->setText(loc_.text("savePriority", "calendar"));
}

} // namespace calmora::ui

// The dialogs' project lists (see project_choice.h).
#include "ui/planner/project_choice.h"

#include <QComboBox>

#include "domain/planner/project_rules.h"
#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Rebuilds the list from scratch. Entry 0 is noneText with an empty-string id. After it comes each
// project that projectChoices returns, in the order it returns them, with the project's id as the
// item data.
void fillProjectChoices(QComboBox* list, const Localization& localization, const QString& noneText,
                        const std::vector<Project>& projects, const std::optional<std::string>& keep) {
    // Blocks the list's signals until the function returns, so clearing and refilling emit no
    // index-change signals to whatever is connected.
    const QSignalBlocker quiet(list);
    // A long project name must not widen the list past its column; the open list shows names in full.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    list->clear();
    // The empty id is what chosenProject reads back as "no project", and it is index 0, the entry
    // that selectProject falls back to.
    list->addItem(noneText, QString());
    for (const Project* project : projectChoices(projects, keep)) {
        const QString name = QString::fromStdString(project->name);
        // Archived projects show the localized "archivedProject" text with the name filled in; all
        // others show the plain name.
        list->addItem(project->archived
                          ? localization.text("archivedProject", "calendar", {{"name", project->name}})
                          : name,
                      QString::fromStdString(project->id));
    }
}

void selectProject(QComboBox* list, const std::optional<std::string>& projectId) {
    const int index = projectId ? list->findData(QString::fromStdString(*projectId)) : 0;
    list->setCurrentIndex(index < 0 ? 0 : index);
}

std::optional<std::string> chosenProject(const QComboBox* list) {
    // Gives nullopt for the first entry, because its data is an empty string. It also gives
    // nullopt when no entry is current, since an invalid QVariant converts to an empty string.
    const QString id = list->currentData().toString();
    if (id.isEmpty())
        return std::nullopt;
    return id.toStdString();
}

} // namespace calmora::ui

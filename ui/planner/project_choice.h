// The project lists of the focus and priority dialogs: a "not linked" entry, then the projects that are not
// archived, plus the one given to keep even when archived, shown as "{{name}} (archived)". Each entry holds
// its project id (none for the first).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/document/document_model.h"

class QComboBox;
class QString;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

using domain::Project;

void fillProjectChoices(QComboBox* list, const Localization& localization, const QString& noneText,
                        const std::vector<Project>& projects, const std::optional<std::string>& keep);
// Selects the entry of this project, or "not linked" when it is none or not listed.
void selectProject(QComboBox* list, const std::optional<std::string>& projectId);
std::optional<std::string> chosenProject(const QComboBox* list);

} // namespace calmora::ui

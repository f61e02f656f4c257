// Display values the frame receives from the document session, the focus timer and the search, as plain
// Qt values: the frame never sees a domain object.
#pragma once

#include <QMetaType>
#include <QString>

#include "domain/shell/shell_state.h"
#include "ui/widgets/FocusButton.h"

#include "ui/domain_names.h"

namespace calmora::ui {

enum class SaveState { Loading, Saved, Error };

// One occurrence found by the event search.
struct SearchResultItem {
    QString id;    // the stored event's id
    QString date;  // YYYY-MM-DD of the occurrence
    QString start; // HH:MM
    QString title;
    QString type; // "rest", "health", "life" or "focus"
    bool operator==(const SearchResultItem&) const = default;
};

} // namespace calmora::ui

Q_DECLARE_METATYPE(calmora::ui::SearchResultItem)
Q_DECLARE_METATYPE(calmora::domain::ShellPage)
Q_DECLARE_METATYPE(calmora::domain::SettingsPage)
Q_DECLARE_METATYPE(calmora::domain::WhitespaceDisplay)

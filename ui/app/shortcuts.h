// The keyboard shortcuts of the window, in one table: what each one does, its keys and the text that
// names it on the shortcuts sheet. The keys follow the platform's standard sequences where Qt knows one
// (undo, redo, find, back and forward, help), so a platform that spells them differently gets its own.
#pragma once

#include <QKeySequence>
#include <QList>
#include <vector>

#include "ui/domain_names.h"

namespace calmora::ui {

enum class ShortcutCommand {
    Undo,
    Redo,
    NewLifeCommitment,
    Search,
    Settings,
    CalendarPage,
    ProjectsPage,
    InsightsPage,
    PreviousWeek,
    NextWeek,
    Today,
    Focus,
    ShowShortcuts,
    CloseDialog,
};

struct Shortcut {
    ShortcutCommand command;
    QList<QKeySequence> keys;
    // Names the command on the sheet ("common" namespace).
    const char* textKey;
    enum class Scope {
        Window,      // anywhere in the window while no dialog is open
        WeekPage,    // only while the week is shown (Page Up and Page Down scroll elsewhere)
        DialogOwned, // handled by the dialogs themselves; listed on the sheet only
    } scope = Scope::Window;
};

const std::vector<Shortcut>& shortcutTable();

// The keys of one row as the sheet shows them, in the platform's spelling: "Ctrl+Shift+Z / Ctrl+Y".
QString shortcutKeysText(const Shortcut& shortcut);

} // namespace calmora::ui

// The shortcut table (see shortcuts.h).
#include "ui/app/shortcuts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Builds a row's keys from the platform's own bindings for `key`, then adds each extra the
// platform lacks, then drops what the sheet should not offer. For NewLifeCommitment, a platform
// that already binds New to Ctrl+N keeps one Ctrl+N, not two.
QList<QKeySequence> standard(QKeySequence::StandardKey key, QList<QKeySequence> extra = {}) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // Platform keys stay first in the list, so the sheet shows the platform's spelling before the
    // extras.
    for (const QKeySequence& k : extra)
        if (!keys.contains(k))
            keys.push_back(k);
    // Media keys (Back, Forward) are bound by some platforms too; the sheet names what a keyboard has.
    // Some desktops also bind Backspace and Shift+Backspace to going back and forth: a key that deletes
    // text everywhere else would move the week under a user who missed a field.
    keys.removeIf([](const QKeySequence& k) {
        // Only the first chord of a sequence is checked; later chords of a multi-chord sequence
        // play no part in removal.
        const Qt::Key code = k[0].key();
        // Only Alt or Ctrl spares a Backspace binding, so Shift+Backspace is dropped along with
        // plain Backspace, while Ctrl+Backspace and Alt+Backspace stay.
        const bool bareBackspace = code == Qt::Key_Backspace &&
                                   !(k[0].keyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier));
        return code == Qt::Key_Back || code == Qt::Key_Forward || bareBackspace;
    });
    return keys;
}

// PreviousWeek and NextWeek each own two rows: their standard keys work window-wide, while Page Up
// and Page Down are scoped to the week page, so one command can appear more than once in the
// table.
std::vector<Shortcut> makeTable() {
    using Scope = Shortcut::Scope;
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    return {
        {ShortcutCommand::Undo, standard(QKeySequence::Undo), "shortcutUndo"},
        {ShortcutCommand::Redo, standard(QKeySequence::Redo), "shortcutRedo"},
        {ShortcutCommand::NewLifeCommitment, standard(QKeySequence::New, {ctrl(Qt::Key_N)}),
         "shortcutNewLife"},
        {ShortcutCommand::Search, standard(QKeySequence::Find, {ctrl(Qt::Key_F)}), "shortcutSearch"},
        {ShortcutCommand::Settings, standard(QKeySequence::Preferences, {ctrl(Qt::Key_Comma)}),
         "shortcutSettings"},
        {ShortcutCommand::CalendarPage, {ctrl(Qt::Key_1)}, "shortcutCalendarPage"},
        {ShortcutCommand::ProjectsPage, {ctrl(Qt::Key_2)}, "shortcutProjectsPage"},
        {ShortcutCommand::InsightsPage, {ctrl(Qt::Key_3)}, "shortcutInsightsPage"},
        {ShortcutCommand::PreviousWeek, standard(QKeySequence::Back, {QKeySequence(Qt::ALT | Qt::Key_Left)}),
         "shortcutPreviousWeek"},
        {ShortcutCommand::NextWeek, standard(QKeySequence::Forward, {QKeySequence(Qt::ALT | Qt::Key_Right)}),
         "shortcutNextWeek"},
        {ShortcutCommand::PreviousWeek,
         {QKeySequence(Qt::Key_PageUp)},
         "shortcutPreviousWeek",
         Scope::WeekPage},
        {ShortcutCommand::NextWeek, {QKeySequence(Qt::Key_PageDown)}, "shortcutNextWeek", Scope::WeekPage},
        {ShortcutCommand::Today, {QKeySequence(Qt::Key_T), ctrl(Qt::Key_T)}, "shortcutToday"},
        {ShortcutCommand::Focus, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, "shortcutFocus"},
        {ShortcutCommand::ShowShortcuts,
         standard(QKeySequence::HelpContents, {QKeySequence(Qt::Key_Question), QKeySequence(Qt::Key_F1)}),
         "shortcutSheet"},
        {ShortcutCommand::CloseDialog,
         {QKeySequence(Qt::Key_Escape)},
         "shortcutCloseDialog",
         Scope::DialogOwned},
    };
}

} // namespace

const std::vector<Shortcut>& shortcutTable() {
    // Built once, on the first call, and shared by every later caller; a static local is
    // initialised only once even when two threads reach it together, and the reference stays valid
    // until the program ends.
    static const std::vector<Shortcut> table = makeTable();
    return table;
}

QString shortcutKeysText(const Shortcut& shortcut) {
    QStringList parts;
    // A row with no keys yields an empty string, and a lone key yields its text with no separator.
    for (const QKeySequence& key : shortcut.keys)
        parts.push_back(key.toString(QKeySequence::NativeText));
    return parts.join(QStringLiteral(" / "));
}

} // namespace calmora::ui

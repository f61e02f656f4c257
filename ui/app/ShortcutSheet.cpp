// The shortcuts sheet (see ShortcutSheet.h).
#include "ui/app/ShortcutSheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "ui/app/shortcuts.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

ShortcutSheet::ShortcutSheet(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("shortcutSheet"));
    // Column 0 stretches, so the description takes the spare width and the keys column stays
    // narrow at the right.
    setCardWidth(520);
    auto* holder = new QWidget(card());
    rows_ = new QGridLayout(holder);
    rows_->setContentsMargins(0, 4, 0, 4);
    rows_->setHorizontalSpacing(24);
    rows_->setVerticalSpacing(10);
    rows_->setColumnStretch(0, 1);
    bodyLayout()->addWidget(holder);
    // The first retranslate builds the rows; later calls rebuild them in the new language.
    retranslate();
}

void ShortcutSheet::retranslate() {
    setTitle(loc_.text("keyboardShortcuts"));
    setCloseLabel(loc_.text("close"));
    // takeAt(0) runs until the grid is empty. It deletes each label and its layout item, so that
    // rows from the previous language do not stay beside the new ones.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One row per command: the week's Page Up and Page Down join the keys of the same command.
    std::vector<std::pair<const char*, QStringList>> rows;
    // Groups entries by text key in first-seen order with a linear search. For entries keyed x, y,
    // x the sheet gets two rows: x, with both key texts joined by " / ", then y.
    for (const Shortcut& shortcut : shortcutTable()) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const auto& r) { return std::string_view(r.first) == shortcut.textKey; });
        if (row == rows.end())
            row = rows.insert(rows.end(), {shortcut.textKey, {}});
        row->second.push_back(shortcutKeysText(shortcut));
    }
    int line = 0;
    for (const auto& [textKey, keys] : rows) {
        auto* what = new QLabel(loc_.text(textKey));
        // Plain text, so a translated description or a key name is never read as rich text.
        what->setTextFormat(Qt::PlainText);
        what->setWordWrap(true);
        what->setFont(textFont(theme::kTextBody));
        auto* how = new QLabel(keys.join(QStringLiteral(" / ")));
        how->setObjectName(QStringLiteral("shortcutKeys"));
        how->setTextFormat(Qt::PlainText);
        how->setFont(textFont(theme::kTextBody, QFont::DemiBold));
        how->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Read as one line: what the shortcut does, then its keys.
        what->setAccessibleName(what->text() + QStringLiteral(": ") + how->text());
        rows_->addWidget(what, line, 0);
        rows_->addWidget(how, line, 1);
        ++line;
    }
}

} // namespace calmora::ui

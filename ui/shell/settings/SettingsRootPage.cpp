// Settings root rows.
#include "ui/shell/settings/SettingsRootPage.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/shell/settings/SettingsSection.h"
#include "ui/shell/settings/settings_texts.h"
#include "ui/widgets/SettingsRow.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Builds the three rows once and then fills every text through refresh(). loc_ is kept as a
// reference, so the Localization must outlive the page.
SettingsRootPage::SettingsRootPage(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("settingsRootPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    section_ = new SettingsSection(this);
    // The root page shows no section heading, only the card of rows.
    section_->headingLabel()->hide();
    layout->addWidget(section_);
    // The stretch takes the spare height, so the card stays at the top of the page.
    layout->addStretch(1);

    languageRow_ = new SettingsRow;
    languageRow_->setObjectName(QStringLiteral("languageRow"));
    languageRow_->setLeadingIcon(IconKind::Globe);
    languageFailed_ = new QLabel(languageRow_);
    languageFailed_->setObjectName(QStringLiteral("languageSaveFailed"));
    languageFailed_->setTextFormat(Qt::PlainText);
    languageFailed_->setWordWrap(true);
    languageFailed_->setFont(textFont(theme::kTextBody - 1));
    setStyleProperty(languageFailed_, "error", true);
    // The failure line stays hidden until refresh() finds values_.languageSaveFailed set.
    languageFailed_->hide();
    languageRow_->textColumn()->addWidget(languageFailed_);
    languageChoice_ = new QComboBox(languageRow_);
    languageChoice_->setObjectName(QStringLiteral("languageChoice"));
    languageChoice_->setMinimumWidth(220);
    languageChoice_->setCursor(Qt::PointingHandCursor);
    // Item texts stay empty here because refresh() sets them by index 0, 1 and 2, so this order
    // must match those indices. The data string is what languageChosen emits and what findData
    // compares with languagePreference.
    for (const char* preference : {"system", "zh-CN", "en"})
        languageChoice_->addItem(QString(), QString::fromLatin1(preference));
    languageRow_->actions()->addWidget(languageChoice_, 0, Qt::AlignVCenter);
    // Assistive technology on Linux names a list by its buddy label, not by its own accessible name.
    languageRow_->titleLabel()->setBuddy(languageChoice_);
    section_->addRow(languageRow_);

    dataRow_ = new SettingsRow;
    dataRow_->setObjectName(QStringLiteral("dataManagementRow"));
    dataRow_->setLeadingIcon(IconKind::Database);
    dataRow_->setTrailing(SettingsRow::Trailing::Chevron);
    dataRow_->setClickable(true);
    section_->addRow(dataRow_);

    aboutRow_ = new SettingsRow;
    aboutRow_->setObjectName(QStringLiteral("aboutRow"));
    aboutRow_->setLeadingIcon(IconKind::Info);
    aboutRow_->setTrailing(SettingsRow::Trailing::Chevron);
    aboutRow_->setClickable(true);
    section_->addRow(aboutRow_);

    // activated comes only from user interaction, never from the setCurrentIndex call in
    // refresh(), so redrawing the page never emits languageChosen.
    connect(languageChoice_, &QComboBox::activated, this, [this](int index) {
        // The option already selected counts too: it retries a failed save, and "Follow system" looks at
        // the system language again.
        emit languageChosen(languageChoice_->itemData(index).toString());
    });
    connect(dataRow_, &SettingsRow::clicked, this, [this] { emit pageRequested(SettingsPage::Data); });
    connect(aboutRow_, &SettingsRow::clicked, this, [this] { emit pageRequested(SettingsPage::About); });
    // A language switch re-runs refresh(), so every title, copy and item text follows the new
    // language.
    connect(&loc_, &Localization::languageChanged, this, &SettingsRootPage::refresh);
    refresh();
}

// Announces the failure only when it first appears. If two calls both carry languageSaveFailed,
// the first finds failedBefore false and announces; the second finds it true and stays quiet.
void SettingsRootPage::setValues(const SettingsValues& values) {
    const bool failedBefore = values_.languageSaveFailed;
    values_ = values;
    refresh();
    if (values_.languageSaveFailed && !failedBefore)
        announceStatus(languageFailed_);
}

void SettingsRootPage::refresh() {
    languageRow_->setTitle(loc_.text("language", "settings"));
    languageRow_->setCopy(loc_.text("languageCopy", "settings"));
    languageFailed_->setText(loc_.text("languageSaveFailed", "settings"));
    languageFailed_->setVisible(values_.languageSaveFailed);
    languageChoice_->setAccessibleName(loc_.text("language", "settings"));
    {
        // The blocker keeps the combo box's change signals quiet while item texts and the current
        // index are reset from values_.
        const QSignalBlocker quiet(languageChoice_);
        // The key is "languageNames." followed by the tag of the detected system language, and the
        // result goes into the "Follow system" item text.
        const QString systemName =
            loc_.text("languageNames." + std::string(languageTag(values_.systemLanguage)), "settings");
        languageChoice_->setItemText(
            0, loc_.text("followSystem", "settings", {{"language", systemName.toStdString()}}));
        languageChoice_->setItemText(1, loc_.text("simplifiedChinese", "settings"));
        languageChoice_->setItemText(2, loc_.text("english", "settings"));
        // findData returns -1 for a preference that matches no item data. The index then falls
        // back to 0, the "Follow system" item.
        const int current = languageChoice_->findData(values_.languagePreference);
        languageChoice_->setCurrentIndex(current < 0 ? 0 : current);
    }

    dataRow_->setTitle(loc_.text("dataManagement", "settings"));
    dataRow_->setCopy(loc_.text("dataManagementCopy", "settings"));
    dataRow_->setValue(dataSummaryText(loc_, values_));
    // The value label is drawn as an error only in SaveState::Error. setStyleProperty skips the
    // restyle when the flag has not changed.
    setStyleProperty(dataRow_->valueLabel(), "error", values_.saveState == SaveState::Error);

    aboutRow_->setTitle(loc_.text("aboutAndHelp", "settings"));
    aboutRow_->setCopy(loc_.text("aboutAndHelpCopy", "settings"));
    // An empty version yields the loading text, per versionText.
    aboutRow_->setValue(versionText(loc_, values_.version));
}

} // namespace calmora::ui

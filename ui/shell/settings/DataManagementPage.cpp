// Data management layout and its state-dependent rows.
#include "ui/shell/settings/DataManagementPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/shell/settings/SettingsSection.h"
#include "ui/widgets/SettingsRow.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// A button with an object name, a "role" style property and a pointing-hand cursor, parented to
// the given row; used for the save-state buttons and the delete button.
QPushButton* makeButton(const char* name, const char* role, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("role", QString::fromLatin1(role));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

DataManagementPage::DataManagementPage(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("dataManagementPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(28);

    // Storage.
    storage_ = new SettingsSection(this);
    storage_->setObjectName(QStringLiteral("storageSection"));
    location_ = new SettingsRow;
    location_->setObjectName(QStringLiteral("locationRow"));
    location_->setLeadingIcon(IconKind::Folder);
    // The full storage path is shown under the row title and wraps; refresh also sets it as the
    // tooltip.
    directory_ = new QLabel(location_);
    directory_->setObjectName(QStringLiteral("storageDirectory"));
    directory_->setTextFormat(Qt::PlainText);
    directory_->setWordWrap(true);
    directory_->setFont(figureFont(theme::kTextSmall + 1));
    location_->textColumn()->addWidget(directory_);
    storage_->addRow(location_);

    // One row serves both the saving and the failed states: refresh hides it while the data is
    // saved and swaps its icon, colours, texts and visible buttons.
    saveState_ = new SettingsRow;
    saveState_->setObjectName(QStringLiteral("saveStateRow"));
    reload_ = makeButton("reloadDiskData", "secondary", saveState_);
    overwrite_ = makeButton("overwriteDiskData", "primary", saveState_);
    retry_ = makeButton("retrySave", "primary", saveState_);
    // All three buttons are added at once; refresh decides which of them show.
    for (QPushButton* button : {reload_, overwrite_, retry_})
        saveState_->actions()->addWidget(button, 0, Qt::AlignVCenter);
    storage_->addRow(saveState_);
    layout->addWidget(storage_);

    // Backup and restore.
    backup_ = new SettingsSection(this);
    backup_->setObjectName(QStringLiteral("backupSection"));
    // The section's own copy label becomes the privacy notice; refresh fills it through setCopy.
    notice_ = backup_->copyLabel();
    notice_->setObjectName(QStringLiteral("privacyNotice"));
    restore_ = new SettingsRow;
    restore_->setObjectName(QStringLiteral("restoreJsonRow"));
    restore_->setLeadingIcon(IconKind::Upload);
    restore_->setTrailing(SettingsRow::Trailing::Chevron);
    restore_->setClickable(true);
    // Restore is added first, and addExportRow then inserts each export ahead of it at index
    // exportRows_: export_ lands at 0, calendar_ at 1, and restore ends up last.
    backup_->addRow(restore_);
    export_ = addExportRow("exportJsonRow");
    // The calendar goes out with life commitments only, unless the user includes focus records.
    calendar_ = addExportRow("exportCalendarRow");
    // The checkbox is read only when the calendar row is clicked.
    calendarFocus_ = new QCheckBox(calendar_);
    calendarFocus_->setObjectName(QStringLiteral("includeFocusRecords"));
    calendar_->actions()->addWidget(calendarFocus_, 0, Qt::AlignVCenter);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("dataActionMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAccessibleName(QString());
    // Hidden until a data action reports a message; refresh shows it whenever dataActionMessage is
    // non-empty.
    message_->hide();
    // In the section footer, below the last row, so rows added later stay above it.
    backup_->footer()->addWidget(message_);
    layout->addWidget(backup_);

    // Danger zone.
    danger_ = new SettingsSection(this);
    danger_->setObjectName(QStringLiteral("dangerSection"));
    // The "tone" style property marks this card, and only this card, as the danger card.
    setStyleProperty(danger_->card(), "tone", QStringLiteral("danger"));
    dangerRow_ = new SettingsRow;
    dangerRow_->setObjectName(QStringLiteral("dangerRow"));
    dangerRow_->setLeadingIcon(IconKind::Trash);
    dangerRow_->setIconColours(theme::kDanger, theme::kDangerSoft);
    dangerRow_->setIconAlignment(Qt::AlignVCenter);
    delete_ = makeButton("deleteSavedData", "secondary", dangerRow_);
    // Same pattern as the other icon buttons: a 16 px glyph plus a 6 px gap, giving an icon size
    // of 22 by 16.
    delete_->setIcon(makeIcon(IconKind::Trash, theme::kDanger, 16, 6));
    delete_->setIconSize(QSize(16 + 6, 16));
    dangerRow_->actions()->addWidget(delete_, 0, Qt::AlignVCenter);
    danger_->addRow(dangerRow_);
    layout->addWidget(danger_);
    layout->addStretch(1);

    // refresh makes the location row clickable only when canChooseDirectory is set.
    connect(location_, &SettingsRow::clicked, this, &DataManagementPage::chooseDirectory);
    connect(reload_, &QPushButton::clicked, this, &DataManagementPage::reloadDiskData);
    connect(overwrite_, &QPushButton::clicked, this, &DataManagementPage::forceSave);
    connect(retry_, &QPushButton::clicked, this, &DataManagementPage::retrySave);
    connect(export_, &SettingsRow::clicked, this, &DataManagementPage::exportData);
    // Passes the checkbox state as it is at the moment of the click.
    connect(calendar_, &SettingsRow::clicked, this,
            [this] { emit exportCalendar(calendarFocus_->isChecked()); });
    connect(restore_, &SettingsRow::clicked, this, &DataManagementPage::restoreData);
    connect(delete_, &QPushButton::clicked, this, &DataManagementPage::deleteRequested);
    connect(&loc_, &Localization::languageChanged, this, &DataManagementPage::refresh);
    refresh();
}

SettingsRow* DataManagementPage::addExportRow(const char* objectName) {
    auto* row = new SettingsRow;
    row->setObjectName(QString::fromLatin1(objectName));
    row->setLeadingIcon(IconKind::Download);
    row->setTrailing(SettingsRow::Trailing::Chevron);
    row->setClickable(true);
    // Inserting at the current count and then incrementing it keeps the exports in call order, all
    // above restore_, which stays after them.
    backup_->insertRow(exportRows_++, row);
    return row;
}

void DataManagementPage::setValues(const SettingsValues& values) {
    // A full copy of the previous values, compared below once refresh has shown the new ones.
    const SettingsValues before = values_;
    values_ = values;
    refresh();
    // Status lines are announced when they change, not on every redraw.
    if (values_.dataActionMessage != before.dataActionMessage)
        announceStatus(message_);
    // The save row is announced when either its state or its conflict flag changes, for example
    // Loading to Error.
    if (values_.saveState != before.saveState || values_.saveConflict != before.saveConflict)
        announceStatus(saveState_);
}

void DataManagementPage::refresh() {
    const auto t = [this](const char* key) { return loc_.text(key, "settings"); };

    storage_->setHeading(t("storage"));
    // When no directory can be chosen, the title switches to the browser-storage wording, the row
    // stops being clickable, and it shows no value text or icon.
    const bool folder = values_.canChooseDirectory;
    location_->setTitle(t(folder ? "dataLocation" : "browserStorage"));
    directory_->setText(values_.storageDirectory);
    directory_->setToolTip(values_.storageDirectory);
    location_->setClickable(folder);
    location_->setValue(folder ? t("changeLocation") : QString());
    location_->setValueIcon(folder ? std::optional(IconKind::Folder) : std::nullopt);
    setStyleProperty(location_->valueLabel(), "tone", QStringLiteral("accent"));

    const bool saving = values_.saveState == SaveState::Loading;
    const bool failed = values_.saveState == SaveState::Error;
    // The row shows in every save state except Saved.
    storage_->setRowVisible(saveState_, values_.saveState != SaveState::Saved);
    saveState_->setLeadingIcon(failed ? IconKind::Warning : IconKind::Clock);
    if (failed)
        saveState_->setIconColours(theme::kDanger, theme::kDangerSoft);
    else
        saveState_->setIconColours(theme::kAccent, theme::kAccentSoft);
    // Loading gives savingData; otherwise the conflict flag chooses between externalConflict and
    // saveFailed.
    saveState_->setTitle(saving ? t("savingData")
                                : t(values_.saveConflict ? "externalConflict" : "saveFailed"));
    saveState_->setCopy(saving ? t("savingDataCopy") : t("saveRecoveryCopy"));
    setStyleProperty(saveState_->titleLabel(), "error", failed);
    reload_->setText(t("reloadDiskData"));
    overwrite_->setText(t("overwriteDiskData"));
    retry_->setText(t("retry"));
    // Error with a conflict shows reload and overwrite, Error without one shows only retry, and no
    // button shows while Loading.
    reload_->setVisible(failed && values_.saveConflict);
    overwrite_->setVisible(failed && values_.saveConflict);
    retry_->setVisible(failed && !values_.saveConflict);

    backup_->setHeading(t("backupAndRestore"));
    backup_->setCopy(t("jsonPrivacyNotice"));
    export_->setTitle(t("exportJson"));
    export_->setCopy(t("exportJsonCopy"));
    calendar_->setTitle(t("exportCalendar"));
    calendar_->setCopy(t("exportCalendarCopy"));
    calendarFocus_->setText(t("includeFocusRecords"));
    restore_->setTitle(t("restoreJson"));
    restore_->setCopy(t("restoreJsonCopy"));
    message_->setText(values_.dataActionMessage);
    setStyleProperty(message_, "error", values_.dataActionFailed);
    // The message line shows only while non-empty, and its error style follows dataActionFailed.
    message_->setVisible(!values_.dataActionMessage.isEmpty());

    danger_->setHeading(t("dangerZone"));
    dangerRow_->setCopy(t("dangerZoneCopy"));
    delete_->setText(t("deleteSavedData"));
}

} // namespace calmora::ui

// "Data management": where the data lives and its save state with the recovery actions, backup and
// restore with the privacy notice and the outcome of the last data action, and the danger zone. The
// flows themselves are the settings controller's; the page only draws values and raises requests.
#pragma once

#include <QWidget>

#include "ui/shell/settings/settings_values.h"

class QCheckBox;
class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class SettingsRow;
class SettingsSection;

class DataManagementPage : public QWidget {
    Q_OBJECT

  public:
    DataManagementPage(const Localization& localization, QWidget* parent = nullptr);

    void setValues(const SettingsValues& values);

    // Later features add their rows to the section they belong to ("Backup and restore" holds the
    // exports); the outcome line stays under the section's last row.
    SettingsSection* storageSection() const { return storage_; }
    SettingsSection* backupSection() const { return backup_; }
    SettingsSection* dangerSection() const { return danger_; }
    // A button row of "Backup and restore" for one more export (download icon, chevron), placed after the
    // exports already there and before "Restore from JSON"; the caller sets its texts and takes clicked.
    SettingsRow* addExportRow(const char* objectName);

  signals:
    void chooseDirectory();
    void reloadDiskData();
    void forceSave();
    void retrySave();
    void exportData();
    void exportCalendar(bool includeFocusRecords);
    void restoreData();
    void deleteRequested();

  private:
    void refresh();

    const Localization& loc_;
    SettingsValues values_;
    SettingsSection* storage_;
    SettingsRow* location_;
    QLabel* directory_;
    SettingsRow* saveState_;
    QPushButton* reload_;
    QPushButton* overwrite_;
    QPushButton* retry_;
    SettingsSection* backup_;
    QLabel* notice_;
    SettingsRow* export_;
    SettingsRow* calendar_;
    QCheckBox* calendarFocus_;
    qsizetype exportRows_ = 0;
    SettingsRow* restore_;
    QLabel* message_;
    SettingsSection* danger_;
    SettingsRow* dangerRow_;
    QPushButton* delete_;
};

} // namespace calmora::ui

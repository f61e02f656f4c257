// "About and help": the program's identity (logo, name, version, "Public Beta"), the manual update check
// with its status line and "Go to download", the place of the guide's entry row, the local diagnostics
// (switch, export, clear), the support and legal links and the row that opens the third-party licences.
#pragma once

#include <QWidget>

#include "domain/about/about_links.h"
#include "ui/shell/settings/settings_values.h"

class QLabel;
class QPushButton;
class QVariantAnimation;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class SettingsRow;
class SettingsSection;
class ToggleSwitch;

class AboutPage : public QWidget {
    Q_OBJECT

  public:
    AboutPage(const Localization& localization, QWidget* parent = nullptr);

    void setValues(const SettingsValues& values);

    // Where the guide's entry row goes: the second row of "App and guide". Hidden while it holds nothing;
    // whoever fills it shows it with generalSection()->setRowVisible(guideEntrySlot(), true).
    QWidget* guideEntrySlot() const { return guideSlot_; }
    SettingsSection* generalSection() const { return general_; }

    QLabel* updateStatus() const { return updateStatus_; }
    QPushButton* checkButton() const { return check_; }
    QPushButton* downloadButton() const { return download_; }
    ToggleSwitch* diagnosticsSwitch() const { return diagnosticsSwitch_; }

  signals:
    void checkUpdate();
    void openRelease();
    void openSupportLink(calmora::domain::SupportLink link);
    void diagnosticsEnabledChanged(bool enabled);
    void exportDiagnostics();
    void clearDiagnostics();
    void pageRequested(calmora::domain::SettingsPage page);
    void shortcutsRequested();

  private:
    void refresh();
    void setSpinning(bool spinning);

    const Localization& loc_;
    SettingsValues values_;
    QLabel* name_;
    QLabel* version_;
    QLabel* beta_;
    SettingsSection* general_;
    SettingsRow* update_;
    QLabel* updateStatus_;
    QPushButton* download_;
    QPushButton* check_;
    QVariantAnimation* spin_;
    QWidget* guideSlot_;
    SettingsSection* diagnostics_;
    SettingsRow* diagnosticsRow_;
    ToggleSwitch* diagnosticsSwitch_;
    QLabel* diagnosticsState_;
    SettingsRow* exportDiagnostics_;
    SettingsRow* clearDiagnostics_;
    SettingsSection* support_;
    SettingsRow* links_[3];
    SettingsRow* licenses_;
    SettingsRow* shortcuts_;
};

} // namespace calmora::ui

// The settings page of the frame: one container that shows the sub page of the shell state ("root",
// "data", "about", "licenses"). Each sub page is built the first time it is shown; the licence browser is
// built anew on every visit and dropped when the user leaves it. The container forwards what the pages
// ask for as its own signals and hands every page the current SettingsValues.
#pragma once

#include <QPointer>
#include <QWidget>

#include "domain/about/about_links.h"
#include "ui/shell/settings/LicenseBrowserPage.h"
#include "ui/shell/settings/settings_values.h"
#include "ui/widgets/DialogLayer.h"

class QStackedWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class AboutPage;
class DataManagementPage;
class DeleteDataDialog;
class DialogLayer;
class Localization;
class SettingsRootPage;

class SettingsContainer : public QWidget {
    Q_OBJECT

  public:
    // `readCatalogue` runs on a worker thread each time the licence browser opens.
    SettingsContainer(const Localization& localization,
                      LicenseBrowserPage::CatalogueReader readCatalogue = readBundledLicenseCatalogue,
                      QWidget* parent = nullptr);

    void setSettingsPage(SettingsPage page);
    SettingsPage settingsPage() const { return page_; }
    void setValues(const SettingsValues& values);
    const SettingsValues& values() const { return values_; }
    // Where the delete dialog goes when it is first opened (the frame's dialog layer).
    void setDialogLayer(DialogLayer* layer) { dialogLayer_ = layer; }

    // Null until built.
    SettingsRootPage* rootPage() const;
    DataManagementPage* dataPage() const;
    AboutPage* aboutPage() const;
    LicenseBrowserPage* licensePage() const;
    DeleteDataDialog* deleteDialog() const;

  signals:
    // A sub page was built, for features that add their rows to it (the guide's entry row, exports).
    void pageBuilt(calmora::domain::SettingsPage page, QWidget* widget);

    void pageRequested(calmora::domain::SettingsPage page);
    void languageChosen(const QString& preference);
    void chooseDirectory();
    void reloadDiskData();
    void forceSave();
    void retrySave();
    void exportData();
    void exportCalendar(bool includeFocusRecords);
    void restoreData();
    void deleteRequested();
    void deleteDialogClosed();
    void clearDiagnosticsOnDeleteChanged(bool clear);
    void deleteConfirmed();
    void checkUpdate();
    void openRelease();
    void openSupportLink(calmora::domain::SupportLink link);
    void diagnosticsEnabledChanged(bool enabled);
    void exportDiagnostics();
    void clearDiagnostics();

  private:
    QWidget* build(SettingsPage page);
    void syncDeleteDialog();

    const Localization& loc_;
    LicenseBrowserPage::CatalogueReader readCatalogue_;
    SettingsPage page_ = SettingsPage::Root;
    SettingsValues values_;
    QStackedWidget* stack_;
    QPointer<SettingsRootPage> root_;
    QPointer<DataManagementPage> data_;
    QPointer<AboutPage> about_;
    QPointer<LicenseBrowserPage> licenses_;
    QPointer<DeleteDataDialog> delete_;
    QPointer<DialogLayer> dialogLayer_;
};

} // namespace calmora::ui

// Lazy sub pages and the forwarding of their requests.
#include "ui/shell/settings/SettingsContainer.h"

#include <QHBoxLayout>
#include <QStackedWidget>

#include "ui/shell/settings/AboutPage.h"
#include "ui/shell/settings/DataManagementPage.h"
#include "ui/shell/settings/DeleteDataDialog.h"
#include "ui/shell/settings/SettingsRootPage.h"
#include "ui/widgets/DialogLayer.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Settings pages read best as one column; the licence browser uses the whole width.
constexpr int kColumnMaxWidth = 860;

} // namespace

// Wires the stack to take all the width it is allowed, then shows the root page, which builds it
// at once with the default SettingsValues until setValues is first called.
SettingsContainer::SettingsContainer(const Localization& localization,
                                     LicenseBrowserPage::CatalogueReader readCatalogue, QWidget* parent)
    : QWidget(parent), loc_(localization), readCatalogue_(std::move(readCatalogue)) {
    setObjectName(QStringLiteral("settingsContainer"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 0);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("settingsStack"));
    layout->addWidget(stack_, 1);
    // Takes what the capped column leaves, so the column stays on the left under the heading.
    layout->addStretch(0);
    setSettingsPage(SettingsPage::Root);
}

SettingsRootPage* SettingsContainer::rootPage() const {
    return root_;
}

DataManagementPage* SettingsContainer::dataPage() const {
    return data_;
}

AboutPage* SettingsContainer::aboutPage() const {
    return about_;
}

// The QPointer clears itself when the page is deleted, and setSettingsPage nulls it on leaving, so
// this is null on every page but "licenses".
LicenseBrowserPage* SettingsContainer::licensePage() const {
    return licenses_;
}

DeleteDataDialog* SettingsContainer::deleteDialog() const {
    return delete_;
}

// Leaving "licenses" removes the browser from the stack and schedules its deletion; choosing
// "licenses" while already there keeps the current browser rather than rebuilding it.
void SettingsContainer::setSettingsPage(SettingsPage page) {
    // The licence browser's copy of the catalogue goes when the user leaves it.
    if (licenses_ && page != SettingsPage::Licenses) {
        // Removing it from the stack first means the stack never shows a widget that is waiting
        // for deferred deletion.
        stack_->removeWidget(licenses_);
        licenses_->deleteLater();
        // Cleared by hand because the QPointer would only clear once the deferred deletion runs,
        // and the switch below would otherwise pick up the dying page on a later visit.
        licenses_ = nullptr;
    }
    page_ = page;
    QWidget* widget = nullptr;
    switch (page) {
    case SettingsPage::Root:
        widget = root_;
        break;
    case SettingsPage::Data:
        widget = data_;
        break;
    case SettingsPage::About:
        widget = about_;
        break;
    case SettingsPage::Licenses:
        widget = licenses_;
        break;
    }
    // Null means never built, or deleted, which the QPointer reflects; for "licenses" it is always
    // null here, since any earlier browser was dropped on leaving.
    if (!widget)
        widget = build(page);
    stack_->setCurrentWidget(widget);
    // Every page but the licence browser is capped at 860 px; the trailing stretch from the
    // constructor then keeps the column at the left.
    const bool column = page != SettingsPage::Licenses;
    stack_->setMaximumWidth(column ? kColumnMaxWidth : QWIDGETSIZE_MAX);
}

// Each page is parented to the stack and its requests are connected signal to signal, so the
// container re-emits them unchanged. Only the browser receives neither forwarded signals nor
// values; it gets its own copy of the reader instead.
QWidget* SettingsContainer::build(SettingsPage page) {
    QWidget* widget = nullptr;
    switch (page) {
    case SettingsPage::Root: {
        root_ = new SettingsRootPage(loc_, stack_);
        connect(root_, &SettingsRootPage::languageChosen, this, &SettingsContainer::languageChosen);
        connect(root_, &SettingsRootPage::pageRequested, this, &SettingsContainer::pageRequested);
        root_->setValues(values_);
        widget = root_;
        break;
    }
    case SettingsPage::Data: {
        data_ = new DataManagementPage(loc_, stack_);
        connect(data_, &DataManagementPage::chooseDirectory, this, &SettingsContainer::chooseDirectory);
        connect(data_, &DataManagementPage::reloadDiskData, this, &SettingsContainer::reloadDiskData);
        connect(data_, &DataManagementPage::forceSave, this, &SettingsContainer::forceSave);
        connect(data_, &DataManagementPage::retrySave, this, &SettingsContainer::retrySave);
        connect(data_, &DataManagementPage::exportData, this, &SettingsContainer::exportData);
        connect(data_, &DataManagementPage::exportCalendar, this, &SettingsContainer::exportCalendar);
        connect(data_, &DataManagementPage::restoreData, this, &SettingsContainer::restoreData);
        connect(data_, &DataManagementPage::deleteRequested, this, &SettingsContainer::deleteRequested);
        data_->setValues(values_);
        widget = data_;
        break;
    }
    case SettingsPage::About: {
        about_ = new AboutPage(loc_, stack_);
        connect(about_, &AboutPage::checkUpdate, this, &SettingsContainer::checkUpdate);
        connect(about_, &AboutPage::openRelease, this, &SettingsContainer::openRelease);
        connect(about_, &AboutPage::openSupportLink, this, &SettingsContainer::openSupportLink);
        connect(about_, &AboutPage::diagnosticsEnabledChanged, this,
                &SettingsContainer::diagnosticsEnabledChanged);
        connect(about_, &AboutPage::exportDiagnostics, this, &SettingsContainer::exportDiagnostics);
        connect(about_, &AboutPage::clearDiagnostics, this, &SettingsContainer::clearDiagnostics);
        connect(about_, &AboutPage::pageRequested, this, &SettingsContainer::pageRequested);
        about_->setValues(values_);
        widget = about_;
        break;
    }
    case SettingsPage::Licenses:
        licenses_ = new LicenseBrowserPage(loc_, readCatalogue_, stack_);
        widget = licenses_;
        break;
    }
    stack_->addWidget(widget);
    // Emitted after the page is in the stack but before setSettingsPage makes it current, so
    // listeners can add rows before the page is first seen.
    emit pageBuilt(page, widget);
    return widget;
}

// Pushes the values only to pages that exist; pages built later take values_ in build. The licence
// browser takes none.
void SettingsContainer::setValues(const SettingsValues& values) {
    values_ = values;
    if (root_)
        root_->setValues(values_);
    if (data_)
        data_->setValues(values_);
    if (about_)
        about_->setValues(values_);
    syncDeleteDialog();
}

// Follows deleteDialogOpen in the values: false closes a visible dialog; true builds it once,
// refreshes it and opens it only if hidden, so repeated calls with the same state do not reopen
// it.
void SettingsContainer::syncDeleteDialog() {
    if (!values_.deleteDialogOpen) {
        if (delete_ && delete_->isVisible())
            delete_->finish();
        return;
    }
    if (!delete_) {
        // Both sides of the conditional need to be QWidget*; without a dialog layer the dialog
        // hangs off the top-level window and is never added as an overlay. A layer set after the
        // dialog exists does not move it.
        QWidget* host = dialogLayer_ ? static_cast<QWidget*>(dialogLayer_) : window();
        delete_ = new DeleteDataDialog(loc_, host);
        if (dialogLayer_)
            dialogLayer_->addOverlay(delete_);
        connect(delete_, &ModalFrame::dismissed, this, &SettingsContainer::deleteDialogClosed);
        connect(delete_, &DeleteDataDialog::clearDiagnosticsChanged, this,
                &SettingsContainer::clearDiagnosticsOnDeleteChanged);
        connect(delete_, &DeleteDataDialog::confirmed, this, &SettingsContainer::deleteConfirmed);
    }
    delete_->setValues(values_);
    if (!delete_->isVisible())
        delete_->open();
}

} // namespace calmora::ui

// What the settings pages draw for the values they are given: the root page's data summary, the save
// state row with its recovery actions, the location row with and without a folder choice, and the about
// page's update row and diagnostics switch in every state.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

#include "tests/ui/support/contrast.h"
#include "ui/i18n/Localization.h"
#include "ui/shell/settings/DeleteDataDialog.h"
#include "ui/shell/settings/SettingsContainer.h"
#include "ui/widgets/SettingsRow.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/style.h"

using namespace calmora::ui;
using calmora::core::UpdateState;

namespace {

struct Pages {
    Localization loc;
    std::unique_ptr<SettingsContainer> container;

    Pages() {
        EXPECT_TRUE(loc.loadBundledTables());
        loc.setLanguage(Language::English);
        container = std::make_unique<SettingsContainer>(loc);
        container->resize(1000, 800);
    }
    QString t(const char* key, const TextValues& values = {}) const {
        return loc.text(key, "settings", values);
    }
    template <class T> T* find(const char* name) const {
        auto* w = container->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Not hidden by the page itself (the container is never shown here).
    bool shown(const char* name) const { return !find<QWidget>(name)->isHidden(); }
};

// For each save situation, checks the root page's summary row, then the data page's location row
// and which recovery rows and buttons the page leaves shown.
TEST(SettingsPages, DataSummaryAndSaveStateRows) {
    // location and status are settings keys filled into the summary text; reloadAndOverwrite
    // stands for both conflict buttons, which every case expects together.
    struct Case {
        const char* name;
        bool canChooseDirectory;
        SaveState state;
        bool conflict;
        const char* location;
        const char* status;
        const char* stateTitle; // nullptr: no save state row
        bool reloadAndOverwrite;
        bool retry;
    } cases[] = {
        {"saved to a file", true, SaveState::Saved, false, "localFile", "savedShort", nullptr, false, false},
        {"browser storage", false, SaveState::Saved, false, "browserStorage", "savedShort", nullptr, false,
         false},
        {"saving", true, SaveState::Loading, false, "localFile", "savingShort", "savingData", false, false},
        {"conflict", true, SaveState::Error, true, "localFile", "conflictShort", "externalConflict", true,
         false},
        {"save failed", true, SaveState::Error, false, "localFile", "saveFailedShort", "saveFailed", false,
         true},
    };
    // The conflict and save failed cases share the Error state. The conflict flag alone picks
    // externalConflict with reload and overwrite, or saveFailed with retry only.
    for (const auto& c : cases) {
        // A fresh Pages per case, so values, page choice and signal spies never carry over from an
        // earlier case.
        Pages p;
        SettingsValues v;
        v.canChooseDirectory = c.canChooseDirectory;
        v.saveState = c.state;
        v.saveConflict = c.conflict;
        // A folder is given in every case, yet the location value expected is changeLocation or
        // empty, never this path.
        v.storageDirectory = QStringLiteral("/home/someone/data");
        p.container->setValues(v);
        // Root first: the first case expects dataSummary filled with the localFile and savedShort
        // texts as location and status.
        p.container->setSettingsPage(SettingsPage::Root);
        EXPECT_EQ(p.find<SettingsRow>("dataManagementRow")->valueLabel()->text(),
                  p.t("dataSummary",
                      {{"location", p.t(c.location).toStdString()}, {"status", p.t(c.status).toStdString()}}))
            << c.name;

        p.container->setSettingsPage(SettingsPage::Data);
        auto* location = p.find<SettingsRow>("locationRow");
        EXPECT_EQ(location->clickable(), c.canChooseDirectory) << c.name;
        EXPECT_EQ(location->titleLabel()->text(),
                  p.t(c.canChooseDirectory ? "dataLocation" : "browserStorage"))
            << c.name;
        EXPECT_EQ(location->valueLabel()->text(), c.canChooseDirectory ? p.t("changeLocation") : QString())
            << c.name;
        // Made before the click, so the spy counts only this click; a row that cannot choose a
        // folder must emit nothing.
        QSignalSpy chosen(p.container.get(), &SettingsContainer::chooseDirectory);
        QTest::mouseClick(location, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(chosen.count(), c.canChooseDirectory ? 1 : 0) << c.name;

        // The two Saved cases carry a null title and expect the row hidden; the other three expect
        // it shown with their own title.
        EXPECT_EQ(p.shown("saveStateRow"), c.stateTitle != nullptr) << c.name;
        if (c.stateTitle) {
            EXPECT_EQ(p.find<SettingsRow>("saveStateRow")->titleLabel()->text(), p.t(c.stateTitle)) << c.name;
        }
        EXPECT_EQ(p.shown("reloadDiskData"), c.reloadAndOverwrite) << c.name;
        EXPECT_EQ(p.shown("overwriteDiskData"), c.reloadAndOverwrite) << c.name;
        EXPECT_EQ(p.shown("retrySave"), c.retry) << c.name;
    }
}

// "Delete permanently" under the shared style, also while a deletion runs (disabled): its text stands out
// from its fill.
TEST(SettingsPages, DeleteDialogsDangerButtonIsReadable) {
    // Each state gets its own pages and host, so the disabled drawing is measured on its own.
    for (const bool deleting : {false, true}) {
        Pages p;
        QWidget host;
        // The shared style is installed before the dialog is built, so the button is drawn with
        // it.
        installApplicationStyle();
        host.resize(1280, 860);
        // Parented to host, so the dialog goes away with host at the end of each iteration.
        auto* dialog = new DeleteDataDialog(p.loc, &host);
        SettingsValues values;
        values.deleting = deleting;
        dialog->setValues(values);
        // Showing the host and opening the dialog lays out and paints the button, which the
        // visibility check and the colour reading need.
        host.show();
        dialog->open();
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("deleteConfirm"));
        ASSERT_TRUE(confirm && confirm->isVisible());
        ASSERT_EQ(confirm->isEnabled(), !deleting);
        // The reading holds the text colour, the fill and their contrast. The ratio must reach
        // 4.5, and both colour names go into the failure message.
        const calmora::test::TextOnFill drawn = calmora::test::textOnFill(confirm);
        EXPECT_GE(drawn.contrast, 4.5) << (deleting ? "deleting: " : "") << drawn.text.name().toStdString()
                                       << " on " << drawn.fill.name().toStdString();
    }
}

// A click on a settings row or the data-folder row moves focus there without a ring (also when the row
// already had the focus from the keyboard); Backtab and Tab back to the same row show it.
TEST(SettingsPages, RowsShowTheirFocusRingOnlyAfterTheKeyboard) {
    // Installed before any row in this test takes focus.
    installFocusRingTracker();
    const struct {
        SettingsPage page;
        const char* row;
    } cases[] = {{SettingsPage::Root, "dataManagementRow"}, {SettingsPage::Data, "locationRow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Pages p;
        SettingsValues values;
        values.canChooseDirectory = true;
        p.container->setValues(values);
        p.container->setSettingsPage(c.page);
        // Unlike the value tests, the container is shown and activated, as focus and key presses
        // need an active window; the wait fails the case if activation never comes.
        p.container->show();
        p.container->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.container.get()));
        auto* row = p.find<SettingsRow>(c.row);
        ASSERT_TRUE(row->clickable());
        // x 30 at half the row's height lands inside the row.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(30, row->height() / 2));
        ASSERT_TRUE(row->hasFocus());
        EXPECT_FALSE(showsFocusRing(row)) << "a click leaves no ring";
        QTest::keyClick(row, Qt::Key_Backtab);
        ASSERT_FALSE(row->hasFocus());
        // The widget before the row has no known name, so Tab is sent to whatever holds focus now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(row->hasFocus());
        EXPECT_TRUE(showsFocusRing(row)) << "the keyboard shows it";
    }
}

// Choosing the option already selected is a choice too: it retries a failed save, and "Follow system"
// reads the system language again.
TEST(SettingsPages, ChoosingTheSelectedLanguageAgainIsReported) {
    // Each preference is made the current one, so Return in the popup picks the entry already
    // selected, a choice QComboBox's currentIndexChanged alone would not report.
    for (const char* preference : {"system", "en"}) {
        Pages p;
        SettingsValues values;
        values.languagePreference = QString::fromLatin1(preference);
        values.languageSaveFailed = true;
        p.container->setValues(values);
        p.container->show();
        QSignalSpy chosen(p.container.get(), &SettingsContainer::languageChosen);
        auto* choice = p.find<QComboBox>("languageChoice");
        // Guards the premise: the current entry's data must equal the preference before the popup
        // opens.
        ASSERT_EQ(choice->currentData().toString(), preference);
        choice->showPopup();
        // Polls until the popup's view is visible before keys are sent to it.
        QTRY_VERIFY(choice->view()->isVisible());
        QTest::keyClick(choice->view(), Qt::Key_Return);
        // Exactly one report, carrying the same preference string that was already selected.
        ASSERT_EQ(chosen.count(), 1) << preference;
        EXPECT_EQ(chosen.at(0).at(0).toString(), preference);
    }
}

TEST(SettingsPages, UpdateRowAndDiagnosticsSwitch) {
    struct Case {
        const char* name;
        QString version;
        UpdateState state;
        const char* status;
        const char* button;
        bool buttonEnabled;
        // A null status means the updateAvailable text, with the available version filled in, is
        // expected instead.
        bool download;
    } cases[] = {
        {"version not read yet", QString(), UpdateState::Idle, "manualUpdateCopy", "checkNow", false, false},
        {"idle", QStringLiteral("0.1.1-beta.2"), UpdateState::Idle, "manualUpdateCopy", "checkNow", true,
         false},
        {"checking", QStringLiteral("0.1.1-beta.2"), UpdateState::Checking, "manualUpdateCopy",
         "checkingUpdate", false, false},
        {"current", QStringLiteral("0.1.1-beta.2"), UpdateState::Current, "updateCurrent", "checkNow", true,
         false},
        {"available", QStringLiteral("0.1.1-beta.2"), UpdateState::Available, nullptr, "checkNow", true,
         true},
        {"error", QStringLiteral("0.1.1-beta.2"), UpdateState::Error, "updateFailed", "retryUpdate", true,
         false},
    };
    // Idle with no version read expects a disabled check button and versionLoading; the same Idle
    // state with a version enables the button.
    for (const auto& c : cases) {
        Pages p;
        SettingsValues v;
        v.version = c.version;
        v.updateState = c.state;
        // Set in every case, but only the Available case expects it shown, as updateAvailable with
        // version 0.2.0.
        v.availableVersion = QStringLiteral("0.2.0");
        p.container->setValues(v);
        p.container->setSettingsPage(SettingsPage::About);
        EXPECT_EQ(p.find<QLabel>("updateStatus")->text(),
                  c.status ? p.t(c.status) : p.t("updateAvailable", {{"version", "0.2.0"}}))
            << c.name;
        auto* check = p.find<QPushButton>("checkUpdate");
        EXPECT_EQ(check->text(), p.t(c.button)) << c.name;
        EXPECT_EQ(check->isEnabled(), c.buttonEnabled) << c.name;
        // Only the Available case expects the download button shown.
        EXPECT_EQ(p.shown("openDownload"), c.download) << c.name;
        EXPECT_EQ(p.find<QLabel>("aboutVersion")->text(),
                  c.version.isEmpty() ? p.t("versionLoading")
                                      : p.t("versionValue", {{"version", c.version.toStdString()}}))
            << c.name;
    }

    // The switch waits for the diagnostics status, then shows it; a press asks for the other state.
    Pages p;
    p.container->setSettingsPage(SettingsPage::About);
    auto* toggle = p.find<ToggleSwitch>("diagnosticsSwitch");
    // With no values set yet the diagnostics status is unknown, and the switch must not accept
    // presses.
    EXPECT_FALSE(toggle->isEnabled());
    SettingsValues v;
    v.diagnosticsLoaded = true;
    v.diagnosticsEnabled = true;
    p.container->setValues(v);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());
    QSignalSpy asked(p.container.get(), &SettingsContainer::diagnosticsEnabledChanged);
    // A click on the checked switch asks for false; the spy's first argument is the requested
    // state.
    toggle->click();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_FALSE(asked[0][0].toBool());
    // The client refused: the values still say on, and the switch shows it again.
    p.container->setValues(v);
    // Checked again only because the values still say on, so the switch's state follows the
    // values, not its own click.
    EXPECT_TRUE(toggle->isChecked());
}

} // namespace

namespace {

// Three packages and three licences. libb lists a licence id with no entry between GPL and MIT,
// and only liba has a source, so the detail tests cover a missing text, the text order and an
// empty source. Only fontc mentions OFL, and no entry mentions zlib.
constexpr const char* kCatalogue = R"({
  "schemaVersion": 1, "desktopVersion": "0.1.1-beta.2", "generatedAt": "2026-01-05T08:30:12.345Z",
  "packages": [
    {"id": "debian:liba@1", "ecosystem": "debian", "name": "liba", "version": "1", "licenseExpression": "MIT",
     "licenseIds": ["sha256:mit"], "notices": [], "source": "https://a.example"},
    {"id": "debian:libb@2", "ecosystem": "debian", "name": "libb", "version": "2",
     "licenseExpression": "GPL-2.0-only OR MIT", "licenseIds": ["sha256:gpl", "sha256:none", "sha256:mit"],
     "notices": ["Copyright B"], "source": ""},
    {"id": "npm:fontc@3", "ecosystem": "npm", "name": "fontc", "version": "3", "licenseExpression": "OFL-1.1",
     "licenseIds": ["sha256:ofl"], "notices": [], "source": ""}
  ],
  "licenses": [
    {"id": "sha256:gpl", "name": "GNU General Public License v2.0 only", "spdx": "GPL-2.0-only", "text": "GPL"},
    {"id": "sha256:mit", "name": "MIT License", "spdx": "MIT", "text": "MIT"},
    {"id": "sha256:ofl", "name": "SIL Open Font License 1.1", "spdx": "OFL-1.1", "text": "OFL"}
  ]})";

// Returns the text of each label with this object name that would be visible were root shown,
// after pending events have run.
QStringList texts(QWidget* root, const char* name) {
    // New rows show, and replaced ones go, once the event loop has run.
    QCoreApplication::processEvents();
    // processEvents alone leaves deferred deletions pending, so labels replaced through
    // deleteLater are destroyed here and not counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    // isVisibleTo(root) drops labels hidden inside root, whether or not root itself is on screen.
    for (auto* label : root->findChildren<QLabel*>(QString::fromLatin1(name)))
        if (label->isVisibleTo(root))
            out << label->text();
    return out;
}

// Builds a shown licence page with English tables and a reader given by the test; the reader's
// result decides whether the page loads or fails.
struct Browser {
    Localization loc;
    std::unique_ptr<LicenseBrowserPage> page;
    explicit Browser(LicenseBrowserPage::CatalogueReader reader) {
        EXPECT_TRUE(loc.loadBundledTables());
        loc.setLanguage(Language::English);
        page = std::make_unique<LicenseBrowserPage>(loc, std::move(reader));
        page->resize(1000, 700);
        page->show();
    }
    // Waits up to 3000 ms for either outcome, so a failed load ends the wait too; callers check
    // which outcome came.
    bool waitLoaded() {
        return QTest::qWaitFor([&] { return page->loaded() || page->loadFailed(); }, 3000);
    }
    // The labels of the detail pane live in its inner widget, which is what texts searches.
    QWidget* body() const { return page->detail()->widget(); }
};

// The selection survives a search that hides it; the detail pane shows the notices, then each licence
// text named by an id that has one, in the component's order, and the source only when there is one.
TEST(LicenseBrowser, SearchSelectionAndDetail) {
    // The reader returns the catalogue at once; after loading, the first package, liba, is shown
    // without any choice.
    Browser b([] { return std::expected<std::string, std::string>(kCatalogue); });
    ASSERT_TRUE(b.waitLoaded());
    EXPECT_EQ(b.page->shownId(), "debian:liba@1");
    EXPECT_EQ(texts(b.body(), "licenseSourceValue"), QStringList{"https://a.example"});

    // Row 1 is libb. Its empty source gives no source row, and its headings are the notice
    // heading, then GPL and MIT in its licenseIds order, with the id lacking an entry left out.
    b.page->list()->setCurrentRow(1);
    EXPECT_EQ(b.page->shownId(), "debian:libb@2");
    EXPECT_TRUE(texts(b.body(), "licenseSourceValue").isEmpty()) << "an empty source shows no row";
    EXPECT_EQ(texts(b.body(), "licenseTextHeading"),
              (QStringList{b.loc.text("licenseNotice", "settings"), "GNU General Public License v2.0 only",
                           "MIT License"}));

    // Spaces around the term are typed too; a single match is still expected.
    QTest::keyClicks(b.page->searchField(), "  OFL ");
    EXPECT_EQ(b.page->list()->count(), 1);
    EXPECT_EQ(b.page->shownId(), "npm:fontc@3") << "the first match stands in for the hidden choice";
    b.page->searchField()->clear();
    EXPECT_EQ(b.page->list()->count(), 3);
    // The hidden choice was kept, so clearing the search brings libb back rather than fontc.
    EXPECT_EQ(b.page->shownId(), "debian:libb@2") << "clearing the search shows the earlier choice again";

    // No entry matches zlib: nothing is shown, the no-results label appears, and the detail has no
    // name label.
    QTest::keyClicks(b.page->searchField(), "zlib");
    EXPECT_EQ(b.page->shownId(), QString());
    EXPECT_EQ(texts(b.page.get(), "licenseNoResults"),
              QStringList{b.loc.text("licenseNoResults", "settings")});
    EXPECT_TRUE(texts(b.body(), "licenseName").isEmpty()) << "the detail pane stays empty";
}

// The row a search made current is chosen by a click or by Enter, although the current row stays the same.
TEST(LicenseBrowser, ChoosingTheRowASearchMadeCurrentSelectsIt) {
    // The mouse path and the Enter path each run in a fresh browser.
    for (const bool withMouse : {true, false}) {
        Browser b([] { return std::expected<std::string, std::string>(kCatalogue); });
        ASSERT_TRUE(b.waitLoaded());
        QListWidget* list = b.page->list();
        // libb is chosen first; the search then leaves only fontc, current but not chosen, so
        // clearing would bring libb back unless the click or Enter counts as a choice.
        list->setCurrentRow(1);
        QTest::keyClicks(b.page->searchField(), "OFL");
        ASSERT_EQ(list->count(), 1);
        if (withMouse) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
        } else {
            // Tab focus makes the list the keyboard target for Return.
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Return);
        }
        b.page->searchField()->clear();
        EXPECT_EQ(b.page->shownId(), "npm:fontc@3") << (withMouse ? "click" : "Enter");
    }
}

TEST(LicenseBrowser, LoadingThenFailure) {
    // The reader blocks on this future, so until set_value below the page must still be loading.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Browser b([released] {
        released.wait();
        // The failure carries a message, but the test checks only the failed title and the general
        // copy text.
        return std::expected<std::string, std::string>(std::unexpected(std::string("missing")));
    });
    EXPECT_EQ(texts(b.page.get(), "licenseLoadingText"),
              QStringList{b.loc.text("licenseLoading", "settings")});
    release.set_value();
    // waitLoaded also returns true on failure; loadFailed then tells which outcome came.
    ASSERT_TRUE(b.waitLoaded());
    EXPECT_TRUE(b.page->loadFailed());
    EXPECT_TRUE(b.page->findChild<QLabel*>("licenseFailedTitle")->isVisible());
    EXPECT_EQ(b.page->findChild<QLabel*>("licenseFailedCopy")->text(),
              b.loc.text("licenseLoadFailedCopy", "settings"));
}

} // namespace

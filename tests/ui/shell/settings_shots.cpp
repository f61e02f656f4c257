// Renders every settings page, the delete dialog and the licence browser offscreen into /tmp/settings-shots
// (or the folder given as the first argument), in both languages at 1280 × 860 and 1180 × 760, and the
// licence browser also in a window 900 px wide, for a person to look at. Not run by CTest. The licence
// browser reads the catalogue generated for the program, compiled into this tool.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/settings/SettingsContainer.h"
#include "ui/widgets/fonts.h"

using namespace calmora::ui;

namespace {

struct Scene {
    const char* name;
    SettingsPage page;
    std::function<void(SettingsValues&)> values;
    // Runs once the page shows (the licence browser after its catalogue has loaded).
    std::function<void(SettingsContainer&)> act = {};
    // One shot subject: the page to open, edits to the common values, an optional step once the
    // page shows, the window sizes to shoot at, and the reader that supplies the licence
    // catalogue. The reader defaults to the bundled catalogue; "licenses-failed" passes one that
    // always returns an error, so the browser's failure state can be seen.
    std::vector<QSize> sizes = {QSize(1280, 860), QSize(1180, 760)};
    LicenseBrowserPage::CatalogueReader reader = readBundledLicenseCatalogue;
};

// The common starting values. Each shot takes a fresh copy and each scene's `values` edits only
// what differs, so one scene's edits never carry into the next.
SettingsValues baseValues() {
    SettingsValues v;
    v.version = QStringLiteral("0.1.1-beta.2");
    v.saveState = SaveState::Saved;
    v.storageDirectory = QStringLiteral("/home/mira/.local/share/calmora/data");
    v.events = 128;
    v.projects = 6;
    v.priorities = 14;
    v.diagnosticsLoaded = true;
    v.diagnosticsEnabled = true;
    v.systemLanguage = Language::SimplifiedChinese;
    return v;
}

// A component with six long licence texts (about 136 000 characters), to see long texts in their boxes.
void selectLongestLicence(SettingsContainer& c) {
    LicenseBrowserPage* page = c.licensePage();
    QListWidget* list = page->list();
    // Starts at row 0, so the first row is selected when no entry is named libuuid1; if several
    // match, the last one wins.
    int best = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == QStringLiteral("libuuid1"))
            best = i;
    // Runs as the scene's act, after main has waited for the catalogue to load, so the list is
    // already filled.
    list->setCurrentRow(best);
}

} // namespace

int main(int argc, char** argv) {
    // Sets offscreen only when the variable is unset or empty, so a caller can still pick a
    // visible platform to watch the shots being drawn.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The loaded family names are used only in the closing log line, to show which faces were
    // found.
    const QStringList families = loadShippedFonts();
    // The program sets the text face as the application's font before it builds a window; without it,
    // buttons, check boxes and plain texts here were drawn in the system's fallback face.
    QApplication::setFont(textFont(14));
    // mkpath creates any missing parent folders; a folder that already exists is reused and its
    // files are overwritten by name.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/settings-shots");
    QDir().mkpath(out);

    // The licence scenes add a 900 px wide window to the two common sizes; "licenses-mit" keeps
    // only the default two.
    const std::vector<QSize> licenceSizes = {QSize(1280, 860), QSize(1180, 760), QSize(900, 760)};
    const QList<Scene> scenes = {
        {"root", SettingsPage::Root, [](SettingsValues&) {}},
        {"root-failures", SettingsPage::Root,
         [](SettingsValues& v) {
             v.languagePreference = QStringLiteral("en");
             v.languageSaveFailed = true;
             v.saveState = SaveState::Error;
             v.saveConflict = true;
             v.version.clear();
         }},
        {"data", SettingsPage::Data,
         [](SettingsValues& v) { v.dataActionMessage = QStringLiteral("All data was exported."); }},
        {"data-conflict", SettingsPage::Data,
         [](SettingsValues& v) {
             v.saveState = SaveState::Error;
             v.saveConflict = true;
             v.storageDirectory = QStringLiteral("/home/mira/Sync/a rather long folder name for shared "
                                                 "planners/calmora/data/2026");
         }},
        {"data-failed", SettingsPage::Data,
         [](SettingsValues& v) {
             v.saveState = SaveState::Error;
             v.dataActionMessage =
                 QStringLiteral("This backup is from a newer version. Update the app first.");
         }},
        {"data-saving", SettingsPage::Data, [](SettingsValues& v) { v.saveState = SaveState::Loading; }},
        {"delete-dialog", SettingsPage::Data,
         [](SettingsValues& v) {
             v.deleteDialogOpen = true;
             v.clearDiagnosticsOnDelete = true;
         }},
        {"delete-dialog-failed", SettingsPage::Data,
         [](SettingsValues& v) {
             v.deleteDialogOpen = true;
             v.clearDiagnosticsOnDelete = false;
             v.deleteFailed = true;
         }},
        {"about", SettingsPage::About, [](SettingsValues&) {}},
        {"about-available", SettingsPage::About,
         [](SettingsValues& v) {
             v.updateState = calmora::core::UpdateState::Available;
             v.availableVersion = QStringLiteral("0.2.0");
         }},
        {"about-error", SettingsPage::About,
         [](SettingsValues& v) {
             v.updateState = calmora::core::UpdateState::Error;
             v.diagnosticsEnabled = false;
         }},
        {"about-checking", SettingsPage::About,
         [](SettingsValues& v) {
             v.updateState = calmora::core::UpdateState::Checking;
             v.diagnosticsLoaded = false;
             v.version.clear();
         }},
        {"licenses", SettingsPage::Licenses, [](SettingsValues&) {}, {}, licenceSizes},
        {"licenses-long-text", SettingsPage::Licenses, [](SettingsValues&) {}, selectLongestLicence,
         licenceSizes},
        {"licenses-no-match", SettingsPage::Licenses, [](SettingsValues&) {},
         [](SettingsContainer& c) { c.licensePage()->searchField()->setText(QStringLiteral("zzz-no-such")); },
         licenceSizes},
        {"licenses-mit", SettingsPage::Licenses, [](SettingsValues&) {},
         [](SettingsContainer& c) { c.licensePage()->searchField()->setText(QStringLiteral("  mit ")); }},
        {"licenses-failed",
         SettingsPage::Licenses,
         [](SettingsValues&) {},
         {},
         licenceSizes,
         [] { return std::expected<std::string, std::string>(std::unexpected(std::string("missing"))); }},
    };

    // One clock serves every shot and is never advanced, so every frame sees the same time.
    calmora::testing::FakeClock clock;
    int written = 0;
    // Loops by language, then scene, then size. There are twelve scenes at 2 sizes and four at 3,
    // plus "licenses-mit" at 2, giving 24 + 12 + 2 = 38 shots per language and 76 in all.
    for (Language language : {Language::English, Language::SimplifiedChinese}) {
        for (const Scene& scene : scenes) {
            for (QSize size : scene.sizes) {
                Localization loc;
                // Each shot builds its own Localization and frame, so nothing from one shot leaks
                // into the next. If the tables fail to load, the tool returns 1 at once and keeps
                // the files already written.
                if (!loc.loadBundledTables())
                    return 1;
                loc.setLanguage(language);
                MainFrame frame(loc, clock);
                frame.resize(size);
                frame.setProfileName(QStringLiteral("Mira"));
                frame.setAnchor(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
                frame.setOpenTime(5460, 100);
                frame.setLoaded(true);
                frame.setSaveState(SaveState::Saved);
                auto* container = new SettingsContainer(loc, scene.reader);
                container->setDialogLayer(frame.dialogLayer());
                frame.setPage(ShellPage::Settings, container);
                // The state is copied, changed and written back, so the frame's other state fields
                // stay as they are. The container is also told the page directly.
                ShellState state = frame.state();
                state.activePage = ShellPage::Settings;
                state.settingsPage = scene.page;
                frame.setState(state);
                container->setSettingsPage(scene.page);
                SettingsValues values = baseValues();
                scene.values(values);
                container->setValues(values);
                frame.show();
                (void)QTest::qWaitForWindowExposed(&frame);
                // The licence catalogue arrives after the page shows. The tool waits up to 5000 ms
                // for it to load or to fail before `act` runs, and takes the shot anyway if the
                // wait times out.
                if (scene.page == SettingsPage::Licenses)
                    (void)QTest::qWaitFor(
                        [&] {
                            return container->licensePage()->loaded() ||
                                   container->licensePage()->loadFailed();
                        },
                        5000);
                if (scene.act)
                    scene.act(*container);
                // A short wait lets posted layout and repaint events run before the grab.
                QTest::qWait(50);
                // Yields names such as <out>/<language tag>-1280x860-root.png, so one folder holds
                // every language, size and scene.
                const QString file = QStringLiteral("%1/%2-%3x%4-%5.png")
                                         .arg(out, QString::fromLatin1(languageTag(language).data()))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(QString::fromLatin1(scene.name));
                frame.grab().save(file);
                // Counts grabs whether or not the save succeeded.
                ++written;
            }
        }
    }
    qInfo("fonts: %s; %d shots in %s", qPrintable(families.join(", ")), written, qPrintable(out));
    return 0;
}

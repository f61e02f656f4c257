// Renders the frame offscreen in each content state, language and window size into /tmp/frame-shots (or
// the folder given as the first argument), for a person to look at. Not run by CTest.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/shell/FatalRecoveryScreen.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/SearchBox.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/DigitsField.h"
#include "ui/widgets/ModalFrame.h"
#include "ui/widgets/TimeField.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

using namespace calmora::ui;

namespace {

QWidget* samplePage(const QString& text) {
    // Builds a page holding one centred label at least 900 px tall, taller than the content area
    // at any of the sizes below.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new QLabel(text);
    // Plain text keeps the label from reading its text as rich text.
    card->setTextFormat(Qt::PlainText);
    card->setMinimumHeight(900);
    card->setAlignment(Qt::AlignCenter);
    // The style uses @ names such as @surface and @border, passed through withThemeColours before
    // it is applied.
    card->setStyleSheet(withThemeColours(QStringLiteral(
        "background: @surface; border: 1px solid @border; border-radius: 18px; color: @faint;")));
    layout->addWidget(card);
    return page;
}

// A named setup that runs after the common setup of each shot, so its calls override the defaults.
struct Scene {
    const char* name;
    std::function<void(MainFrame&, Localization&)> setup;
};

} // namespace

int main(int argc, char** argv) {
    // Without a platform chosen in the environment the shots render offscreen, so they need no
    // display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The loaded families are kept only for the summary line at the end.
    const QStringList families = loadShippedFonts();
    // The program sets the text face as the application's font before it builds a window; without it,
    // buttons, check boxes and plain texts here were drawn in the system's fallback face.
    QApplication::setFont(textFont(14));
    // The first argument, if given, is the output folder; otherwise /tmp/frame-shots is used.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/frame-shots");
    // Creates the folder and any missing parents; the result is not checked, so a failure shows up
    // later as shots that were not saved.
    QDir().mkpath(out);

    const QList<Scene> scenes = {
        {"loading", [](MainFrame&, Localization&) {}},
        {"page",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             f.setSaveState(SaveState::Saved);
         }},
        {"banner-running",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             f.setDiagnosticIncidentCount(2);
             // 3723000 ms is 1 h 2 min 3 s, which the main frame test reads as "Focus in progress
             // 1:02:03".
             f.setFocusStatus(FocusButtonState::Running, 3723000);
             // A long profile name, to show how the header fits it.
             f.setProfileName(QStringLiteral("Alexandra Konstantinopoulou-Whitfield"));
             // 4980 minutes shows as 83.0h in the hours display, and 91 is the rate for the
             // percent display.
             f.setOpenTime(4980, 91);
         }},
        {"storage",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             f.setSaveState(SaveState::Error);
             // The error text mixes non-Latin text and markup, to show it drawn literally.
             f.setStorageError(
                 QStringLiteral("读取数据文件失败: expected value at line 1 column 1 <b>x</b>"));
         }},
        {"search",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             f.setFocusStatus(FocusButtonState::Pending, 0);
             // The frame takes the whole state back through setState, so each scene copies the
             // current state, edits it and sets it again.
             ShellState s = f.state();
             s.searchOpen = true;
             s.searchQuery = "walk";
             f.setState(s);
             QList<SearchResultItem> results;
             const char* types[] = {"rest", "health", "life", "focus"};
             // Eight results cycling through the four types; i + 1 stays below 10, so
             // "2026-03-0%1" and "0%1:30" give valid dates and times from 01 to 08. Result 1 adds
             // markup and a long title.
             for (int i = 0; i < 8; ++i)
                 results << SearchResultItem{
                     QString::number(i), QStringLiteral("2026-03-0%1").arg(i + 1),
                     QStringLiteral("0%1:30").arg(i + 1),
                     i == 1
                         ? QStringLiteral("<b>x</b> a very long evening walk along the river and back home")
                         : QStringLiteral("Evening walk %1").arg(i),
                     QString::fromLatin1(types[i % 4])};
             f.setSearchResults(results);
         }},
        {"search-empty",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             ShellState s = f.state();
             s.searchOpen = true;
             // The query is set with no results, so the panel shows its empty outcome.
             s.searchQuery = "zzz";
             f.setState(s);
         }},
        {"rename",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             f.setProfileName(QStringLiteral("Mira"));
             ShellState s = f.state();
             // The text modal opens prefilled with the profile name set just above.
             s.textModal = TextModal{"profile", "Mira"};
             f.setState(s);
         }},
        {"settings-licenses",
         [](MainFrame& f, Localization&) {
             f.setLoaded(true);
             // 90 minutes shows as 1.5h, since the display is switched to hours below.
             f.setOpenTime(90, 2);
             ShellState s = f.state();
             s.activePage = ShellPage::Settings;
             s.settingsPage = SettingsPage::Licenses;
             s.whitespaceDisplay = WhitespaceDisplay::Hours;
             f.setState(s);
         }},
        {"widgets-modal",
         [](MainFrame& f, Localization& loc) {
             f.setLoaded(true);
             // A bare modal on the frame's dialog layer, filled with one each of the date, time
             // and digits fields.
             auto* modal = new ModalFrame(f.dialogLayer());
             f.dialogLayer()->addOverlay(modal);
             modal->setTitle(loc.text("addCommitment", "calendar"));
             modal->setDescription(loc.text("eventIntro", "calendar"));
             modal->setCloseLabel(loc.text("close"));
             modal->setIcon(IconKind::Leaf);
             modal->setCardWidth(520);
             auto* date = new DateField(loc, modal->card());
             date->setDateKey(QStringLiteral("2026-03-04"));
             modal->bodyLayout()->addWidget(date);
             auto* time = new TimeField(loc, modal->card());
             time->setLabel(loc.text("startTime", "calendar"));
             time->setValue(QStringLiteral("10:07"));
             modal->bodyLayout()->addWidget(time);
             auto* end = new TimeField(loc, modal->card());
             end->setLabel(loc.text("startTime", "calendar"));
             // End of day is allowed on this field, so the value 24:00 is accepted.
             end->setAllowEndOfDay(true);
             end->setValue(QStringLiteral("24:00"));
             modal->bodyLayout()->addWidget(end);
             auto* digits = new DigitsField(modal->card());
             digits->setValue(45);
             modal->bodyLayout()->addWidget(digits);
             modal->open();
         }},
    };

    calmora::testing::FakeClock clock;
    int written = 0;
    // Two languages, three sizes and nine scenes make 54 frame shots, counted in written. The two
    // recovery screens after each size loop are not counted.
    for (Language language : {Language::English, Language::SimplifiedChinese}) {
        for (QSize size : {QSize(1280, 860), QSize(1180, 760), QSize(1000, 700)}) {
            for (const Scene& scene : scenes) {
                // Each shot gets a fresh Localization and MainFrame, so no state carries over from
                // one scene to the next; a missing table ends the program with 1.
                Localization loc;
                if (!loc.loadBundledTables())
                    return 1;
                loc.setLanguage(language);
                MainFrame frame(loc, clock);
                frame.resize(size);
                // The common setup comes first: the default profile name, the anchor week, the two
                // pages and an open time of 5460 minutes (91.0h) at 100%.
                frame.setProfileName(loc.text("defaultProfileName"));
                frame.setAnchor(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
                frame.setPage(ShellPage::Calendar, samplePage(QStringLiteral("calendar page")));
                frame.setPage(ShellPage::Settings, samplePage(QStringLiteral("settings page")));
                frame.setOpenTime(5460, 100);
                scene.setup(frame, loc);
                frame.show();
                (void)QTest::qWaitForWindowExposed(&frame);
                // Names the shot <out>/<language tag>-<width>x<height>-<scene>.png.
                const QString file = QStringLiteral("%1/%2-%3x%4-%5.png")
                                         .arg(out, QString::fromLatin1(languageTag(language).data()))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(QString::fromLatin1(scene.name));
                // The result of save is not checked, but the shot is counted either way.
                frame.grab().save(file);
                ++written;
            }
        }
        Localization loc;
        (void)loc.loadBundledTables();
        loc.setLanguage(language);
        // One recovery screen per language, at 1280×860 only, shown after its data has been
        // exported.
        FatalRecoveryScreen fatal(loc);
        fatal.resize(1280, 860);
        fatal.setExported(true);
        fatal.show();
        (void)QTest::qWaitForWindowExposed(&fatal);
        fatal.grab().save(
            QStringLiteral("%1/%2-fatal.png").arg(out, QString::fromLatin1(languageTag(language).data())));
    }
    // The summary line lists the loaded font families, the number of frame shots and the folder.
    qInfo("fonts: %s; %d shots in %s", qPrintable(families.join(", ")), written, qPrintable(out));
    return 0;
}

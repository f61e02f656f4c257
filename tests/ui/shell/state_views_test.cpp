// The stand-in views on their own: every button reaches its signal, and the fatal screen reports an export.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/i18n/Localization.h"
#include "ui/shell/FatalRecoveryScreen.h"
#include "ui/shell/StorageRecoveryView.h"
#include "ui/shell/UnexpectedExitBanner.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Each test gets its own Localization, loaded from the bundled tables and set to English. Tests
// switch the language themselves when they need to.
class StateViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT in SetUp ends the test before any view is built if the tables fail to load.
        ASSERT_TRUE(loc.loadBundledTables());
        loc.setLanguage(Language::English);
    }

    template <typename View, typename Signal>
    void expectButton(View& view, const char* button, Signal signal, const char* text) {
        // The spy exists before the click, so it records the emission the click causes.
        QSignalSpy spy(&view, signal);
        auto* b = view.template findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_EQ(b->text(), text);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1) << button;
    }

    Localization loc;
};

TEST_F(StateViewsTest, StorageRecoveryOffersFourWaysOut) {
    StorageRecoveryView view(loc);
    view.show();
    EXPECT_EQ(view.findChild<QLabel*>("storageHeading")->text(), "The data location is unavailable");
    expectButton(view, "storageRetry", &StorageRecoveryView::retry, "Retry");
    expectButton(view, "storageRestore", &StorageRecoveryView::restoreData, "Restore from JSON");
    expectButton(view, "storageChooseLocation", &StorageRecoveryView::chooseDirectory, "Choose new location");
    expectButton(view, "storageExportDiagnostics", &StorageRecoveryView::exportDiagnostics,
                 "Export diagnostics");
}

TEST_F(StateViewsTest, BannerButtons) {
    UnexpectedExitBanner banner(loc);
    // A count shows the banner so its buttons can be clicked. At the end, std::nullopt must hide
    // it again.
    banner.setIncidentCount(1);
    banner.show();
    expectButton(banner, "bannerExportDiagnostics", &UnexpectedExitBanner::exportDiagnostics,
                 "Export diagnostics");
    expectButton(banner, "bannerRestart", &UnexpectedExitBanner::restartApplication, "Restart app");
    expectButton(banner, "bannerDismiss", &UnexpectedExitBanner::dismiss, "Dismiss");
    banner.setIncidentCount(std::nullopt);
    EXPECT_FALSE(banner.isVisible());
}

TEST_F(StateViewsTest, FatalScreenSaysSoOnlyAfterAnExportWasWritten) {
    // Simplified Chinese is checked against loc.text rather than a literal, so the test does not
    // depend on the translated wording.
    loc.setLanguage(Language::SimplifiedChinese);
    FatalRecoveryScreen screen(loc);
    screen.show();
    auto* status = screen.findChild<QLabel*>("fatalStatus");
    EXPECT_EQ(screen.findChild<QLabel*>("fatalTitle")->text(), loc.text("fatalRecoveryTitle", "settings"));
    EXPECT_FALSE(status->isVisible());

    // The controller answers the export with its outcome: cancelled first, then written.
    bool written = false;
    // Each export click is answered at once with the current value of `written`. The first click
    // reports false and the status stays hidden; the second reports true and the status appears.
    QObject::connect(&screen, &FatalRecoveryScreen::exportDiagnostics, &screen,
                     [&] { screen.setExported(written); });
    QTest::mouseClick(screen.findChild<QPushButton*>("fatalExportDiagnostics"), Qt::LeftButton);
    EXPECT_FALSE(status->isVisible());
    written = true;
    QTest::mouseClick(screen.findChild<QPushButton*>("fatalExportDiagnostics"), Qt::LeftButton);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), loc.text("diagnosticsExported", "settings"));

    // The language changes with no new export, and the status text must follow in English.
    loc.setLanguage(Language::English);
    EXPECT_EQ(status->text(), "Diagnostics were exported.");
    QSignalSpy restarts(&screen, &FatalRecoveryScreen::restartApplication);
    QTest::mouseClick(screen.findChild<QPushButton*>("fatalRestart"), Qt::LeftButton);
    EXPECT_EQ(restarts.count(), 1);
}

// The card has a fixed width in a wide window: its wrapped copy must be as tall as its text needs at the
// card's width, not at the window's (where the English copy fits one line and the second was cut off).
TEST_F(StateViewsTest, FatalScreenCopyIsNeverCutOffInAWideWindow) {
    for (Language language : {Language::English, Language::SimplifiedChinese}) {
        loc.setLanguage(language);
        // SCOPED_TRACE tags any failure with the window width.
        for (QSize size : {QSize(1180, 760), QSize(1280, 860), QSize(1920, 1080)}) {
            SCOPED_TRACE(size.width());
            FatalRecoveryScreen screen(loc);
            screen.resize(size);
            screen.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
            for (const char* name : {"fatalTitle", "fatalCopy"}) {
                auto* label = screen.findChild<QLabel*>(QString::fromLatin1(name));
                ASSERT_NE(label, nullptr);
                // Each label must be at least as tall as its text needs at the label's own width.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
            }
        }
    }
}

} // namespace
} // namespace calmora::ui

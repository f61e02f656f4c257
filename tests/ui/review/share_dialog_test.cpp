// The share dialog as a user meets it: its texts follow the card language, its actions wait for something
// to share and are held while an image is made, each action ends in its status, Escape, Tab and the focus
// behave as in any dialog, and a saved card reaches the disk through the real host as a 1080 × 1350 PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"
#include "tests/ui/review/review_fixture.h"
#include "tests/ui/support/in_process_host.h"
#include "ui/i18n/Localization.h"
#include "ui/review/ShareCardPainter.h"
#include "ui/review/ShareDialog.h"
#include "ui/review/SharePreview.h"
#include "ui/review/share_export.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using test::at;

// The dialog in a window's dialog layer, opened from a button on the page below it. Saving and copying are
// recorded; a save waits until the test answers it, as the host's save dialog would.
struct Dialog {
    Localization loc;
    // The dialog reads this clock through services.now at call time, so a test may reassign it
    // before open(). For 2026-03-25 the tests expect the week shown as "Mar 23 — Mar 29" and a
    // file name carrying 2026-03-23.
    LocalDateTime now = at(2026, 3, 25, 15);
    // The opener's click handler reads this member through `this`, so changes made before open(),
    // such as clearing profileName, reach the dialog.
    AppData data = test::livedWeeks();
    // Every widget built below is created inside this window, including the layout, the opener and
    // the layer, and it goes when the window is destroyed.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* opener = nullptr;
    ShareDialog* dialog = nullptr;
    // Each call to the save service appends its PNG bytes and suggested file name in call order;
    // the tests count and decode these entries.
    std::vector<std::pair<QByteArray, std::string>> saves;
    // Only the latest save's answer is kept, because each save replaces it. The test calls it with
    // true, false or an unexpected host failure, and the dialog stays busy until that call.
    domain::Callback<bool> pendingSave;
    // Counts calls to services.reportUnhandled; a render failure adds one and a host failure adds
    // none.
    int unhandled = 0;
    // The render service reads this at each call, so setting it in the middle of a test makes only
    // the later renders fail.
    bool failRender = false;

    // adjust runs after the default services are filled in, so it can replace any of them (the
    // clipboard copies, the save) while keeping the rest.
    explicit Dialog(Language interfaceLanguage = Language::English, QSize size = {1280, 860},
                    std::function<void(ShareDialog::Services&)> adjust = {}) {
        // The fonts and style are installed before any widget is built, so texts are measured with
        // the shipped faces.
        loadShippedFonts();
        (void)loc.loadBundledTables();
        // This sets only the interface language; open() passes the same value to the dialog as the
        // card's starting language.
        loc.setLanguage(interfaceLanguage);
        installApplicationStyle();
        auto* layout = new QVBoxLayout(window.get());
        // The opener's label is fixed English, whatever the interface language, because no test
        // reads it.
        opener = new QPushButton(QStringLiteral("Share this week"), window.get());
        opener->setObjectName(QStringLiteral("opener"));
        layout->addWidget(opener);
        auto* layer = new DialogLayer(window.get());
        // Fields not assigned here, such as copyImage and copyText, keep the defaults
        // ShareDialog::Services gives them. The copy test shows those defaults fill the system
        // clipboard.
        ShareDialog::Services services;
        services.now = [this] { return now; };
        // The save is recorded and its answer is held back, not called, so the dialog stays busy,
        // as it would while the host's file dialog is open.
        services.saveImage = [this](const QByteArray& png, const std::string& name,
                                    domain::Callback<bool> done) {
            saves.emplace_back(png, name);
            pendingSave = std::move(done);
        };
        services.reportUnhandled = [this] { ++unhandled; };
        // This passes straight to renderShareCard unless failRender is set. In that case it
        // returns an error, which the dialog reports through reportUnhandled instead of showing a
        // status.
        services.render = [this](const ShareCardContent& c) -> std::expected<QByteArray, std::string> {
            if (failRender)
                return std::unexpected(std::string("SHARE_RENDER_FAILED"));
            return renderShareCard(c);
        };
        if (adjust)
            adjust(services);
        dialog = new ShareDialog(loc, services);
        layer->addOverlay(dialog);
        // The dialog is the connection's context, so the connection ends with it. Each click opens
        // with the current data and clock, and the card language starts as the interface language.
        QObject::connect(opener, &QPushButton::clicked, dialog,
                         [this, interfaceLanguage] { dialog->open(data, now, interfaceLanguage); });
        window->resize(size);
        window->show();
        window->activateWindow();
        // Focus and key tests need an active window; without one, Tab and Escape would not reach
        // the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void open() {
        // The focus is put on the opener first so that, after the dialog closes, a test can check
        // that focus comes back to it.
        opener->setFocus();
        QTest::mouseClick(opener, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
    }
    // Searches the dialog's children recursively by object name and returns null when none
    // matches.
    template <class T> T* find(const char* name) const { return dialog->findChild<T*>(name); }
    QPushButton* save() const { return find<QPushButton>("shareSave"); }
    QPushButton* copyImage() const { return find<QPushButton>("shareCopyImage"); }
    QPushButton* copyCaption() const { return find<QPushButton>("shareCopyCaption"); }
    QString status() const { return find<QLabel>("shareStatus")->text(); }
    // actionsEnabled and actionsDisabled are not negations of each other: when the three buttons
    // disagree, both are false.
    bool actionsEnabled() const {
        return save()->isEnabled() && copyImage()->isEnabled() && copyCaption()->isEnabled();
    }
    bool actionsDisabled() const {
        return !save()->isEnabled() && !copyImage()->isEnabled() && !copyCaption()->isEnabled();
    }
    // The toggle is clicked only when it is unchecked, so calling this twice leaves the panel
    // open.
    void openShowPanel() const {
        auto* toggle = find<QToolButton>("shareShowToggle");
        if (!toggle->isChecked())
            QTest::mouseClick(toggle, Qt::LeftButton);
    }
    ToggleSwitch* part(const char* name) const {
        // The switch's object name is "sharePart_" followed by the part, so "reflection" finds
        // "sharePart_reflection".
        return find<ToggleSwitch>(qPrintable(QStringLiteral("sharePart_%1").arg(QLatin1String(name))));
    }
    QPushButton* languageButton(const char* tag) const {
        // All language buttons share the object name "shareLanguage" and differ only in their
        // "language" property. The loop returns null when no tag matches.
        for (auto* b : dialog->findChildren<QPushButton*>("shareLanguage"))
            if (b->property("language").toString() == QLatin1String(tag))
                return b;
        return nullptr;
    }
    // Every text the dialog shows: labels, buttons, accessible names.
    QStringList shownTexts() const {
        // Only labels and buttons visible within the dialog count. The reflection placeholder and
        // the preview's accessible name are added even when they are hidden.
        QStringList texts;
        for (auto* l : dialog->findChildren<QLabel*>())
            if (l->isVisibleTo(dialog) && !l->text().isEmpty())
                texts << l->text();
        for (auto* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(dialog)) {
                if (!b->text().isEmpty())
                    texts << b->text();
                if (!b->accessibleName().isEmpty())
                    texts << b->accessibleName();
            }
        texts << find<QPlainTextEdit>("shareReflection")->placeholderText();
        texts << find<SharePreview>("sharePreview")->accessibleName();
        return texts;
    }
};

// Tests for the CJK Unified Ideographs block, U+4E00 to U+9FFF. "Mar 23 — Mar 29" gives false
// because the dash is U+2014.
bool hasChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

TEST(ShareDialog, EnglishOnAChineseInterfaceTurnsTheWholeDialogAndCardEnglish) {
    Dialog d(Language::SimplifiedChinese);
    d.open();
    d.openShowPanel();
    // The card language starts from the interface language passed to open().
    EXPECT_EQ(d.dialog->options().language, Language::SimplifiedChinese);
    EXPECT_EQ(d.find<QLabel>("modalTitle")->text(),
              d.loc.textIn(Language::SimplifiedChinese, "dialogTitle", "share"));
    EXPECT_TRUE(d.languageButton("zh-CN")->isChecked());

    QTest::mouseClick(d.languageButton("en"), Qt::LeftButton);
    EXPECT_EQ(d.dialog->options().language, Language::English);
    EXPECT_TRUE(d.languageButton("en")->isChecked());
    // Switching the card language leaves the shared Localization untouched.
    EXPECT_EQ(d.loc.language(), Language::SimplifiedChinese) << "the interface keeps its language";
    // Every text of the dialog is English now, the language buttons' own ("Chinese") included.
    for (const QString& text : d.shownTexts())
        EXPECT_FALSE(hasChinese(text)) << text.toStdString();
    EXPECT_EQ(d.find<QLabel>("modalTitle")->text(), "Make this week your own expression");
    EXPECT_EQ(d.save()->text(), "Save image");
    EXPECT_EQ(d.find<IconButton>("modalClose")->label(), "Close share preview");

    // The card: the range label's month names too.
    auto* preview = d.find<SharePreview>("sharePreview");
    ASSERT_TRUE(preview->card().has_value());
    EXPECT_EQ(preview->card()->language, Language::English);
    (void)preview->grab();
    // The grab above forces a paint, so the preview has recorded the texts it drew.
    ASSERT_FALSE(preview->drawnTexts().isEmpty());
    EXPECT_TRUE(preview->drawnTexts().contains(QString::fromUtf8("Mar 23 — Mar 29")));
    for (const QString& text : preview->drawnTexts())
        EXPECT_FALSE(hasChinese(text)) << text.toStdString();
    EXPECT_EQ(QString::fromStdString(d.dialog->summary().rangeLabel), QString::fromUtf8("Mar 23 — Mar 29"));
    EXPECT_FALSE(hasChinese(d.dialog->caption()));

    // A status line follows as well.
    QTest::mouseClick(d.copyCaption(), Qt::LeftButton);
    // The status line is translated again on a language switch rather than cleared, as the Chinese
    // check that follows shows.
    EXPECT_EQ(d.status(), "Caption copied");
    QTest::mouseClick(d.languageButton("zh-CN"), Qt::LeftButton);
    EXPECT_EQ(d.status(), d.loc.textIn(Language::SimplifiedChinese, "captionCopied", "share"));
}

TEST(ShareDialog, TheActionsWaitForSomethingToShare) {
    Dialog d;
    // A week with no recorded events. With no reflection there is nothing to share, so every
    // action starts disabled and the preview has no card.
    d.now = at(2025, 6, 4, 10); // an empty week of the document
    d.open();
    ASSERT_FALSE(d.dialog->summary().hasRecordedContent);
    EXPECT_TRUE(d.actionsDisabled());
    auto* preview = d.find<SharePreview>("sharePreview");
    EXPECT_FALSE(preview->card().has_value());
    EXPECT_EQ(preview->accessibleDescription(), d.loc.textIn(Language::English, "empty", "share"));
    // White space is not a line.
    auto* reflection = d.find<QPlainTextEdit>("shareReflection");
    reflection->setFocus();
    // Three spaces leave the trimmed reflection empty, so the actions stay disabled.
    QTest::keyClicks(reflection, "   ");
    EXPECT_TRUE(d.actionsDisabled());
    // Appended after the spaces, this gives the reflection visible text, which alone is enough to
    // enable the actions and build a card.
    QTest::keyClicks(reflection, "A quiet week.");
    EXPECT_TRUE(d.actionsEnabled());
    EXPECT_TRUE(preview->card().has_value());
    // Hiding the reflection hides its field and leaves nothing to share again.
    d.openShowPanel();
    // Turning the reflection part off removes the only content of this empty week.
    QTest::mouseClick(d.part("reflection"), Qt::LeftButton);
    EXPECT_FALSE(reflection->isVisible());
    EXPECT_TRUE(d.actionsDisabled());
    // Clicks on the disabled buttons do nothing: no save is recorded and the status stays empty.
    QTest::mouseClick(d.save(), Qt::LeftButton);
    QTest::mouseClick(d.copyCaption(), Qt::LeftButton);
    EXPECT_TRUE(d.saves.empty());
    EXPECT_EQ(d.status(), "");
}

TEST(ShareDialog, SwitchesOfEmptyPartsAreDisabledAndKeepTheirValue) {
    Dialog d;
    // With no profile name the name switch is disabled and unchecked. The focus and life switches
    // are disabled yet keep their checked value, because this week has none of either.
    d.data.profileName.clear();
    d.now = at(2025, 6, 4, 10);
    d.open();
    d.openShowPanel();
    EXPECT_FALSE(d.part("focus")->isEnabled());
    EXPECT_TRUE(d.part("focus")->isChecked());
    EXPECT_FALSE(d.part("life")->isEnabled());
    EXPECT_TRUE(d.part("life")->isChecked());
    EXPECT_FALSE(d.part("name")->isEnabled());
    EXPECT_FALSE(d.part("name")->isChecked());
    EXPECT_TRUE(d.part("reflection")->isEnabled());
    EXPECT_TRUE(d.part("brand")->isEnabled());
}

TEST(ShareDialog, TheReflectionTakesAtMost120Characters) {
    Dialog d;
    d.open();
    auto* reflection = d.find<QPlainTextEdit>("shareReflection");
    reflection->setFocus();
    // A long paste is cut at the limit; characters outside the basic plane count once each, as on the card.
    reflection->insertPlainText(QString::fromUtf8("🌿") + QString(130, QLatin1Char('a')));
    // The paste is 131 code points, one emoji and 130 letters, and it is cut to 120: the emoji and
    // 119 letters. Counted in UTF-16 units the emoji takes two, which is why toUcs4 is used.
    EXPECT_EQ(reflection->toPlainText().toUcs4().size(), 120);
    EXPECT_EQ(characterCount(d.dialog->options().reflection), 120u);
    EXPECT_TRUE(reflection->toPlainText().startsWith(QString::fromUtf8("🌿")));
    // Typing at the limit adds nothing.
    QTest::keyClicks(reflection, "bc");
    EXPECT_EQ(characterCount(d.dialog->options().reflection), 120u);
    EXPECT_FALSE(reflection->toPlainText().contains(QLatin1Char('b')));
}

TEST(ShareDialog, SavingHoldsTheActionsAndEndsInItsStatus) {
    Dialog d;
    d.open();
    ASSERT_TRUE(d.actionsEnabled());

    QTest::mouseClick(d.save(), Qt::LeftButton);
    // The dialog is busy as soon as the click lands, before the render and the save service run
    // later in the event loop; QTRY_COMPARE waits for that.
    EXPECT_TRUE(d.dialog->busy());
    EXPECT_TRUE(d.actionsDisabled());
    EXPECT_EQ(d.save()->text(), "Creating…");
    QTRY_COMPARE(d.saves.size(), 1u);
    EXPECT_EQ(d.saves[0].second, "calmora-week-2026-03-23.png");
    QImage image;
    // The recorded bytes must decode as a PNG of exactly 1080 by 1350 pixels.
    ASSERT_TRUE(image.loadFromData(d.saves[0].first, "PNG"));
    EXPECT_EQ(image.size(), QSize(1080, 1350));
    EXPECT_TRUE(d.actionsDisabled()) << "still busy while the save dialog is open";
    // Answering true ends the busy state, restores the label and shows "Image saved".
    d.pendingSave(true);
    EXPECT_FALSE(d.dialog->busy());
    EXPECT_TRUE(d.actionsEnabled());
    EXPECT_EQ(d.save()->text(), "Save image");
    EXPECT_EQ(d.status(), "Image saved");

    // Cancelled: no message, and the last one goes.
    QTest::mouseClick(d.save(), Qt::LeftButton);
    // A new save clears the last status at the click. Answering false then shows nothing.
    EXPECT_EQ(d.status(), "");
    QTRY_COMPARE(d.saves.size(), 2u);
    d.pendingSave(false);
    EXPECT_EQ(d.status(), "");
    EXPECT_TRUE(d.actionsEnabled());

    // Failed in the host.
    QTest::mouseClick(d.save(), Qt::LeftButton);
    // The host failure ends in the generic creation message and is not counted as unhandled.
    QTRY_COMPARE(d.saves.size(), 3u);
    d.pendingSave(std::unexpected(domain::hostFailure("无法写入图片文件: disk full")));
    EXPECT_EQ(d.status(), "The image could not be created. Please try again.");
    EXPECT_EQ(d.unhandled, 0);

    // The card could not be rendered: no message, recorded as an unhandled failure.
    d.failRender = true;
    QTest::mouseClick(d.save(), Qt::LeftButton);
    QTRY_COMPARE(d.unhandled, 1);
    EXPECT_EQ(d.status(), "");
    EXPECT_FALSE(d.dialog->busy());
    EXPECT_TRUE(d.actionsEnabled());
    EXPECT_EQ(d.saves.size(), 3u);
}

TEST(ShareDialog, CopiesTheImageAndTheCaption) {
    Dialog d;
    d.open();
    QTest::mouseClick(d.copyImage(), Qt::LeftButton);
    // Copying the image runs later in the event loop, so the status is awaited. The clipboard then
    // holds an image/png entry that decodes at 1080 by 1350.
    QTRY_COMPARE(d.status(), QStringLiteral("Image copied"));
    const QMimeData* held = QApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->hasFormat("image/png"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(held->data("image/png"), "PNG"));
    EXPECT_EQ(image.size(), QSize(1080, 1350));

    QTest::mouseClick(d.copyCaption(), Qt::LeftButton);
    EXPECT_EQ(d.status(), "Caption copied");
    EXPECT_EQ(QApplication::clipboard()->text(), d.dialog->caption());
    // The caption ends in a fixed signature line and contains none of the test data's private
    // texts.
    EXPECT_TRUE(d.dialog->caption().endsWith(QStringLiteral("Calmora · Vovudozeze")));
    for (const auto& secret : test::kPrivateTexts)
        EXPECT_FALSE(d.dialog->caption().contains(QString::fromStdString(secret)));
}

TEST(ShareDialog, AClipboardThatRefusesShowsTheCopyFailure) {
    // Both clipboard services are replaced with failures. The image copy and the caption copy end
    // in the same message, which suggests saving.
    Dialog d(Language::English, {1280, 860}, [](ShareDialog::Services& s) {
        s.copyImage = [](const QByteArray&) -> std::expected<void, std::string> {
            return std::unexpected(std::string(IMAGE_CLIPBOARD_UNAVAILABLE));
        };
        s.copyText = [](const QString&) -> std::expected<void, std::string> {
            return std::unexpected(std::string(TEXT_CLIPBOARD_UNAVAILABLE));
        };
    });
    d.open();
    QTest::mouseClick(d.copyImage(), Qt::LeftButton);
    QTRY_COMPARE(d.status(), QStringLiteral("Copy failed. Try saving the image instead."));
    QTest::mouseClick(d.save(), Qt::LeftButton);
    // Starting a save clears the copy failure at once, before the save is answered.
    EXPECT_EQ(d.status(), "") << "a new action clears the last status";
    QTRY_COMPARE(d.saves.size(), 1u);
    d.pendingSave(true);
    QTest::mouseClick(d.copyCaption(), Qt::LeftButton);
    EXPECT_EQ(d.status(), "Copy failed. Try saving the image instead.");
}

TEST(ShareDialog, EscapeTabAndFocusBehaveAsInAnyDialog) {
    Dialog d;
    d.open();
    auto* close = d.find<IconButton>("modalClose");
    // Opening puts the focus on the close button, which is where the Tab walk below starts and
    // ends.
    EXPECT_TRUE(close->hasFocus());

    // Tab visits the dialog's controls only, and wraps both ways.
    QWidget* first = QApplication::focusWidget();
    // The walk takes at most 40 Tab presses, stops when the focus returns to the close button, and
    // asserts that every stop lies inside the dialog's card.
    QSet<QWidget*> visited;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(d.dialog->card()->isAncestorOf(now)) << now->objectName().toStdString();
        visited << now;
        if (now == first)
            break;
    }
    EXPECT_EQ(QApplication::focusWidget(), first) << "Tab came round to the close button";
    EXPECT_TRUE(visited.contains(d.save()));
    EXPECT_TRUE(visited.contains(d.find<QPlainTextEdit>("shareReflection")));
    // Backtab from the close button wraps to the save button, the last control in the tab order.
    QTest::keyClick(close, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), d.save());

    // Escape from the text area closes, and the focus goes back to the opener.
    auto* reflection = d.find<QPlainTextEdit>("shareReflection");
    reflection->setFocus();
    // Escape pressed inside the text area still closes the dialog, and the focus returns to the
    // opener, which open() had focused.
    QTest::keyClick(reflection, Qt::Key_Escape);
    EXPECT_FALSE(d.dialog->isVisible());
    EXPECT_TRUE(d.opener->hasFocus());

    // Opening again starts from the initial options.
    d.open();
    // Changing the metric here and dismissing in code checks that the next open() resets the
    // metric to Hours, the theme to Calm, the reflection to empty and the "Show on card" panel to
    // closed.
    QTest::mouseClick(d.find<QPushButton>("shareMetric"), Qt::LeftButton);
    d.dialog->dismiss();
    d.open();
    EXPECT_EQ(d.dialog->options().metric, OpenTimeMetric::Hours);
    EXPECT_EQ(d.dialog->options().theme, ShareTheme::Calm);
    EXPECT_TRUE(d.find<QPlainTextEdit>("shareReflection")->toPlainText().isEmpty());
    EXPECT_FALSE(d.find<QWidget>("shareShowPanel")->isVisible()) << "\"Show on card\" opens closed";

    // A press on the backdrop closes; one inside the dialog does not.
    QTest::mouseClick(d.dialog, Qt::LeftButton, {}, d.dialog->card()->geometry().center());
    // The card's geometry is in the dialog's coordinates, so its centre is a press inside the
    // card. The press at (5, 5) lands on the backdrop and closes.
    EXPECT_TRUE(d.dialog->isVisible());
    QTest::mouseClick(d.dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(d.dialog->isVisible());
}

TEST(ShareDialog, TheDialogKeepsItsSizesInTheWindow) {
    struct Case {
        QSize window;
        QSize dialog;
        int settings;
    };
    // In all three cases the dialog is 44 px less than the window in height, and its width is 44
    // px less capped at 1080. For example, 960×700 gives 916×656, and the settings column narrows
    // from 320 to 290.
    for (const Case& c : {Case{{1280, 860}, {1080, 816}, 320}, Case{{1180, 760}, {1080, 716}, 320},
                          Case{{960, 700}, {916, 656}, 290}}) {
        Dialog d(Language::English, c.window);
        d.open();
        EXPECT_EQ(d.dialog->card()->size(), c.dialog) << c.window.width();
        EXPECT_EQ(d.find<QWidget>("shareSettingsScroll")->width(), c.settings);
        auto* preview = d.find<SharePreview>("sharePreview");
        // The preview may shrink below kScale in shorter windows, but at a height of 860 it keeps
        // exactly kScale.
        EXPECT_LE(preview->scale(), SharePreview::kScale);
        if (c.window.height() >= 860) {
            EXPECT_DOUBLE_EQ(preview->scale(), SharePreview::kScale);
        }
    }
}

// The real host writes what the dialog saves.
TEST(ShareDialog, SavingWritesA1080By1350PngThroughTheHost) {
    testing::InProcessHost host;
    const auto target = host.profile.root() / "week.png";
    // This queues the answer the host's save dialog will give: a file named week.png in the test
    // profile's root.
    host.dialogs->push(target);
    // Stays true for the whole test and is handed to saveShareImage with each save.
    auto alive = std::make_shared<bool>(true);
    auto invoke = host.invoker();
    // Only the save service is replaced, so the card goes through the real renderer and the real
    // host write.
    Dialog d(Language::English, {1280, 860}, [&](ShareDialog::Services& s) {
        s.saveImage = [invoke, alive](const QByteArray& png, const std::string& name,
                                      domain::Callback<bool> done) {
            saveShareImage(invoke, png, name, alive, std::move(done));
        };
    });
    d.open();
    QTest::mouseClick(d.save(), Qt::LeftButton);
    // The real write goes through the host, so the wait is allowed up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(d.status(), QStringLiteral("Image saved"), 10000);
    // The host must have been asked exactly once, with the week's default file name.
    const auto asked = host.dialogs->asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].defaultFileName, "calmora-week-2026-03-23.png");
    QImage saved(QString::fromStdString(target.string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(1080, 1350));
    // Reads the centre pixel (540, 675) of the 1080×1350 image; if the file has an alpha channel,
    // that pixel must be fully opaque.
    EXPECT_FALSE(saved.hasAlphaChannel() && saved.pixelColor(540, 675).alpha() < 255);
}

} // namespace
} // namespace calmora::ui

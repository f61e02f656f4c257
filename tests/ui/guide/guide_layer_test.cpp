// The guide layer as the user meets it, over a window with a few targets, a real document session and the
// real event editor: presses go to the window (so they are routed to whatever lies under the pointer), and
// the saved guide state is read back from the session.
#include <gtest/gtest.h>

#include <QAccessible>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "tests/ui/core/fake_storage_adapter.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/core/DocumentSession.h"
#include "ui/guide/GuideController.h"
#include "ui/guide/GuideEntryRow.h"
#include "ui/guide/GuideLayer.h"
#include "ui/guide/GuidePanels.h"
#include "ui/guide/GuideSpotlight.h"
#include "ui/guide/GuideWelcome.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/ModalFrame.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using testing::FakeStorageAdapter;

// Drives GuideLayer through simulated clicks and keys on a 1280×860 window holding two buttons, a
// DialogLayer and a real EventEditorController, with a GuideController over a DocumentSession
// backed by FakeStorageAdapter and FakeClock. button() makes the push buttons, tagging a target
// with the guideTarget property that the guide's steps point at. The fixture waits until the
// session has loaded before building the controller, the widgets and the layer, then presents the
// session's initial guide presentation. Each test then opens the guide or starts tasks, and checks
// the spotlight's rectangle, masks and coachmark, the checklist, welcome or invitation, and the
// run state saved in the session.
QPushButton* button(const char* name, const QString& target, QWidget* parent, QRect geometry) {
    auto* b = new QPushButton(QString::fromLatin1(name), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!target.isEmpty())
        b->setProperty("guideTarget", target);
    b->setGeometry(geometry);
    return b;
}

class GuideLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every English string expected below depends on these bundled tables loading.
        ASSERT_TRUE(loc.loadBundledTables());
        loc.setLanguage(Language::English);
        core::DocumentSession::Services services;
        services.applyLanguage = [](domain::LanguagePreference) { return std::string("en"); };
        services.defaultProfileName = [] { return std::string("Guest"); };
        services.readSystemLocale = [] { return std::string("en"); };
        // Deterministic ids: the counter yields 100000000001, 100000000002 and so on, twelve
        // digits that fill the last UUID group; the editor below shares this generator.
        services.newUuid = [this] {
            return "00000000-0000-4000-8000-" + std::to_string(100000000000 + ++ids);
        };
        // The adapter writes into disk, a state the fixture keeps, so saves stay inspectable
        // through the session.
        session = std::make_unique<core::DocumentSession>(std::make_unique<FakeStorageAdapter>(disk),
                                                          services, clock);
        session->start();
        // Loading completes in the event loop, hence the wait before the controller is built on
        // the session.
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->loaded(); }));
        guide = std::make_unique<GuideController>(*session);

        window = std::make_unique<QWidget>();
        window->resize(1280, 860);
        installApplicationStyle();
        addLife = button("addLife", QStringLiteral("add-life"), window.get(), {100, 100, 140, 40});
        elsewhere = button("elsewhere", {}, window.get(), {600, 400, 140, 40});
        dialogs = new DialogLayer(window.get());
        // Saves go through session->dispatch, so events created in the editor show up in
        // session->data().
        editor = new EventEditorController(
            loc, [this](const PlannerAction& a) { session->dispatch(a); }, services.newUuid, window.get());
        editor->setDialogLayer(dialogs);
        // Created after the targets, dialogs and editor; in Qt a later child stacks above its
        // earlier siblings, which the hit tests on masks rely on.
        layer = new GuideLayer(loc, *guide, window.get(), dialogs, window.get());
        // For this fresh session that is the welcome, which TheWelcomeAnswersOnlyToItsTwoButtons
        // expects visible at once.
        guide->present(*session->initialGuidePresentation());
        window->show();
        window->activateWindow();
        // Key clicks and focus changes need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Destroys every widget parented to the window, the layer and editor included, while the
    // controller and session they refer to still exist.
    void TearDown() override { window.reset(); }

    // The saved run of the getting-started guide, read back from the session rather than from the
    // widgets.
    const GuideRun& run() const { return session->guideState().runs.at("getting-started"); }
    GuideSpotlight* spotlight() const { return layer->spotlight(); }

    // A press and release where the pointer is, as the window routes it.
    void clickAt(QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }
    // Maps a widget's centre into the top-level window's coordinates, the ones clickAt expects.
    static QPoint centre(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

    // The spotlight on the editor's form: the life task at its second step, a draft open.
    void spotlightTheEditor() {
        // Opening the draft and advancing to the form step make the editor card the target; the
        // wait ends once the spotlight has moved onto it.
        guide->open();
        ASSERT_TRUE(guide->startTask("life-commitment"));
        editor->openLifeDraft(QStringLiteral("2026-01-07"));
        guide->advanceToForm("life-commitment");
        ASSERT_TRUE(editor->isOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight()->target() == editor->editorCard()->card(); }));
    }

    Localization loc;
    testing::FakeClock clock;
    std::shared_ptr<FakeStorageAdapter::State> disk = std::make_shared<FakeStorageAdapter::State>();
    int ids = 0;
    std::unique_ptr<core::DocumentSession> session;
    std::unique_ptr<GuideController> guide;
    std::unique_ptr<QWidget> window;
    QPushButton* addLife = nullptr;
    QPushButton* elsewhere = nullptr;
    DialogLayer* dialogs = nullptr;
    EventEditorController* editor = nullptr;
    GuideLayer* layer = nullptr;
};

TEST_F(GuideLayerTest, MasksTakeThePointerAroundTheRectangleAndTheTargetInsideItGetsIt) {
    guide->open();
    ASSERT_TRUE(guide->startTask("life-commitment"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight()->rect().has_value(); }));
    // The target (100, 100, 140, 40) grown by 7 px on each side: 100 − 7 = 93, 140 + 14 = 154, 40
    // + 14 = 54.
    EXPECT_EQ(*spotlight()->rect(), QRect(93, 93, 154, 54));
    EXPECT_FALSE(layer->checklist()->isVisible()) << "the spotlight hides the checklist";

    QSignalSpy outside(elsewhere, &QPushButton::clicked);
    QSignalSpy inside(addLife, &QPushButton::clicked);
    // The point over elsewhere belongs to a mask, so the window hands the press to the mask.
    EXPECT_TRUE(qobject_cast<SpotlightMask*>(window->childAt(centre(elsewhere))));
    clickAt(centre(elsewhere));
    EXPECT_EQ(outside.count(), 0) << "the masks swallow presses outside the rectangle";
    EXPECT_EQ(window->childAt(centre(addLife)), addLife) << "no widget lies over the rectangle";
    clickAt(centre(addLife));
    EXPECT_EQ(inside.count(), 1);
    // The rectangle's edge, inside the 7 px it grew by, lets the pointer through as well: the ring drawn
    // there takes no input.
    EXPECT_EQ(window->childAt(95, 95), nullptr);
    // x 92 is one pixel left of the rectangle's edge at 93, back on a mask.
    EXPECT_TRUE(qobject_cast<SpotlightMask*>(window->childAt(92, 95)));
}

TEST_F(GuideLayerTest, TheEditorAsTargetStaysUsableAndAPressOnAMaskDoesNotCloseIt) {
    spotlightTheEditor();
    QWidget* card = editor->editorCard()->card();
    // The card's rectangle in window coordinates; the spotlight frames it with the same 7 px
    // margin.
    const QRect cardRect(card->mapTo(window.get(), QPoint(0, 0)), card->size());
    EXPECT_EQ(*spotlight()->rect(), cardRect.adjusted(-7, -7, 7, 7));

    // (20, 20) and a point 20 px left of the card both lie outside the rectangle, so masks take
    // them.
    clickAt({20, 20});
    clickAt({cardRect.left() - 20, cardRect.center().y()});
    EXPECT_TRUE(editor->isOpen()) << "a press on a mask never reaches the editor's backdrop";

    QSignalSpy created(editor, &EventEditorController::lifeCommitmentCreated);
    QLineEdit* name = editor->form()->nameField();
    // Presses inside the rectangle reach the form: focus the name field, type, then save.
    clickAt(centre(name));
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("Evening walk"));
    clickAt(centre(editor->form()->saveButton()));
    EXPECT_EQ(created.count(), 1);
    EXPECT_FALSE(editor->isOpen());
    // The saved event reached the session through dispatch.
    ASSERT_EQ(session->data().events.size(), 1u);
    EXPECT_EQ(session->data().events.begin()->title, "Evening walk");
}

TEST_F(GuideLayerTest, TheTargetLeavingShowsTheLocatingNoticeUntilItIsBack) {
    spotlightTheEditor();
    ASSERT_TRUE(spotlight()->mask(0)->isVisible());
    // Closing the editor takes the target away; the layer swaps its masks and card for the
    // locating notice.
    editor->closeEvent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight()->notice()->isVisible(); }));
    EXPECT_EQ(spotlight()->notice()->text(), "Locating guide target…");
    EXPECT_FALSE(spotlight()->rect());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(spotlight()->mask(i)->isVisible());
    EXPECT_FALSE(spotlight()->card()->isVisible());
    const QRect notice = spotlight()->notice()->geometry();
    // The notice's bottom-right corner sits 24 px inside the window: right edge 1256, bottom edge
    // 836.
    EXPECT_EQ(notice.right() + 1, 1280 - 24);
    EXPECT_EQ(notice.bottom() + 1, 860 - 24);
    QSignalSpy pressed(elsewhere, &QPushButton::clicked);
    clickAt(centre(elsewhere));
    EXPECT_EQ(pressed.count(), 1) << "the page stays usable while the target is located";

    // Reopening the draft brings the target back, and the masks return.
    editor->openLifeDraft(QStringLiteral("2026-01-07"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spotlight()->rect().has_value(); }));
    EXPECT_FALSE(spotlight()->notice()->isVisible());
    EXPECT_TRUE(spotlight()->mask(0)->isVisible());
}

TEST_F(GuideLayerTest, TheCardGoesBelowATargetAtTheRightEdgeAndAboveOneNearTheBottom) {
    guide->open();
    ASSERT_TRUE(guide->startTask("life-commitment"));
    struct Case {
        const char* what;
        QRect target;
        QRect rect;
        QPoint card;
    };
    // Rectangles are the targets grown by 7 px; in the first case the card sits 16 px right of the
    // rectangle (93 + 154 + 16 = 263), level with its top.
    const Case cases[] = {
        {"beside a target with room on its right", {100, 100, 140, 40}, {93, 93, 154, 54}, {263, 93}},
        // Right edge at 1277: no room beside it; left edge at W − 326, 14 below the rectangle.
        {"at the right edge", {1220, 30, 50, 40}, {1213, 23, 64, 54}, {954, 91}},
        // Within 230 px of the bottom: 220 above the rectangle's top.
        {"near the bottom", {1000, 780, 140, 40}, {993, 773, 154, 54}, {954, 553}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moving the single target makes the spotlight place itself again; the wait gives the
        // layer time to follow the new geometry.
        addLife->setGeometry(c.target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight()->rect() == c.rect; }));
        EXPECT_EQ(spotlight()->card()->pos(), c.card);
        // The card keeps 310 px, which the edge cases use: 1280 − 326 = 954 leaves 310 px plus a
        // 16 px margin from the window's edge.
        EXPECT_EQ(spotlight()->card()->width(), 310);
        EXPECT_TRUE(spotlight()->card()->isVisible());
    }
}

TEST_F(GuideLayerTest, ATargetOutOfViewIsScrolledIntoViewAndTheSpotlightFollowsScrolling) {
    // A 3000 px tall content in a 700 px tall area puts deep, at y 2000, far below the visible
    // part.
    auto* area = new QScrollArea(window.get());
    area->setGeometry(300, 100, 400, 700);
    auto* content = new QWidget;
    content->resize(380, 3000);
    auto* deep = button("deep", {}, content, {40, 2000, 120, 40});
    area->setWidget(content);
    area->show();
    // Clearing addLife's property leaves deep as the only add-life target.
    addLife->setProperty("guideTarget", QVariant());
    deep->setProperty("guideTarget", QStringLiteral("add-life"));

    guide->open();
    ASSERT_TRUE(guide->startTask("life-commitment"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight()->rect().has_value(); }));
    const QRect framed = *spotlight()->rect();
    // Centred in the scroll area's view.
    const QWidget* view = area->viewport();
    // Expected top: the viewport's top plus half of what remains beside the 40 px button; 1 px
    // slack covers the rounded halving.
    EXPECT_NEAR(framed.top() + 7, view->mapTo(window.get(), QPoint(0, 0)).y() + (view->height() - 40) / 2, 1);
    EXPECT_EQ(framed.left() + 7, deep->mapTo(window.get(), QPoint(0, 0)).x());

    // Scrolling 100 px down moves the target 100 px up, and the spotlight follows it.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + 100);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return spotlight()->rect() && spotlight()->rect()->top() == framed.top() - 100; }));
}

TEST_F(GuideLayerTest, EscapeExitsTheGuideWhileAStepShowsAndWhileItsTargetIsLocated) {
    // First pass with the target shown, second with it hidden so only the notice appears; the
    // guide is reopened on each pass.
    for (bool located : {true, false}) {
        SCOPED_TRACE(located ? "target shown" : "target being located");
        addLife->setVisible(located);
        guide->open();
        ASSERT_TRUE(guide->startTask("life-commitment"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return located ? spotlight()->rect().has_value() : spotlight()->notice()->isVisible(); }));
        // Escape is sent to a page widget, not to the layer, yet still ends the guide.
        elsewhere->setFocus();
        QTest::keyClick(elsewhere, Qt::Key_Escape);
        EXPECT_FALSE(spotlight()->isActive());
        EXPECT_TRUE(run().exited);
        EXPECT_FALSE(run().activeTaskId);
        EXPECT_FALSE(layer->checklist()->isVisible());
        EXPECT_FALSE(spotlight()->notice()->isVisible());
    }
    // Without a spotlight Escape is the page's again.
    QTest::keyClick(elsewhere, Qt::Key_Escape);
    // The run is unchanged: a second Escape with no spotlight leaves it exited.
    EXPECT_TRUE(run().exited);
}

TEST_F(GuideLayerTest, TheWelcomeAnswersOnlyToItsTwoButtons) {
    GuideWelcome* welcome = layer->welcome();
    ASSERT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->card()->width(), 520);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome->background().isNull(); }))
        << "the window behind is drawn once into a blurred picture";
    EXPECT_EQ(welcome->accessibleName(), "Make room for life first Record work after it happens");

    // (10, 10) lies on the backdrop, and Escape goes to the start button itself.
    clickAt({10, 10});
    QTest::keyClick(welcome->startButton(), Qt::Key_Escape);
    EXPECT_TRUE(welcome->isVisible()) << "neither the backdrop nor Escape answers the welcome";
    QSignalSpy behind(elsewhere, &QPushButton::clicked);
    clickAt(centre(elsewhere));
    EXPECT_EQ(behind.count(), 0);

    // At 1180 px the card keeps 520 px; at 500 px it shrinks to 500 − 48 = 452.
    window->resize(1180, 760);
    EXPECT_EQ(welcome->card()->width(), 520);
    window->resize(500, 700);
    EXPECT_EQ(welcome->card()->width(), 452) << "min(520, W − 48)";
    // Back to full size so the centres clicked below are where the tests expect them.
    window->resize(1280, 860);

    // Start records the welcome as seen and shows the checklist; Not now below records an exit
    // instead.
    clickAt(centre(welcome->startButton()));
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_TRUE(layer->checklist()->isVisible());
    EXPECT_TRUE(run().welcomed);

    // Presented again from the controller to try the other button on the same run.
    guide->presentWelcome();
    ASSERT_TRUE(welcome->isVisible());
    clickAt(centre(welcome->notNowButton()));
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_FALSE(layer->checklist()->isVisible());
    EXPECT_TRUE(run().exited);
}

TEST_F(GuideLayerTest, ChecklistShowsProgressRowsAndAGlidingBar) {
    guide->open();
    GuideChecklist* list = layer->checklist();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->width(), 310);
    // Anchored 28 px from the bottom-right corner: right edge 1252, bottom edge 832.
    EXPECT_EQ(list->geometry().right() + 1, 1280 - 28);
    EXPECT_EQ(list->geometry().bottom() + 1, 860 - 28);
    EXPECT_EQ(list->findChild<QLabel*>("guideChecklistProgress")->text(), "0 / 3 handled");
    ASSERT_EQ(list->rows().size(), 3);
    EXPECT_EQ(list->rows()[0]->accessibleName(), "Make room for life");
    EXPECT_EQ(list->rows()[0]->accessibleDescription(), "Not started");

    // Choosing a row is the shell's business: the controller passes the task on.
    QSignalSpy chosen(guide.get(), &GuideController::taskChosen);
    // Row 1 is focus-record; the click only emits taskChosen, so the test starts the task itself.
    clickAt(centre(list->rows()[1]));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "focus-record");

    ASSERT_TRUE(guide->startTask("focus-record"));
    guide->finishActiveTask(TaskStatus::Completed);
    ASSERT_TRUE(list->isVisible());
    GuideProgressBar* bar = list->progressBar();
    // A 250 ms glide; waiting until fill reaches its target covers it, ending at one task of
    // three, 1/3.
    EXPECT_EQ(bar->animation()->duration(), 250);
    EXPECT_EQ(bar->animation()->state(), QAbstractAnimation::Running) << "the bar glides to its new width";
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->fill() == bar->target(); }));
    EXPECT_DOUBLE_EQ(bar->fill(), 1.0 / 3);
    EXPECT_EQ(list->rows()[1]->status(), TaskStatus::Completed);
    EXPECT_EQ(list->findChild<QLabel*>("guideChecklistProgress")->text(), "1 / 3 handled");

    // With reduced motion the bar jumps; with every task handled it is full and the list stays.
    list->setReducedMotion(true);
    for (const char* task : {"life-commitment", "review-results"}) {
        ASSERT_TRUE(guide->startTask(task));
        guide->skipTask();
    }
    EXPECT_NE(bar->animation()->state(), QAbstractAnimation::Running);
    EXPECT_DOUBLE_EQ(bar->fill(), 1.0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->findChild<QLabel*>("guideChecklistProgress")->text(), "You are all set");

    // Only the exit button closes the finished list; completing every task left it shown.
    clickAt(centre(list->findChild<IconButton*>("guideChecklistExit")));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(GuideLayerTest, InvitationViewsOrDismissesTheNewGuide) {
    for (const char* answer : {"guideInvitationView", "guideInvitationDismiss"}) {
        SCOPED_TRACE(answer);
        std::vector<std::pair<QObject*, QAccessible::Event>> announced;
        // watchAnnouncements returns the handler it replaced; restoring it right after present
        // keeps the capture to this one presentation.
        const auto previous = watchAnnouncements(
            [&](QWidget* w, QAccessible::Event type, int) { announced.emplace_back(w, type); });
        guide->present(GuidePresentation::Invite);
        watchAnnouncements(previous);
        GuideInvitation* invitation = layer->invitation();
        ASSERT_TRUE(invitation->isVisible());
        EXPECT_NE(std::ranges::find(announced, std::pair<QObject*, QAccessible::Event>(
                                                   invitation, QAccessible::NameChanged)),
                  announced.end())
            << "the invitation is read out as a status when it appears";
        EXPECT_EQ(invitation->geometry().right() + 1, 1280 - 28);
        // 28 px from the right edge, 84 px from the top, 330 px wide.
        EXPECT_EQ(invitation->y(), 84);
        EXPECT_EQ(invitation->width(), 330);
        clickAt(centre(invitation->findChild<QPushButton*>(answer)));
        EXPECT_FALSE(invitation->isVisible());
        // Both passes share one fixture, and after the second the list still holds one entry, so
        // answering again adds no duplicate.
        EXPECT_EQ(session->guideState().dismissedInvites, std::vector<std::string>{"getting-started:2"});
        // Both answers dismiss the invitation; only View opens the checklist.
        EXPECT_EQ(layer->checklist()->isVisible(), std::string(answer) == "guideInvitationView");
    }
}

TEST_F(GuideLayerTest, CoachmarkShowsTheStepAndItsButtons) {
    guide->open();
    ASSERT_TRUE(guide->startTask("review-results"));
    GuideCoachmark* card = spotlight()->card();
    // review-results points at a focus-insight target that does not exist yet, so only the notice
    // shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight()->notice()->isVisible(); }))
        << "no insights card exists here";
    // Adding a widget with that target makes the card appear without any further call to the
    // controller.
    auto* focusCard =
        button("focusCard", QStringLiteral("focus-insight"), window.get(), {400, 300, 200, 120});
    focusCard->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->isVisible(); }));
    EXPECT_EQ(card->findChild<QLabel*>("guideStepPosition")->text(), "1 / 3");
    EXPECT_EQ(card->accessibleName(), "Completed focus");
    EXPECT_EQ(card->nextButton()->text(), "Next");
    EXPECT_FALSE(card->findChild<QLabel*>("guideStepHint")->isVisible());
    clickAt(centre(card->nextButton()));
    // Next moves the run to step index 1.
    EXPECT_EQ(run().activeStepIndex, 1);

    // Starting another task replaces the active one; the wait is for the card's text to change.
    ASSERT_TRUE(guide->startTask("life-commitment"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->accessibleName() == "Schedule life first"; }));
    EXPECT_FALSE(card->nextButton()->isVisible()) << "a step the user acts on has no Next";
    EXPECT_EQ(card->findChild<QLabel*>("guideStepHint")->text(), "Click the highlighted button");
    // Skip records the task as skipped and ends the spotlight.
    clickAt(centre(card->skipButton()));
    EXPECT_EQ(run().taskStatuses.at("life-commitment"), TaskStatus::Skipped);
    EXPECT_FALSE(spotlight()->isActive());
}

TEST_F(GuideLayerTest, SettingsEntryRowFollowsTheGuideAndOpensIt) {
    // The guide is exited first; the row still reads Not started, because no task has been
    // handled.
    guide->exit();
    auto* row = new GuideEntryRow(loc, gettingStartedGuide(), window.get());
    guide->bindEntryRow(row);
    row->show();
    // Given a width and its own height so the labels are laid out before their centres are
    // clicked.
    row->resize(600, row->sizeHint().height());
    EXPECT_EQ(row->titleLabel()->text(), "Getting started with Calmora");
    EXPECT_EQ(row->progressLabel()->text(), "Not started · 0/3 tasks");
    EXPECT_EQ(row->actionLabel()->text(), "Start");
    EXPECT_EQ(row->accessibleName(), "Getting started with Calmora");

    ASSERT_TRUE(guide->startTask("focus-record"));
    guide->finishActiveTask(TaskStatus::Completed);
    EXPECT_EQ(row->progressLabel()->text(), "In progress · 1/3 tasks");
    EXPECT_EQ(row->actionLabel()->text(), "Continue");
    // The whole row is the button: a click on its title opens the guide as one on its action does.
    for (QWidget* part :
         {static_cast<QWidget*>(row->titleLabel()), static_cast<QWidget*>(row->actionLabel())}) {
        // Exited before each click, so the checklist reappearing can only come from the row.
        guide->exit();
        ASSERT_FALSE(layer->checklist()->isVisible());
        clickAt(centre(part));
        EXPECT_TRUE(layer->checklist()->isVisible());
        EXPECT_FALSE(run().exited);
    }

    // Switching the language relabels the bound row; the expectations read the same keys from loc
    // rather than fixed translated text.
    loc.setLanguage(Language::SimplifiedChinese);
    EXPECT_EQ(row->actionLabel()->text(), loc.text("continue", "settings"));
    EXPECT_EQ(row->titleLabel()->text(), loc.text("title", "guides"));
}

} // namespace
} // namespace calmora::ui

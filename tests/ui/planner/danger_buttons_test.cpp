// The planner dialogs' danger buttons ("Delete" in the event editor, "Discard this session" in the focus
// confirmation) drawn as the program draws them, under the application's one style sheet, and the filled
// button roles on their own, at rest and wearing the keyboard's focus ring: their text must stand out from
// their fill.
#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/domain/planner/event_builders.h"
#include "tests/ui/planner/focus_test_fixture.h"
#include "tests/ui/planner/week_page_fixture.h"
#include "tests/ui/support/contrast.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/FocusConfirmationDialog.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/style.h"

namespace calmora::ui {
namespace {

void expectReadable(QPushButton* button) {
    ASSERT_TRUE(button && button->isVisible());
    ASSERT_FALSE(button->text().isEmpty());
    const test::TextOnFill drawn = test::textOnFill(button);
    EXPECT_GE(drawn.contrast, 4.5) << button->objectName().toStdString() << ": text "
                                   << drawn.text.name().toStdString() << " on "
                                   << drawn.fill.name().toStdString();
}

TEST(DangerButtons, EventEditorDeleteIsReadable) {
    test::WeekPageFixture f;
    installApplicationStyle();
    f.show(1280, 860);
    f.setEvents({test::event("walk", "2025-03-12", "15:00")});
    ASSERT_EQ(f.grid()->blockCount(), 1);
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->blockRect(0).center().toPoint());
    ASSERT_TRUE(f.page->editor()->isOpen());
    expectReadable(f.page->findChild<QPushButton*>(QStringLiteral("eventDelete")));
}

TEST(FilledButtons, TextStandsOutAtRestAndWithTheFocusRing) {
    installApplicationStyle();
    struct Case {
        const char* role;
        bool focused;
    };
    for (const Case c :
         {Case{"primary", false}, Case{"primary", true}, Case{"danger", false}, Case{"danger", true}}) {
        SCOPED_TRACE(std::string(c.role) + (c.focused ? " focused" : " at rest"));
        QWidget host;
        host.resize(320, 120);
        auto* button = new QPushButton(QStringLiteral("Delete this event"), &host);
        button->setObjectName(QString::fromLatin1(c.role));
        button->setProperty("role", QString::fromLatin1(c.role));
        button->setGeometry(20, 40, 220, 40);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        if (c.focused) {
            // The window handed its only button the focus when it opened, without a ring: taken back
            // first, so the focus arrives as from the Tab key.
            button->clearFocus();
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return showsFocusRing(button); }));
        }
        expectReadable(button);
    }
}

TEST(DangerButtons, FocusConfirmationDiscardIsReadable) {
    test::FocusFixture f;
    f.show();
    f.load({});
    f.focus->openFocusEntry();
    f.clock.advance(test::minutes(5));
    f.focus->endFocus();
    ASSERT_TRUE(f.focus->confirmationDialog()->isVisible());
    expectReadable(f.focus->confirmationDialog()->discardButton());
}

} // namespace
} // namespace calmora::ui

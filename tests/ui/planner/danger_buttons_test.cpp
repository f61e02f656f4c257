// The planner dialogs' danger buttons ("Delete" in the event editor, "Discard this session" in the focus
// confirmation) drawn as the program draws them, under the shared style: their text must stand out from
// their fill.
#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/domain/planner/event_builders.h"
#include "tests/ui/planner/focus_test_fixture.h"
#include "tests/ui/planner/week_page_fixture.h"
#include "tests/ui/support/contrast.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/FocusConfirmationDialog.h"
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
    f.page->setStyleSheet(applicationStyleSheet());
    f.show(1280, 860);
    f.setEvents({test::event("walk", "2025-03-12", "15:00")});
    ASSERT_EQ(f.grid()->blockCount(), 1);
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->blockRect(0).center().toPoint());
    ASSERT_TRUE(f.page->editor()->isOpen());
    expectReadable(f.page->findChild<QPushButton*>(QStringLiteral("eventDelete")));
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

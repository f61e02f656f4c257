// The system confirmation boxes as the user meets them: the buttons their texts name, in the interface's
// language, and the answer the pressed button gives.
#include "ui/app/Confirmations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/i18n/Localization.h"

namespace ui = calmora::ui;
namespace domain = calmora::domain;
using calmora::domain::Language;

namespace {

TEST(Confirmations, BoxesNameTheirButtonsInTheInterfaceLanguageAndAnswerByThem) {
    using Kind = ui::Confirmation::Kind;
    // A warning names its own buttons; a question shows OK and Cancel.
    struct Case {
        Language language;
        Kind kind;
        QStringList shown;
        const char* press;
        bool answer;
    } cases[] = {
        {Language::English, Kind::Question, {"OK", "Cancel"}, "OK", true},
        {Language::English, Kind::Question, {"OK", "Cancel"}, "Cancel", false},
        {Language::SimplifiedChinese, Kind::Question, {"确定", "取消"}, "确定", true},
        {Language::SimplifiedChinese, Kind::Question, {"确定", "取消"}, "取消", false},
        {Language::English, Kind::Warning, {"Close anyway", "Keep open"}, "Close anyway", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        ui::Localization loc;
        ASSERT_TRUE(loc.loadBundledTables());
        loc.setLanguage(c.language);
        QWidget window;
        window.resize(800, 600);
        window.show();
        ui::MessageBoxConfirmations boxes(loc, &window);

        QStringList shown;
        // The poll lives on the heap and deletes itself once it finds the box. `confirm` blocks in
        // the box's modal loop, so this 5 ms timer fires inside that loop until a visible message
        // box is the active modal widget.
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [&shown, poll, press = QString::fromUtf8(c.press)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            // All the button texts are gathered before any press. If no button carries the
            // expected text, the box is rejected so `confirm` still returns and the case fails
            // instead of hanging.
            for (QAbstractButton* b : box->buttons())
                shown << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == press)
                    return b->click();
            box->reject();
        });
        poll->start();
        // A warning brings its own button labels; a question passes empty ones, so the box shows
        // its standard OK and Cancel in the interface language.
        const bool answer = boxes.confirm({.kind = c.kind,
                                           .title = QStringLiteral("Title"),
                                           .text = QStringLiteral("Choose Cancel to keep it."),
                                           .acceptLabel = c.kind == Kind::Warning ? "Close anyway" : "",
                                           .rejectLabel = c.kind == Kind::Warning ? "Keep open" : ""});
        // Both lists are sorted, so the comparison ignores the order in which the box lays out its
        // buttons.
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(answer, c.answer);
    }
}

} // namespace

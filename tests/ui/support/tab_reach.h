// Keyboard reach: from the focused widget, Tab must come to every visible, enabled control inside `scope`,
// and every one of them it stops on must have a name for assistive technology.
#pragma once

#include <set>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace calmora::testing {

inline void expectTabReachesEveryControl(QWidget* scope, const char* which, int presses = 40) {
    std::set<QWidget*> reached;
    ASSERT_NE(QApplication::focusWidget(), nullptr) << which;
    for (int i = 0; i < presses; ++i) {
        QWidget* w = QApplication::focusWidget();
        reached.insert(w);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (scope->isAncestorOf(w)) {
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << which << ": " << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
        QTest::keyClick(w, Qt::Key_Tab);
    }
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            EXPECT_TRUE(reached.count(w))
                << which << ": " << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
}

} // namespace calmora::testing

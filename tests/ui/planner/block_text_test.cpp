// Wrapping a week block's text: whole words, a word broken only when it alone is wider than a line,
// Chinese between characters, an ellipsis at the end of the last line.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include "ui/planner/block_text.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

const QString kEllipsis = QStringLiteral("…");

// The grid draws its blocks in the shipped text face (the application's font once the interface runs); the
// platform's default face would measure other widths and hide a wrap that only that face shows.
QFont blockFont() {
    (void)ensureTextFonts();
    const QFont font = textFont(12, QFont::DemiBold);
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(kTextFamily));
    return font;
}

QStringList trimmed(QStringList lines) {
    for (auto& l : lines)
        l = l.trimmed();
    return lines;
}

TEST(BlockText, WrapsAtWordBoundaries) {
    const QFont font = blockFont();
    const QFontMetricsF fm(font);
    const QString title = QStringLiteral("Morning walk with the dog");

    // Room for "Morning walk" on a line: the words are kept whole, and everything shows.
    const double roomy = fm.horizontalAdvance(QStringLiteral("Morning walk")) + 1;
    const QStringList all = trimmed(wrapBlockText(title, font, roomy, 0, 5));
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.front(), "Morning walk");
    EXPECT_EQ(all.join(' '), title);

    // "Morning" fits a line but not the first one beside the icon: it is not broken, it starts on the next
    // line; the last line shown ends in an ellipsis.
    const double narrow = fm.horizontalAdvance(QStringLiteral("Morning") + kEllipsis) + 2;
    const QStringList two = trimmed(wrapBlockText(title, font, narrow, 16, 2));
    ASSERT_EQ(two.size(), 2) << two.join('|').toStdString();
    EXPECT_EQ(two[0], "");
    EXPECT_TRUE(two[1].startsWith("Morning")) << two[1].toStdString();
    EXPECT_TRUE(two[1].endsWith(kEllipsis)) << two[1].toStdString();

    // Beside the icon with room for the first word: whole words on every line but the elided last.
    const double icon = fm.horizontalAdvance(QStringLiteral("Morning")) + 20;
    const QStringList three = trimmed(wrapBlockText(title, font, icon, 16, 3));
    ASSERT_EQ(three.size(), 3) << three.join('|').toStdString();
    EXPECT_EQ(three[0], "Morning");
    for (const QString& word : three[1].split(' '))
        EXPECT_TRUE(title.split(' ').contains(word)) << three.join('|').toStdString();
}

TEST(BlockText, BreaksAWordOnlyWhenItAloneIsWiderThanALine) {
    const QFont font = blockFont();
    const QFontMetricsF fm(font);
    const QString longWord = QStringLiteral("Supercalifragilistic");
    const double width = fm.horizontalAdvance(longWord) / 2;
    const QStringList lines = trimmed(wrapBlockText(longWord + QStringLiteral(" day"), font, width, 0, 4));
    ASSERT_GE(lines.size(), 2);
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_TRUE(longWord.startsWith(lines[0])) << lines[0].toStdString();
    EXPECT_LT(lines[0].size(), longWord.size());
    EXPECT_EQ(lines.join(QString()).remove(' '), longWord + QStringLiteral("day"));
}

TEST(BlockText, ChineseWrapsBetweenCharacters) {
    const QFont font = blockFont();
    const QFontMetricsF fm(font);
    const QString title = QStringLiteral("晨间散步和早餐");
    const double width = fm.horizontalAdvance(QStringLiteral("晨间散")) + 1;
    const QStringList lines = wrapBlockText(title, font, width, 0, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("晨间散"));
    EXPECT_TRUE(lines[1].endsWith(kEllipsis)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("步"))) << lines[1].toStdString();
}

} // namespace
} // namespace calmora::ui

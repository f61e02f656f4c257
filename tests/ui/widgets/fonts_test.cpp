// Every font role and weight the widgets ask for resolves to a shipped file of that weight, under the
// family names the unchanged files carry.
#include "ui/widgets/fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

TEST(ShippedFonts, EveryRoleFindsItsOwnFile) {
    const QStringList families = loadShippedFonts();
    for (const char* family :
         {kTextFamily, kFigureFamily, kFigureMediumFamily, kTitleFamily, kTitleSemiBoldFamily})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family << " not registered";

    struct Case {
        const char* what;
        QFont font;
        QStringList families; // as the platform may name the file
        QString style;
    } const cases[] = {
        {"text", textFont(14), {kTextFamily}, "Regular"},
        {"bold text", textFont(14, QFont::Bold), {kTextFamily}, "Bold"},
        {"figures", figureFont(14), {kFigureFamily}, "Regular"},
        {"medium figures", figureFont(14, QFont::Medium), {kFigureMediumFamily}, "Regular"},
        {"title", titleFont(20, QFont::Normal), {kTitleFamily}, "Regular"},
        {"semibold title", titleFont(20), {kTitleSemiBoldFamily, kTitleFamily}, "SemiBold"},
    };
    for (const auto& c : cases) {
        const QFontInfo info(c.font);
        EXPECT_TRUE(c.families.contains(info.family())) << c.what << ": " << info.family().toStdString();
        EXPECT_EQ(info.styleName(), c.style) << c.what;
        EXPECT_EQ(info.weight(), c.font.weight()) << c.what;
    }
}

} // namespace
} // namespace calmora::ui

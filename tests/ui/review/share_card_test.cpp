// The share card as saved: a 1080 × 1350 opaque PNG whose every text run is one of the card's summaries in
// the card language, never a title, note, project name or priority text of the week.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/domain/planner/week_test_support.h"
#include "tests/ui/review/review_fixture.h"
#include "ui/i18n/Localization.h"
#include "ui/review/ShareCardPainter.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

class ShareCardImage : public ::testing::Test {
  protected:
    // Fonts and a single Localization are loaded once for the whole suite and shared through the
    // static pointer. TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        loadShippedFonts();
        loc = new Localization;
        ASSERT_TRUE(loc->loadBundledTables());
    }
    static void TearDownTestSuite() { delete loc; }

    // Builds the card from the lived weeks, with the week and the moment both at Wednesday 25
    // March 15:00 and the name part on.
    ShareCardContent content(ShareTheme theme, Language language, const std::string& reflection = {}) {
        ShareCardOptions options;
        options.theme = theme;
        options.language = language;
        options.reflection = reflection;
        options.parts.name = true; // every part on
        const auto week =
            summarizeShareWeek(data, test::at(2026, 3, 25, 15), language, test::at(2026, 3, 25, 15));
        return shareCardContent(week, options, data.profileName, loc->translator());
    }

    static inline Localization* loc = nullptr;
    // Each test gets its own copy of the lived weeks.
    const domain::AppData data = test::livedWeeks();
};

TEST_F(ShareCardImage, IsAnOpaque1080By1350Png) {
    for (ShareTheme theme : kShareThemes) {
        SCOPED_TRACE(std::string(shareThemeName(theme)));
        // renderShareCard gives the PNG bytes, or no value when it cannot produce them.
        const auto png = renderShareCard(content(theme, Language::English, "A line"));
        ASSERT_TRUE(png.has_value());
        QImage image;
        ASSERT_TRUE(image.loadFromData(*png, "PNG"));
        EXPECT_EQ(image.size(), QSize(1080, 1350));
        // Opaque everywhere: no alpha channel, or one that is full in every pixel.
        if (image.hasAlphaChannel()) {
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < argb.height(); ++y)
                for (int x = 0; x < argb.width(); ++x)
                    ASSERT_EQ(qAlpha(argb.pixel(x, y)), 255) << x << "," << y;
        }
        // The theme's picture is under the card, not a flat fill: the corners differ.
        EXPECT_NE(image.pixel(5, 5), image.pixel(1070, 1340));
    }
}

TEST_F(ShareCardImage, DrawsOnlySummariesInTheCardLanguage) {
    for (Language language : kLanguages) {
        const auto c = content(ShareTheme::Calm, language, "  Kept <i>Sunday</i> free  ");
        QStringList runs;
        // The callback collects each text run the painter draws, in drawing order.
        const QImage image = renderShareCardImage(c, [&](const QString& text) { runs << text; });
        ASSERT_FALSE(image.isNull());
        // The image is drawn at twice the pixel density.
        EXPECT_EQ(image.devicePixelRatio(), 2);

        // Every run is a text of the card's content (the name may be cut short with an ellipsis).
        QStringList allowed{
            QString::fromStdString(c.eyebrow),         QString::fromStdString(c.rangeLabel),
            QString::fromStdString(*c.asOf),           QString::fromStdString(c.openTime.label),
            QString::fromStdString(c.openTime.value),  QString::fromStdString(c.focus->label),
            QString::fromStdString(c.focus->value),    QString::fromStdString(*c.lifeHeading),
            QString::fromStdString(c.priority->label), QString::fromStdString(c.priority->status),
            QString::fromStdString(*c.reflection),     QString::fromStdString(*c.brand)};
        for (const auto& day : c.days)
            allowed << QString::fromStdString(day.weekday);
        for (const auto& chip : c.chips)
            allowed << QString::fromStdString(chip.name) << QString::fromStdString(chip.hours);
        for (const QString& run : runs) {
            // A shortened name is a prefix of the profile name followed by an ellipsis; chopped(1)
            // drops the last character before the prefix test.
            const bool name = QString::fromStdString(data.profileName).startsWith(run.chopped(1));
            EXPECT_TRUE(allowed.contains(run) || (name && run.endsWith(QChar(0x2026)))) << run.toStdString();
            for (const auto& secret : test::kPrivateTexts)
                EXPECT_FALSE(run.contains(QString::fromStdString(secret))) << run.toStdString();
        }
        EXPECT_TRUE(runs.contains(QString::fromStdString(c.rangeLabel)));
        // The reflection is trimmed and set in curly quotes, with its markup kept as literal text.
        EXPECT_TRUE(runs.contains(QStringLiteral("\u201CKept <i>Sunday</i> free\u201D")));
        // The first weekday is drawn only once.
        EXPECT_EQ(runs.count(QString::fromStdString(c.days[0].weekday)), 1);

        const QString rangeLabel = QString::fromStdString(c.rangeLabel);
        EXPECT_EQ(rangeLabel, language == Language::English ? QStringLiteral("Mar 23 — Mar 29")
                                                            : QStringLiteral("3月23日 — 3月29日"));
    }
}

TEST_F(ShareCardImage, CaptionHoldsNoPrivateText) {
    ShareCardOptions options;
    options.parts.name = true;
    // The caption is built for midnight of the same Wednesday, with the name part on.
    const auto week =
        summarizeShareWeek(data, test::at(2026, 3, 25), Language::English, test::at(2026, 3, 25));
    const std::string caption = shareCaption(week, options, loc->translator());
    EXPECT_FALSE(caption.empty());
    for (const auto& secret : test::kPrivateTexts)
        EXPECT_EQ(caption.find(secret), std::string::npos) << secret;
    // Even with the name part on, the caption leaves out the profile name.
    EXPECT_EQ(caption.find(data.profileName), std::string::npos);
}

} // namespace
} // namespace calmora::ui

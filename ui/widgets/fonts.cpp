// Font registration and the font values of the three roles.
#include "ui/widgets/fonts.h"

#include <QFontDatabase>

// Static libraries drop resource initialisers nobody refers to; Q_INIT_RESOURCE must sit outside namespaces.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace calmora::ui {

namespace {

QFont makeFont(QStringList families, int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QStringList loadShippedFonts() {
    initFontResources();
    static const char* const files[] = {
        ":/fonts/NotoSansSC-Regular.ttf",      ":/fonts/NotoSansSC-Bold.ttf",
        ":/fonts/DMMono-Regular.ttf",          ":/fonts/DMMono-Medium.ttf",
        ":/fonts/PlayfairDisplay-Regular.ttf", ":/fonts/PlayfairDisplay-SemiBold.ttf",
    };
    QStringList families;
    for (const char* file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0)
            continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}

QFont textFont(int pixelSize, QFont::Weight weight) {
    return makeFont({kTextFamily}, pixelSize, weight);
}

QFont figureFont(int pixelSize, QFont::Weight weight) {
    return makeFont({kFigureFamily, kTextFamily}, pixelSize, weight);
}

QFont titleFont(int pixelSize, QFont::Weight weight) {
    return makeFont({kTitleFamily, kTextFamily}, pixelSize, weight);
}

} // namespace calmora::ui

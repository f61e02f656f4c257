// Font registration and the font values of the three roles.
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <QWidget>

#include <utility>

// Static libraries drop resource initialisers nobody refers to; Q_INIT_RESOURCE must sit outside namespaces.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

#include "ui/domain_names.h"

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

QStringList registerFiles(std::initializer_list<const char*> files) {
    initFontResources();
    QStringList families;
    for (const char* file : files) {
        // The files are stored uncompressed, so the database can read them where the binary holds them
        // instead of from a copy (the text face alone is some 6 MB).
        const QResource resource(QString::fromLatin1(file));
        if (!resource.isValid())
            continue;
        const QByteArray data =
            resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                : resource.uncompressedData();
        const int id = QFontDatabase::addApplicationFontFromData(data);
        if (id < 0)
            continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}

bool latinLoaded = false;
bool textLoaded = false;

} // namespace

QStringList loadLatinFonts() {
    if (std::exchange(latinLoaded, true))
        return {};
    return registerFiles({":/fonts/DMMono-Regular.ttf", ":/fonts/DMMono-Medium.ttf",
                          ":/fonts/PlayfairDisplay-Regular.ttf", ":/fonts/PlayfairDisplay-SemiBold.ttf"});
}

QStringList ensureTextFonts() {
    if (std::exchange(textLoaded, true))
        return {};
    QStringList families = registerFiles({":/fonts/NotoSansSC-Regular.ttf", ":/fonts/NotoSansSC-Bold.ttf"});
    // Widgets drawn before measured their texts in the fallback face; a change of font makes each one
    // measure and draw again.
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent changed(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &changed);
    }
    return families;
}

bool textFontsLoaded() {
    return textLoaded;
}

QStringList loadShippedFonts() {
    QStringList families = ensureTextFonts();
    for (const QString& family : loadLatinFonts())
        if (!families.contains(family))
            families << family;
    return families;
}

QFont textFont(int pixelSize, QFont::Weight weight) {
    return makeFont({kTextFamily}, pixelSize, weight);
}

QFont figureFont(int pixelSize, QFont::Weight weight) {
    if (weight >= QFont::Medium)
        return makeFont({kFigureMediumFamily, kFigureFamily, kTextFamily}, pixelSize, weight);
    return makeFont({kFigureFamily, kTextFamily}, pixelSize, weight);
}

QFont titleFont(int pixelSize, QFont::Weight weight) {
    if (weight >= QFont::DemiBold)
        return makeFont({kTitleSemiBoldFamily, kTitleFamily, kTextFamily}, pixelSize, weight);
    return makeFont({kTitleFamily, kTextFamily}, pixelSize, weight);
}

QFont sizedFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace calmora::ui

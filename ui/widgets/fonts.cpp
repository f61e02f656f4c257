// Font registration and the font values of the three roles.
#include "ui/widgets/fonts.h"
#include "ui/widgets/font_registration.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <QWidget>

#include <atomic>
#include <mutex>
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

// Registration may run on a worker thread at start-up (the font database is thread-safe), so the flags are
// set under one lock and the text face's is read from any thread.
std::mutex& registering() {
    static std::mutex mutex;
    return mutex;
}
bool latinLoaded = false;
std::atomic<bool> textLoaded{false};

// Registers the text face unless it is already; true when this call did.
bool registerTextFace(QStringList& families) {
    std::lock_guard lock(registering());
    if (textLoaded.load())
        return false;
    families = registerFiles({":/fonts/NotoSansSC-Regular.ttf", ":/fonts/NotoSansSC-Bold.ttf"});
    textLoaded.store(true);
    return true;
}

} // namespace

QStringList loadLatinFonts() {
    std::lock_guard lock(registering());
    if (std::exchange(latinLoaded, true))
        return {};
    return registerFiles({":/fonts/DMMono-Regular.ttf", ":/fonts/DMMono-Medium.ttf",
                          ":/fonts/PlayfairDisplay-Regular.ttf", ":/fonts/PlayfairDisplay-SemiBold.ttf"});
}

QStringList ensureTextFonts() {
    QStringList families;
    if (!registerTextFace(families))
        return families;
    // Widgets drawn before measured their texts in the fallback face; a change of font makes each one
    // measure and draw again.
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent changed(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &changed);
    }
    return families;
}

void registerShippedFonts() {
    loadLatinFonts();
    QStringList families;
    registerTextFace(families);
}

bool textFontsLoaded() {
    return textLoaded.load();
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

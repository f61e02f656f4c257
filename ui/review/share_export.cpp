// Saving and copying the share card (see share_export.h).
#include "ui/review/share_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {
const QString kPngType = QStringLiteral("image/png");
}

void saveShareImage(const domain::HostInvoke& invoke, const QByteArray& png, const std::string& fileName,
                    std::weak_ptr<bool> alive, domain::Callback<bool> done) {
    // The PNG travels to the host as a JSON array of numbers; casting through unsigned char keeps
    // bytes above 127 in 0–255, where a signed char would turn 0xFF into -1.
    nlohmann::json bytes = nlohmann::json::array();
    // Reserving the full byte count up front avoids regrowing the array for large images.
    bytes.get_ref<nlohmann::json::array_t&>().reserve(static_cast<std::size_t>(png.size()));
    for (char byte : png)
        bytes.push_back(static_cast<unsigned char>(byte));
    domain::callHost(invoke, "save_png_file", {{"defaultFileName", fileName}, {"bytes", std::move(bytes)}},
                   std::move(alive), [done = std::move(done)](domain::Result<nlohmann::json> r) {
                       // A failed host call passes its error to done unchanged.
                       if (!r)
                           return done(std::unexpected(std::move(r.error())));
                       // Any reply other than a boolean counts as an unexpected reply of
                       // save_png_file, never as success.
                       if (!r->is_boolean())
                           return done(std::unexpected(domain::unexpectedReply("save_png_file")));
                       done(r->get<bool>());
                   });
}

std::expected<void, std::string> copyShareImage(const QByteArray& png) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::unexpected(std::string(IMAGE_CLIPBOARD_UNAVAILABLE));
    // The clipboard takes ownership of this item once setMimeData is called.
    auto* item = new QMimeData;
    item->setData(kPngType, png);
    QImage image;
    // The decoded image is added only when the bytes load as PNG; otherwise the item carries just
    // the raw image/png bytes.
    if (image.loadFromData(png, "PNG"))
        item->setImageData(image);
    clipboard->setMimeData(item);
    // A platform without an image clipboard drops the item; reading it back is the only way to know.
    const QMimeData* held = clipboard->mimeData();
    if (!held || !held->hasFormat(kPngType))
        return std::unexpected(std::string(IMAGE_CLIPBOARD_UNAVAILABLE));
    return {};
}

std::expected<void, std::string> copyShareCaption(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::unexpected(std::string(TEXT_CLIPBOARD_UNAVAILABLE));
    clipboard->setText(text);
    // Reading the text back is the only check that the platform kept it; a mismatch is reported as
    // an unavailable text clipboard.
    if (clipboard->text() != text)
        return std::unexpected(std::string(TEXT_CLIPBOARD_UNAVAILABLE));
    return {};
}

} // namespace calmora::ui

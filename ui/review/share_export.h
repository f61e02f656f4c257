// Where a share card goes once it is rendered: a PNG file offered through the host's save dialog, the
// system clipboard as an image/png item, or the caption as plain text. Failures are the codes the share
// dialog turns into its status line.
#pragma once

#include <expected>
#include <string>

#include <QByteArray>
#include <QString>

#include "domain/session/failure.h"
#include "domain/session/host_invoker.h"

#include "ui/domain_names.h"

namespace calmora::ui {

inline constexpr std::string_view IMAGE_CLIPBOARD_UNAVAILABLE = "IMAGE_CLIPBOARD_UNAVAILABLE";
inline constexpr std::string_view TEXT_CLIPBOARD_UNAVAILABLE = "TEXT_CLIPBOARD_UNAVAILABLE";

// Offers the PNG under `fileName` through the host command save_png_file: true when the file was written,
// false when the user cancelled the save dialog. Nothing reaches `done` once `alive` has expired.
void saveShareImage(const domain::HostInvoke& invoke, const QByteArray& png, const std::string& fileName,
                    std::weak_ptr<bool> alive, domain::Callback<bool> done);

// One clipboard item holding the PNG bytes as image/png (and the decoded image for programs that read
// only the platform's own image format).
std::expected<void, std::string> copyShareImage(const QByteArray& png);

std::expected<void, std::string> copyShareCaption(const QString& text);

} // namespace calmora::ui

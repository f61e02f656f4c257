// Native dialogs with no title and no starting folder; save dialogs offer a default file name.
#include "host/platform/qt_dialogs.h"

#include <QFileDialog>

namespace calmora::host {

std::optional<std::filesystem::path> QtDialogs::ask(const DialogRequest& request) {
    // An empty filter name gives an empty filter, so the open and save dialogs list every file;
    // otherwise the name and one extension form a single Qt pattern, e.g. "Calendar" and "json"
    // give "Calendar (*.json)".
    const QString filter = request.filterName.empty() ? QString()
                                                      : QStringLiteral("%1 (*.%2)")
                                                            .arg(QString::fromStdString(request.filterName),
                                                                 QString::fromStdString(request.extension));
    QString chosen;
    switch (request.kind) {
    case DialogKind::PickFolder:
        // The filter and default file name play no part here. A parent window destroyed since it
        // was set leaves the QPointer null, and the dialog then has no parent.
        chosen = QFileDialog::getExistingDirectory(parent_, QString(), QString());
        break;
    case DialogKind::OpenFile:
        chosen = QFileDialog::getOpenFileName(parent_, QString(), QString(), filter);
        break;
    case DialogKind::SaveFile:
        chosen = QFileDialog::getSaveFileName(parent_, QString(),
                                              QString::fromStdString(request.defaultFileName), filter);
        break;
    }
    // Qt returns an empty string when the user cancels, so cancelling gives nullopt.
    if (chosen.isEmpty())
        return std::nullopt;
    // Going through UTF-16 keeps names outside ASCII intact when they become a filesystem path.
    return std::filesystem::path(chosen.toStdU16String());
}

} // namespace calmora::host

// The about page's controller: the running version (read once from the host's application-version
// facility, the built-in version without it), the manual update check with its diagnostic events, and
// opening the download page and the support and legal pages in the browser through the host's opener,
// each address checked first (only the download page for a release, only https for the rest).
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "domain/about/about_links.h"
#include "domain/session/host_invoker.h"
#include "ui/core/UpdateCheck.h"

#include "ui/domain_names.h"

namespace calmora::core {
class DiagnosticsClient;
} // namespace calmora::core

namespace calmora::ui {

class Localization;

class AboutController : public QObject {
    Q_OBJECT
  public:
    // `check` runs the update check; empty: the program's own checker over the network, built on the first
    // check. The version is asked of the host at once.
    AboutController(domain::HostInvoke invoke, core::DiagnosticsClient& diagnostics,
                    const Localization& localization, core::UpdateCheck::CheckFunction check = {},
                    QObject* parent = nullptr);
    ~AboutController() override;

    // Empty until read.
    const std::string& version() const { return version_; }
    core::UpdateState updateState() const { return update_->state(); }
    std::string availableVersion() const { return update_->availableVersion(); }

    void onCheckUpdate();
    // Only while a release is available; a refused or failed opening turns the state to "error".
    void onOpenRelease();
    // Failures are ignored.
    void onOpenSupportLink(SupportLink link);

  signals:
    void changed();

  private:
    void readVersion();
    void openUrl(const std::string& url, std::function<void(bool opened)> done);

    domain::HostInvoke invoke_;
    const Localization& loc_;
    std::string version_;
    core::UpdateCheck::CheckFunction networkCheck_;
    std::unique_ptr<core::UpdateCheck> update_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace calmora::ui

// Version, update check and outside addresses of the about page.
#include "ui/app/AboutController.h"

#include "common/release_addresses.h"
#include "domain/document/document_model.h"
#include "ui/app/on_demand.h"
#include "ui/core/DiagnosticsClient.h"
#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

AboutController::AboutController(domain::HostInvoke invoke, core::DiagnosticsClient& diagnostics,
                                 const Localization& localization, core::UpdateCheck::CheckFunction check,
                                 QObject* parent)
    : QObject(parent), invoke_(std::move(invoke)), loc_(localization) {
    // An empty check is replaced by one that loads the on-demand network code on the first check
    // and keeps the checker it builds in networkCheck_ for later checks. If loading fails, the
    // error goes to done and networkCheck_ stays empty, so the next check tries to load again.
    if (!check)
        check = [this](const std::string& version, domain::UpdateCallback done) {
            // The network part (and QtNetwork with it) is loaded only when the user first asks: most runs
            // never check.
            if (!networkCheck_) {
                const auto code = onDemandCode();
                if (!code)
                    return done(std::unexpected(code.error()));
                networkCheck_ = code->makeUpdateCheck();
            }
            networkCheck_(version, std::move(done));
        };
    // diagnostics is captured by reference, so it must outlive update_.
    update_ = std::make_unique<core::UpdateCheck>(
        std::move(check), [&diagnostics](const std::string& event) { diagnostics.record(event); });
    connect(update_.get(), &core::UpdateCheck::changed, this, &AboutController::changed);
    readVersion();
}

// Pending host calls were handed alive_; clearing it marks this object as gone for them.
AboutController::~AboutController() {
    *alive_ = false;
}

void AboutController::readVersion() {
    // Any answer that is not a non-empty string, such as "" or a number, leaves the built-in
    // APP_VERSION.
    domain::callHost(invoke_, "app_version", nlohmann::json::object(), alive_,
                     [this](domain::Result<nlohmann::json> r) {
                         // Without the host's answer the interface's own version stands in.
                         version_ = r && r->is_string() && !r->get_ref<const std::string&>().empty()
                                        ? r->get<std::string>()
                                        : std::string(domain::APP_VERSION);
                         emit changed();
                     });
}

void AboutController::onCheckUpdate() {
    // version_ is empty until the host's answer has arrived.
    update_->check(version_);
}

void AboutController::openUrl(const std::string& url, std::function<void(bool)> done) {
    domain::callHost(invoke_, "open_url", {{"url", url}}, alive_,
                     [done = std::move(done)](domain::Result<nlohmann::json> r) { done(r.has_value()); });
}

void AboutController::onOpenRelease() {
    const auto& release = update_->availableRelease();
    // Nothing happens unless the state is Available and a release is stored.
    if (update_->state() != core::UpdateState::Available || !release)
        return;
    // The address must pass the release check against the download page and then the general
    // external check. Failing either counts as a failed opening.
    auto url = checkReleaseUrl(*release, kDownloadUrl);
    if (url)
        url = checkExternalUrl(*url);
    if (!url)
        return update_->openFailed();
    openUrl(*url, [this](bool opened) {
        if (!opened)
            update_->openFailed();
    });
}

void AboutController::onOpenSupportLink(SupportLink link) {
    // The page address is built from the website, the link and the tag of the current interface
    // language; an address that checkExternalUrl refuses is dropped without a sign.
    const std::string url = supportPageUrl(kWebsiteUrl, link, languageTag(loc_.language()));
    if (auto checked = checkExternalUrl(url))
        openUrl(*checked, [](bool) {});
}

} // namespace calmora::ui

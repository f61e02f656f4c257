// Opening a web address in the default browser, behind an interface so tests open nothing.
#pragma once

#include <string>

namespace calmora::host {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Called on the host worker with an address already checked against the opener's scope.
    virtual bool open(const std::string& url) = 0;
};

// QDesktopServices on the GUI thread; needs a QGuiApplication.
class DesktopUrlOpener final : public UrlOpener {
  public:
    bool open(const std::string& url) override;
};

} // namespace calmora::host

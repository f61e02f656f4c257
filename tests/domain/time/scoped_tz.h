// Switches the process time zone for one test; the CTest runs of domain_tests cover the ambient zones.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace calmora::test {

class ScopedTz {
  public:
    explicit ScopedTz(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTz() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

  private:
    std::optional<std::string> old_;
};

} // namespace calmora::test

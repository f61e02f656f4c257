// The reduced-motion setting read from GTK's settings.ini: only a regular file, only its start, and
// never on the GUI thread, so that no file put there can hold up or fill the program.
#include "ui/widgets/ReducedMotion.h"

#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_files.h"

namespace calmora::ui {
namespace {
namespace fs = std::filesystem;

TEST(ReducedMotion, ReadsOnlyTheStartOfARegularSettingsFile) {
    const std::string off = "[Settings]\ngtk-enable-animations=false\n";
    const std::string on = "[Settings]\ngtk-enable-animations=true\n";
    // What sits at gtk-4.0/settings.ini; gtk-3.0/settings.ini always turns animations off. Each
    // case must end with animations off: the first file gave no answer (or said off itself).
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a regular file", [&](const fs::path& p) { testing::write_file(p, off); }},
        {"a link to one",
         [&](const fs::path& p) {
             testing::write_file(p.parent_path() / "real.ini", off);
             fs::create_symlink("real.ini", p);
         }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
        {"the answer after 64 KiB",
         [&](const fs::path& p) {
             testing::write_file(p, "[Settings]\n" + std::string(64 * 1024, '#') + "\n" + on);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder tmp;
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(tmp.path().string()));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((tmp.path() / "none").string()));
        fs::create_directories(tmp.path() / "gtk-4.0");
        c.make(tmp.path() / "gtk-4.0" / "settings.ini");
        testing::write_file(tmp.path() / "gtk-3.0" / "settings.ini", off);
        ReducedMotion motion;
        EXPECT_TRUE(QTest::qWaitFor([&] { return motion.reduced(); }, 10000));
    }
}

} // namespace
} // namespace calmora::ui

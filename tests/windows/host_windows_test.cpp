// The host's Qt-free Windows code, run as a Windows program (under Wine on the build machine): the
// plain-file opens that refuse links, the atomic replacement, the known folders and the profile
// folder, on paths with Chinese characters, spaces and more than 260 characters.
//
// Wine takes paths of any length; Windows takes more than MAX_PATH characters only in the extended
// form ("\\?\"), so every file call here, the test's own included, goes through extended_path. The
// C++ library's folder listing cannot open such a folder at all (MinGW's _wopendir), so the test
// lists and removes folders with the Windows calls.
// Where Wine does not behave as Windows does, the case says so and is skipped under Wine only.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/data_files/host_folders.h"
#include "host/data_files/storage_location.h"
#include "host/lib/app_identity.h"
#include "host/platform/file_io.h"
#include "host/platform/user_folders.h"

namespace {

namespace fs = std::filesystem;
using namespace calmora::host;
using namespace calmora::host::platform;

const std::string kNotPlain = "not a regular file of its own (a link or a special file)";

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(extended_path(p), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(extended_path(p), std::ios::binary | std::ios::trunc) << bytes;
}

// The entries of a folder, but "." and "..", with whether each is a folder.
std::vector<std::pair<std::wstring, bool>> entries_of(const fs::path& folder) {
    std::vector<std::pair<std::wstring, bool>> out;
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW((extended_path(folder) / L"*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            out.emplace_back(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return out;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& [name, isFolder] : entries_of(folder))
        out.push_back(path_to_text(name));
    std::sort(out.begin(), out.end());
    return out;
}

void remove_tree(const fs::path& folder) {
    for (const auto& [name, isFolder] : entries_of(folder)) {
        const fs::path entry = extended_path(folder / name);
        SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (isFolder)
            remove_tree(folder / name);
        else
            DeleteFileW(entry.c_str());
    }
    RemoveDirectoryW(extended_path(folder).c_str());
}

// The folder shapes every table runs in.
enum class Shape { Plain, ChineseWithSpaces, Long };

std::string shape_name(const testing::TestParamInfo<Shape>& info) {
    switch (info.param) {
    case Shape::Plain:
        return "Plain";
    case Shape::ChineseWithSpaces:
        return "ChineseWithSpaces";
    case Shape::Long:
        return "LongerThan260";
    }
    return "?";
}

// A fresh folder of the given shape under the Windows temporary folder; gone after the test. Its
// root is made exclusively: Wine hands out the same process ids run after run, and a folder left by
// a run that was killed must not lend its files to the next.
class Scratch {
  public:
    explicit Scratch(Shape shape) {
        wchar_t temp[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
        do {
            root_ = fs::path(std::wstring(temp, n)) /
                    ("calmora-windows-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(++counter_));
        } while (!CreateDirectoryW(extended_path(root_).c_str(), nullptr) &&
                 GetLastError() == ERROR_ALREADY_EXISTS);
        folder_ = root_;
        switch (shape) {
        case Shape::Plain:
            folder_ /= "data";
            break;
        case Shape::ChineseWithSpaces:
            folder_ /= text_to_path("我的 日程 数据");
            break;
        case Shape::Long:
            while (path_to_text(folder_).size() <= 300)
                folder_ /= text_to_path("a rather long folder name 文件夹 0123456789");
            break;
        }
        fs::create_directories(extended_path(folder_));
    }
    ~Scratch() { remove_tree(root_); }
    const fs::path& folder() const { return folder_; }

  private:
    static inline int counter_ = 0;
    fs::path root_;
    fs::path folder_;
};

class PlainFiles : public testing::TestWithParam<Shape> {};

// Every entry the plain-file calls meet, and whether they may go through it.
TEST_P(PlainFiles, RefuseEverythingButAFileWithOneName) {
    Scratch s(GetParam());
    const fs::path plain = s.folder() / "calmora-1.log";
    const fs::path linked = s.folder() / "calmora-2.log";
    const fs::path second = s.folder() / "calmora-2 second name.log";
    const fs::path folder = s.folder() / "calmora-3.log";
    put(plain, "plain");
    put(linked, "linked");
    ASSERT_TRUE(CreateHardLinkW(extended_path(second).c_str(), extended_path(linked).c_str(), nullptr))
        << GetLastError();
    fs::create_directory(extended_path(folder));

    struct Case {
        const char* what;
        fs::path path;
        bool plain;
    };
    const Case cases[] = {
        {"a file with one name", plain, true},
        {"a file with a second hard link", linked, false},
        {"the second name of a hard link", second, false},
        {"a folder", folder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_plain_file(c.path), c.plain);
        const auto read = read_plain_file(c.path);
        const auto appended = append_to_plain_file(c.path, "+");
        const auto emptied = empty_plain_file(c.path);
        if (c.plain) {
            ASSERT_TRUE(read) << read.error();
            EXPECT_EQ(*read, "plain");
            EXPECT_TRUE(appended) << appended.error();
            EXPECT_TRUE(emptied) << emptied.error();
            EXPECT_EQ(slurp(c.path), "");
            continue;
        }
        ASSERT_FALSE(read);
        ASSERT_FALSE(appended);
        ASSERT_FALSE(emptied);
        if (c.path != folder) {
            EXPECT_EQ(read.error(), kNotPlain);
            EXPECT_EQ(appended.error(), kNotPlain);
            EXPECT_EQ(emptied.error(), kNotPlain);
        }
    }
    EXPECT_EQ(slurp(linked), "linked") << "a refused call changes nothing";

    // Appending creates a missing file, which then is plain.
    const fs::path fresh = s.folder() / "calmora-4.log";
    ASSERT_TRUE(append_to_plain_file(fresh, "a"));
    ASSERT_TRUE(append_to_plain_file(fresh, "b"));
    EXPECT_EQ(read_plain_file(fresh).value_or("?"), "ab");
    EXPECT_EQ(read_whole_file(fresh).value_or("?"), "ab");
}

// A symbolic link is a reparse point: the opens use FILE_FLAG_OPEN_REPARSE_POINT and see the link
// itself, never its target.
TEST_P(PlainFiles, RefuseASymbolicLink) {
    Scratch s(GetParam());
    const fs::path target = s.folder() / "target.log";
    const fs::path link = s.folder() / "calmora-1.log";
    put(target, "target");
    const BOOL made = CreateSymbolicLinkW(extended_path(link).c_str(), extended_path(target).c_str(),
                                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (!made || GetFileAttributesW(extended_path(link).c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Wine 8 reports success and makes nothing; Windows without developer mode refuses.
        GTEST_SKIP() << "no symbolic link can be made here (error " << GetLastError() << ")";
    }
    EXPECT_FALSE(is_plain_file(link));
    EXPECT_FALSE(read_plain_file(link));
    EXPECT_FALSE(append_to_plain_file(link, "+"));
    EXPECT_FALSE(empty_plain_file(link));
    EXPECT_EQ(slurp(target), "target");
}

INSTANTIATE_TEST_SUITE_P(Folders, PlainFiles,
                         testing::Values(Shape::Plain, Shape::ChineseWithSpaces, Shape::Long), shape_name);

class AtomicReplace : public testing::TestWithParam<Shape> {};

TEST_P(AtomicReplace, WritesTheWholeFileAndLeavesNoTemporaryFile) {
    Scratch s(GetParam());
    const fs::path target = s.folder() / text_to_path("新 文件夹") / "calmora-data.json";
    // A missing folder is made; an existing target is replaced.
    for (const std::string bytes : {"{\"first\": 1}", "{\"second\": 2}"}) {
        const auto written = replace_file_atomically(target, bytes);
        ASSERT_TRUE(written) << written.error();
        EXPECT_EQ(slurp(target), bytes);
        EXPECT_EQ(names_in(target.parent_path()), std::vector<std::string>{"calmora-data.json"});
    }
}

// Another program holding the file open without sharing its deletion (an editor, a sync client)
// keeps it from being replaced: the error of the Parts, the old content, no temporary file left.
TEST_P(AtomicReplace, FailsWholeWhenTheTargetIsOpenElsewhere) {
    Scratch s(GetParam());
    const fs::path target = s.folder() / "calmora-data.json";
    put(target, "old");
    struct Case {
        const char* what;
        DWORD share;
    };
    const Case cases[] = {
        {"shared for reading", FILE_SHARE_READ},
        {"shared for reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE other = CreateFileW(extended_path(target).c_str(), GENERIC_READ, c.share, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        const auto written = replace_file_atomically(target, "new");
        CloseHandle(other);
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.error().starts_with("无法替换主数据文件: ")) << written.error();
        EXPECT_TRUE(written.error().ends_with(")"))
            << "the system's text and code follow: " << written.error();
        EXPECT_EQ(slurp(target), "old");
        EXPECT_EQ(names_in(s.folder()), std::vector<std::string>{"calmora-data.json"});
    }
    // Once the other program lets go, the same call succeeds.
    ASSERT_TRUE(replace_file_atomically(target, "new"));
    EXPECT_EQ(slurp(target), "new");
}

// Windows refuses to replace a read-only file (FILE_ATTRIBUTE_READONLY: "applications can read the
// file, but cannot write to it or delete it"); MoveFileEx fails with ERROR_ACCESS_DENIED.
TEST_P(AtomicReplace, FailsWholeWhenTheTargetIsReadOnly) {
    if (underWine())
        GTEST_SKIP() << "Wine renames over a read-only file; Windows refuses with ERROR_ACCESS_DENIED";
    Scratch s(GetParam());
    const fs::path target = s.folder() / "calmora-data.json";
    put(target, "old");
    ASSERT_TRUE(SetFileAttributesW(extended_path(target).c_str(), FILE_ATTRIBUTE_READONLY));
    const auto written = replace_file_atomically(target, "new");
    SetFileAttributesW(extended_path(target).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().starts_with("无法替换主数据文件: ")) << written.error();
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(names_in(s.folder()), std::vector<std::string>{"calmora-data.json"});
}

// The location record holds the folder as UTF-8 JSON text (backslashes doubled) and gives back the
// very same folder, whatever characters and length it has.
TEST_P(AtomicReplace, LocationRecordRoundTrips) {
    Scratch s(GetParam());
    const HostFolders folders = HostFolders::underRoot(s.folder() / "profile");
    const fs::path moved = s.folder() / text_to_path("移动后 的 数据");
    ASSERT_TRUE(write_storage_location(folders, moved));
    const std::string record = slurp(*folders.config / "storage-location.json");
    EXPECT_NE(record.find("\\\\"), std::string::npos) << record;
    EXPECT_NE(record.find("移动后 的 数据"), std::string::npos) << record;
    const auto resolved = resolve_data_directory(folders);
    ASSERT_TRUE(resolved) << resolved.error();
    EXPECT_EQ(*resolved, moved);
}

INSTANTIATE_TEST_SUITE_P(Folders, AtomicReplace,
                         testing::Values(Shape::Plain, Shape::ChineseWithSpaces, Shape::Long), shape_name);

// Sets an environment variable in UTF-16 for one test (nullptr removes it).
class ScopedEnv {
  public:
    ScopedEnv(const wchar_t* name, const wchar_t* value) : name_(name) {
        if (const wchar_t* old = _wgetenv(name))
            old_ = old;
        _wputenv_s(name, value ? value : L"");
    }
    ~ScopedEnv() { _wputenv_s(name_.c_str(), old_ ? old_->c_str() : L""); }

  private:
    std::wstring name_;
    std::optional<std::wstring> old_;
};

TEST(KnownFolders, AreTheSystemsApplicationDataFolders) {
    struct Case {
        KnownFolder folder;
        const wchar_t* variable; // what a fresh profile's environment says for the same folder
    };
    for (const Case c :
         {Case{KnownFolder::RoamingAppData, L"APPDATA"}, Case{KnownFolder::LocalAppData, L"LOCALAPPDATA"}}) {
        const auto folder = known_folder(c.folder);
        ASSERT_TRUE(folder) << folder.error();
        EXPECT_TRUE(folder->is_absolute());
        EXPECT_TRUE(fs::is_directory(*folder));
        ASSERT_NE(_wgetenv(c.variable), nullptr);
        EXPECT_EQ(*folder, fs::path(_wgetenv(c.variable)));
        // The known folder is asked, never the variable: it may be unset or stale.
        const ScopedEnv stale(c.variable, L"C:\\nowhere");
        EXPECT_EQ(known_folder(c.folder), folder);
    }
}

TEST(HostFolders, ComeFromTheProfileFolderOrTheKnownFolders) {
    Scratch s(Shape::ChineseWithSpaces);
    Scratch longer(Shape::Long);
    const auto roaming = known_folder(KnownFolder::RoamingAppData).value();
    const auto local = known_folder(KnownFolder::LocalAppData).value();
    const fs::path relative = text_to_path("相对 路径");
    struct Case {
        const char* what;
        std::optional<fs::path> profile; // CALMORA_PROFILE_DIR, unset when empty
        fs::path config, data, logs;
    };
    const Case cases[] = {
        {"no profile folder: the known folders", std::nullopt, roaming / kIdentifier,
         roaming / kIdentifier / "data", local / kIdentifier / "logs"},
        {"a profile folder with Chinese characters and spaces", s.folder(), s.folder() / "config",
         s.folder() / "data", s.folder() / "logs"},
        {"a profile folder longer than 260 characters", longer.folder(), longer.folder() / "config",
         longer.folder() / "data", longer.folder() / "logs"},
        {"a relative profile folder is made absolute", relative, fs::current_path() / relative / "config",
         fs::current_path() / relative / "data", fs::current_path() / relative / "logs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv env(L"CALMORA_PROFILE_DIR", c.profile ? c.profile->c_str() : nullptr);
        const HostFolders folders = HostFolders::detect();
        ASSERT_TRUE(folders.config && folders.defaultData && folders.logs);
        EXPECT_EQ(*folders.config, c.config);
        EXPECT_EQ(*folders.defaultData, c.data);
        EXPECT_EQ(*folders.logs, c.logs);
    }
}

// The extended form is the one Windows takes beyond MAX_PATH; since it also turns off the system's
// own clean-up of the path, the clean-up happens before the prefix goes on.
TEST(ExtendedPath, IsAbsoluteNormalAndPrefixedOnce) {
    const std::wstring here = fs::current_path().native();
    const std::wstring longName = std::wstring(300, L'x');
    struct Case {
        std::wstring path;
        std::wstring extended;
    };
    const Case cases[] = {
        {L"C:\\Users\\\u5f20\u4e09\\data", L"\\\\?\\C:\\Users\\\u5f20\u4e09\\data"},
        {L"C:/Users/me/./old/../data", L"\\\\?\\C:\\Users\\me\\data"},
        {L"C:\\" + longName + L"\\f.json", L"\\\\?\\C:\\" + longName + L"\\f.json"},
        {L"\\\\server\\share\\data", L"\\\\?\\UNC\\server\\share\\data"},
        {L"relative\\data", L"\\\\?\\" + here + L"\\relative\\data"},
        // Already extended, or a device: left as it is.
        {L"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},
        {L"\\\\.\\pipe\\calmora", L"\\\\.\\pipe\\calmora"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extended_path(fs::path(c.path)).native(), c.extended) << path_to_text(c.path);
}

TEST(PathText, IsUtf8BothWays) {
    struct Case {
        std::wstring path;
        std::string text;
    };
    const Case cases[] = {
        {L"C:\\Users\\\u5f20\u4e09\\\u65e5\u7a0b \u6570\u636e", "C:\\Users\\张三\\日程 数据"},
        {L"C:\\\U0001F600 smile", "C:\\\xF0\x9F\x98\x80 smile"},
        // An unpaired surrogate (Windows file names allow one) cannot be UTF-8: it becomes U+FFFD.
        {std::wstring(L"C:\\a") + wchar_t(0xD800) + L"b", "C:\\a\xEF\xBF\xBD"
                                                          "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_to_text(fs::path(c.path)), c.text);
        if (c.text.find("\xEF\xBF\xBD") == std::string::npos) {
            EXPECT_EQ(text_to_path(c.text).native(), c.path);
        }
    }
}

} // namespace

// The parts of the Win32 layer that need no window: the registry profile,
// program command lines, the file search of the browser check, the fitting
// of a stored placement, and the resources made from the project's texts.
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "norvane/version.h"
#include "platform/win32/dialog_frame.h"
#include "platform/win32/launcher.h"
#include "platform/win32/registry_profile.h"
#include "platform/win32/wide_text.h"
#include "res/ui_language.h"

namespace norvane::platform::win32 {
namespace {

// A profile of its own, removed afterwards.
class RegistryProfileTest : public ::testing::Test {
protected:
    // Deletes the key with its section subkeys after each test, so the next one starts without
    // values: the first test expects both of its reads to find nothing before it writes.
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TORVEX\\NorvaneTest");
    }
    RegistryProfile profile{"NorvaneTest"};
};

TEST_F(RegistryProfileTest, KeepsBinaryAndIntegerValuesUnderTheApplicationsKey) {
    EXPECT_FALSE(profile.GetBinary("Main", "Placement"));
    EXPECT_FALSE(profile.GetInt("View", "ColumnWidth00"));

    // The zero bytes in the middle and at the end are deliberate: a reader that took the data for
    // text would hand back fewer than five bytes.
    const std::vector<uint8_t> order = {2, 0, 1, 0xFF, 0};
    profile.WriteBinary("View", "ColumnOrder", order);
    profile.WriteInt("View", "ColumnWidth0F", 120);
    // REG_DWORD is unsigned, so -1 is held as 0xFFFFFFFF and has to be turned back into a signed
    // value on reading.
    profile.WriteInt("View", "ColumnWidth00", -1);
    // A stored empty value is not a missing one: the same read that found nothing above must now
    // give an empty vector.
    profile.WriteBinary("Main", "Placement", {});

    EXPECT_EQ(profile.GetBinary("View", "ColumnOrder"), order);
    EXPECT_EQ(profile.GetInt("View", "ColumnWidth0F"), 120);
    EXPECT_EQ(profile.GetInt("View", "ColumnWidth00"), -1);
    EXPECT_EQ(profile.GetBinary("Main", "Placement"), std::vector<uint8_t>{});

    // The very key and types another reader of the registry sees.
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // RRF_RT_ANY turns off the type filter, so the call succeeds whatever was stored and `type`
    // tells what it is.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\TORVEX\\NorvaneTest\\View",
                           L"ColumnWidth0F", RRF_RT_ANY, &type, &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 120u);
    // Asks for the type only: the five stored bytes would not fit into the four of `value`, hence
    // the null data pointer.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\TORVEX\\NorvaneTest\\View",
                           L"ColumnOrder", RRF_RT_ANY, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
}

TEST_F(RegistryProfileTest, AValueOfAnotherTypeIsMissing) {
    profile.WriteInt("View", "ColumnOrder", 5);
    // Four bytes are just the size of a DWORD, so the size cannot give this value away; only its
    // type can.
    profile.WriteBinary("View", "ColumnWidth01", {1, 2, 3, 4});
    EXPECT_FALSE(profile.GetBinary("View", "ColumnOrder"));
    EXPECT_FALSE(profile.GetInt("View", "ColumnWidth01"));
}

TEST(RegistryProfileNameTest, TheApplicationIsTheExecutablesName) {
    // The default profile takes its key from the running program, so renaming this test's
    // executable breaks both expectations.
    EXPECT_EQ(ExecutableName(), "win32_platform_test");
    EXPECT_EQ(RegistryProfile().SectionKey("Main"), L"Software\\TORVEX\\win32_platform_test\\Main");
}

TEST(CommandLineTest, EveryArgumentComesBackAsItWasGiven) {
    // The path stands first because CommandLineToArgvW reads the program's name by simpler rules,
    // without backslash escapes. The empty argument survives only as a pair of quotes. In the
    // quoted "with space\" the last backslash has to be doubled, or it would escape the closing
    // quote and swallow the next argument.
    const std::vector<std::wstring> arguments = {
        L"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE",
        L"http://10.1.0.11/",
        L"",
        L"a\"b",
        L"trailing\\",
        L"with space\\",
        L"\\\\10.1.0.11\\Public",
        L"two\\\\\"quotes\"",
        L"tab\there",
        L"/e,\\\\10.1.0.11",
    };
    const std::wstring line = CommandLine(arguments);
    int count = 0;
    LPWSTR* parsed = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(parsed, nullptr);
    // Fatal, because the loop below uses the parsed count to index `arguments`.
    ASSERT_EQ(count, static_cast<int>(arguments.size())) << Narrow(line);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(parsed[i], arguments[static_cast<size_t>(i)]) << Narrow(line);
    }
    // The array and its strings are one block, released by a single call.
    LocalFree(parsed);
    // Plain words stay unquoted: Explorer reads its own command line.
    EXPECT_EQ(CommandLine({L"explorer", L"/e,\\\\10.1.0.11"}), L"explorer /e,\\\\10.1.0.11");
}

TEST(FindFileInTreeTest, FindsTheFirstFolderHoldingTheNameWhateverItsCase) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "norvane-find-file-test";
    // Clears what a run that ended early may have left; a leftover file could change which folder
    // is found first.
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b");
    fs::create_directories(root / "c");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // search.
    std::ofstream(root / "readme.txt") << "x";
    std::ofstream(root / "a" / "b" / "iexplore.exe") << "x";

    // The answer is the folder, not the file's path, and the name is found although the case
    // differs.
    EXPECT_EQ(FindFileInTree(root.wstring(), L"IEXPLORE.EXE"), (root / "a" / "b").wstring());
    EXPECT_EQ(FindFileInTree(root.wstring(), L"MISSING.EXE"), L"");
    // A root that does not exist answers like a missing file, with an empty string and no
    // exception.
    EXPECT_EQ(FindFileInTree((root / "none").wstring(), L"IEXPLORE.EXE"), L"");
    Win32Launcher launcher(nullptr);
    EXPECT_TRUE(launcher.PathExists((root / "readme.txt").string()));
    EXPECT_FALSE(launcher.PathExists((root / "readme.md").string()));
    fs::remove_all(root);
}

TEST(FitIntoAreaTest, APlacementOffTheScreenComesBackIntoTheWorkArea) {
    const RECT area{0, 0, 1280, 1000};
    // A placement keeps its size where it fits and is moved just far enough. In the third case,
    // 600 by 300, the right edge comes back from 1800 to 1280 and the bottom from 1200 to 1000,
    // which puts the corner at 680, 700. The last case is larger than the area both ways and is
    // cut to it.
    const struct {
        RECT stored;
        RECT fitted;
    } cases[] = {
        {{100, 100, 700, 400}, {100, 100, 700, 400}},
        {{-3000, 50, -2400, 350}, {0, 50, 600, 350}},
        {{1200, 900, 1800, 1200}, {680, 700, 1280, 1000}},
        {{-10, -10, 3000, 2000}, {0, 0, 1280, 1000}},
    };
    for (const auto& c : cases) {
        const RECT fitted = FitIntoArea(c.stored, area);
        EXPECT_TRUE(EqualRect(&fitted, &c.fitted))
            << fitted.left << "," << fitted.top << "," << fitted.right << "," << fitted.bottom;
    }
}

TEST(ResourcesTest, TheStringTableResourceHoldsTheSourceTexts) {
    ASSERT_TRUE(res::UseUiLanguage("ja"));
    int count = 0;
    // Unused numbers are compared too: both sides must be empty there, so a text that only one
    // side has is noticed.
    for (int id = 0; id < 4096; ++id) {
        const wchar_t* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource itself. That text
        // need not end in a zero, so it is only usable together with the returned length.
        const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                       reinterpret_cast<LPWSTR>(&text), 0);
        const std::string resource = length > 0 ? Narrow({text, static_cast<size_t>(length)}) : "";
        EXPECT_EQ(resource, res::LoadString(id)) << "string " << id;
        count += length > 0 ? 1 : 0;
    }
    // Without this the loop would also pass if neither side had any text.
    EXPECT_GT(count, 40);
}

TEST(ResourcesTest, TheEnglishTranslationIsBuiltIn) {
    ASSERT_TRUE(res::UseUiLanguage("en"));
    EXPECT_EQ(res::LoadString(106), "&Rescan");
    const std::string_view inUse = "’%d.%d.%d.%d’ may be in use.\n";
    EXPECT_EQ(res::LoadString(119).substr(0, inUse.size()), inUse);
    EXPECT_EQ(res::Translate("Dialog", "閉じる(&X)"), "E&xit");
    EXPECT_EQ(res::Translate("Menu", "Web UI で接続"), "Connect with the Web UI");
    EXPECT_EQ(res::Translate("Dialog", "not a source text"), "not a source text");
    // An unknown language is refused and leaves the current one in force, as the next line shows.
    EXPECT_FALSE(res::UseUiLanguage("fr"));
    EXPECT_EQ(res::LoadString(106), "&Rescan");
    ASSERT_TRUE(res::UseUiLanguage("ja"));
    EXPECT_EQ(res::LoadString(106), "再検索(&R)");
}

TEST(ResourcesTest, TheFindersVersionResourceNamesTheProduct) {
    const std::wstring file = Widen(FINDER_EXECUTABLE);
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    ASSERT_GT(size, 0u) << FINDER_EXECUTABLE;
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, data.data()));
    // The values lie inside `data`, so nothing is freed and `data` must outlive the calls. The
    // block's name is a language and a code page in hexadecimal: 0409 is US English, 04b0 is
    // Unicode. A missing name gives an empty string.
    const auto text = [&](const wchar_t* name) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        return VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value),
                              &length) &&
                       length > 0
                   ? Narrow(value)
                   : std::string();
    };
    EXPECT_EQ(text(L"CompanyName"), "TORVEX");
    EXPECT_EQ(text(L"ProductName"), "Norvane");
    EXPECT_EQ(text(L"ProductVersion"), kVersion);
    EXPECT_EQ(text(L"OriginalFilename"), "norvane-find.exe");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major and the low word the minor number: 0x00010002 gives "1.2".
    // kVersion therefore has to consist of exactly these two parts.
    const std::string dotted = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(LOWORD(fixed->dwFileVersionMS));
    EXPECT_EQ(dotted, kVersion);
}

}  // namespace
}  // namespace norvane::platform::win32

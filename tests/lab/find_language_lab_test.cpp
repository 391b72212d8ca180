// norvane-find in the user's language: its table follows the locale, its
// JSON and CSV keep the source texts in every locale.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/lab/lab_fixture.h"

namespace norvane::lab {
namespace {

constexpr const char* kLan = R"(
lan a
iface host eth0 a 10.3.0.1/24
iface s1 eth0 a 10.3.0.11/24 10.3.0.12/24
)";

// A kind 1 and a kind 2 appliance: fixed addresses, disks in order, a model
// series: cells with texts of the string table and fixed ones.
constexpr const char* kAppliances = R"({"devices":[
  {"kind":1,"name":"ONE","address":"10.3.0.11"},
  {"kind":2,"name":"TWO","address":"10.3.0.12","osCode":513}
]})";

class FindLanguageLab : public testing::Test {
protected:
    void SetUp() override {
        if (!IsRoot()) {
            GTEST_SKIP() << "lab tests need root to build network namespaces";
        }
        std::string error;
        lab = Lab::Up(kLan, &error);
        ASSERT_NE(lab, nullptr) << error;
        sim = lab->StartSim("s1", kAppliances);
        ASSERT_NE(sim, nullptr);
    }

    // Standard output of one search in the host namespace with `locale` as
    // the user's only language setting.
    std::string Find(const std::string& locale, const std::string& options) {
        const std::string command = "exec env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + locale +
                                    " " + NorvaneFindPath() + " --seconds 1 " + options;
        auto find = lab->Spawn("host", {"/bin/sh", "-c", command});
        std::string output;
        EXPECT_NE(find, nullptr);
        EXPECT_EQ(find == nullptr ? -1 : find->Wait(&output), 0) << command;
        return output;
    }

    std::unique_ptr<Lab> lab;
    std::unique_ptr<LabProcess> sim;
};

TEST_F(FindLanguageLab, TheTableFollowsTheLocaleAndJsonKeepsTheSourceTexts) {
    const nlohmann::json source = nlohmann::json::parse(Find("LANG=C.UTF-8", "--json"));
    ASSERT_EQ(source["devices"].size(), 2u);
    EXPECT_NE(source.dump().find("固定"), std::string::npos);
    EXPECT_NE(source.dump().find("KTR-4 シリーズ"), std::string::npos);
    const std::string csv = Find("LANG=C.UTF-8", "--csv");
    EXPECT_NE(csv.find("サーバーアプライアンス名"), std::string::npos) << csv;
    for (const char* locale : {"LANG=en_US.UTF-8", "LANGUAGE=en:ja LANG=ja_JP.UTF-8"}) {
        EXPECT_EQ(nlohmann::json::parse(Find(locale, "--json")), source) << locale;
        EXPECT_EQ(Find(locale, "--csv"), csv) << locale;
    }

    const struct {
        const char* locale;
        const char* title;
        const char* fixed;
        const char* series;
    } tables[] = {
        {"LANG=C.UTF-8", "サーバーアプライアンス名", "(固定)", "KTR-4 シリーズ"},
        {"LANG=ja_JP.UTF-8", "サーバーアプライアンス名", "(固定)", "KTR-4 シリーズ"},
        {"LANG=en_US.UTF-8", "Appliance name", "(Static)", "KTR-4 series"},
        {"LANGUAGE=en:ja LANG=ja_JP.UTF-8", "Appliance name", "(Static)", "KTR-4 series"},
    };
    for (const auto& t : tables) {
        const std::string table = Find(t.locale, "");
        EXPECT_NE(table.find(t.title), std::string::npos) << t.locale << "\n" << table;
        EXPECT_NE(table.find(t.fixed), std::string::npos) << t.locale << "\n" << table;
        EXPECT_NE(table.find(t.series), std::string::npos) << t.locale << "\n" << table;
    }
}

}  // namespace
}  // namespace norvane::lab

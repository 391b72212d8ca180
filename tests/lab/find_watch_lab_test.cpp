// norvane-find --watch on a virtual LAN: appliances that appear, change and
// stop answering, each reported once, a line as it happens, until SIGTERM.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/lab/lab_fixture.h"

namespace norvane::lab {
namespace {

constexpr const char* kLan = R"(
lan a
iface host eth0 a 10.4.0.1/24
iface s1 eth0 a 10.4.0.11/24
iface s2 eth0 a 10.4.0.12/24
)";

std::string Alpha(const std::string& workgroup) {
    return R"({"devices":[{"name":"ALPHA","address":"10.4.0.11","workgroup":")" + workgroup +
           R"("}]})";
}
constexpr const char* kBeta = R"({"devices":[{"kind":2,"name":"BETA","address":"10.4.0.12"}]})";

class FindWatchLab : public testing::Test {
protected:
    void SetUp() override {
        if (!IsRoot()) {
            GTEST_SKIP() << "lab tests need root to build network namespaces";
        }
        std::string error;
        lab = Lab::Up(kLan, &error);
        ASSERT_NE(lab, nullptr) << error;
    }

    // The next event as "event name workgroup", or "(none)" after a wait
    // that leaves room for several searches on a loaded machine.
    std::string NextEvent() {
        std::string line;
        if (!watch->ReadLine(&line, 20000)) {
            return "(none)";
        }
        const nlohmann::json event = nlohmann::json::parse(line);
        EXPECT_TRUE(event["time"].is_string()) << line;
        EXPECT_EQ(event["cells"].size(), 16u) << line;
        return event["event"].get<std::string>() + " " +
               event["fields"]["name"].get<std::string>() + " " +
               event["fields"]["workgroup"].get<std::string>();
    }

    std::unique_ptr<Lab> lab;
    std::unique_ptr<LabProcess> watch;
};

TEST_F(FindWatchLab, ReportsAppearedChangedAndGoneUntilTerminated) {
    std::unique_ptr<LabProcess> alpha = lab->StartSim("s1", Alpha("FIRST"));
    std::unique_ptr<LabProcess> beta = lab->StartSim("s2", kBeta);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    // Standard output is a pipe: each line must come out when it happens.
    watch = lab->Spawn("host",
                       {NorvaneFindPath(), "--watch", "--interval", "1", "--missing-after", "3"});
    ASSERT_NE(watch, nullptr);
    const std::set<std::string> appeared = {NextEvent(), NextEvent()};
    EXPECT_EQ(appeared, (std::set<std::string>{"appeared ALPHA FIRST", "appeared BETA WORKGROUP"}));

    // Another record under the same hardware address: a change, well
    // before three searches could miss it.
    ASSERT_EQ(alpha->Stop(), 0);
    alpha = lab->StartSim("s1", Alpha("SECOND"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(NextEvent(), "changed ALPHA SECOND");

    ASSERT_EQ(beta->Stop(), 0);
    EXPECT_EQ(NextEvent(), "gone BETA WORKGROUP");

    EXPECT_EQ(watch->Stop(), 0);
    // Nothing else was reported.
    std::string rest;
    EXPECT_FALSE(watch->ReadLine(&rest, 100)) << rest;
}

}  // namespace
}  // namespace norvane::lab

// norvane-find's CSV of hostile texts, read back by an independent parser.
#include <gtest/gtest.h>

#include "tests/support/csv_read_back.h"
#include "tests/unit/norvane_find_hostile.h"
#include "tools/norvane_find/row_output.h"

namespace norvane::find {
namespace {

TEST(NorvaneFindCsv, FormulasAreTextAndTerminalsSeeNoControls) {
    std::vector<protocol::DeviceRecord> kind1, none;
    const app::DeviceRows rows = HostileRows(&kind1, &none);
    // CSV: a file for a spreadsheet, with its mark and the formulas made
    // text; on a terminal, the controls escaped as in the table.
    const auto csv = [&](const CsvForm& form) {
        std::string text;
        WriteCsv(ListedOf(rows), form, [&](std::string_view piece) { text += piece; });
        return text;
    };
    const auto file = testing_support::ReadCsv(csv({true, true, false}));
    ASSERT_TRUE(file.ok);
    EXPECT_TRUE(file.bom);
    ASSERT_EQ(file.records.size(), 1 + std::size(kHostile));
    EXPECT_EQ(file.records[1][app::kWorkgroupColumn], kHostile[0]);
    EXPECT_EQ(file.records[3][app::kWorkgroupColumn], "'\r\nFAKE-NAS 1.2.3.4");
    EXPECT_EQ(file.records[4][app::kWorkgroupColumn], "'=cmd|'/C calc'!A0");
    EXPECT_EQ(file.records[5][app::kNameColumn], "'@SUM(1)\x7f");
    EXPECT_FALSE(testing_support::ReadCsv(csv({false, false, false})).bom);
    const std::string terminal = csv({false, false, true});
    EXPECT_TRUE(NoControls(terminal, true)) << terminal;
    const auto shown = testing_support::ReadCsv(terminal);
    ASSERT_TRUE(shown.ok);
    ASSERT_EQ(shown.records.size(), std::size(kHostile));
    EXPECT_EQ(shown.records[2][app::kWorkgroupColumn], "\\r\\nFAKE-NAS 1.2.3.4");
}

}  // namespace
}  // namespace norvane::find

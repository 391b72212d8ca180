// The list's CSV, read back by an independent CSV parser.
#include <gtest/gtest.h>

#include "app/csv_writer.h"
#include "tests/support/csv_read_back.h"

namespace norvane::app {
namespace {

TEST(CsvWriter, FieldsComeBackAsWrittenAndFormulasAsText) {
    const struct {
        const char* text;
        const char* written;
        const char* read = nullptr;  // what a reader gets, when not the text
    } cases[] = {
        {"NAS-1", "NAS-1"},
        {"", ""},
        {"Tokyo, 3F", "\"Tokyo, 3F\""},
        {"the \"big\" one", "\"the \"\"big\"\" one\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"サーバー室,東京", "\"サーバー室,東京\""},
        {"KTR-4 シリーズ", "KTR-4 シリーズ"},
        {"   -", "\"   -\""},
        {"C:72% D:35% ", "\"C:72% D:35% \""},
        {"\"", "\"\"\"\""},
        // What a spreadsheet would run as a formula is made text by a
        // leading ', which the spreadsheet does not show.
        {"=HYPERLINK(\"http://evil.example\",\"x\")",
         "\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"x\"\")\"",
         "'=HYPERLINK(\"http://evil.example\",\"x\")"},
        {"=cmd|'/C calc'!A0", "'=cmd|'/C calc'!A0", "'=cmd|'/C calc'!A0"},
        {"+1+1", "'+1+1", "'+1+1"},
        {"-2+3", "'-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\"", "'\r=1"},
        {"NAS=1", "NAS=1"},
        {"'kept", "'kept"},
    };
    std::vector<RowCells> rows;
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.written) << c.text;
        RowCells row;
        row.fill("x");
        row[0] = c.text;
        row[15] = c.text;
        rows.push_back(row);
    }
    const std::string document = CellsAsCsv(rows, true);
    // A spreadsheet in a Japanese locale reads the file as UTF-8 by its mark.
    EXPECT_EQ(document.rfind("\xEF\xBB\xBFサーバーアプライアンス名,IPアドレス-1,", 0), 0u);
    const auto back = testing_support::ReadCsv(document);
    ASSERT_TRUE(back.ok) << document;
    EXPECT_TRUE(back.bom);
    ASSERT_EQ(back.records.size(), rows.size() + 1);
    EXPECT_EQ(back.records[0][15], "DUVAVI");
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> expected(rows[r].begin(), rows[r].end());
        const char* read = cases[r].read != nullptr ? cases[r].read : cases[r].text;
        expected[0] = expected[15] = read;
        EXPECT_EQ(back.records[r + 1], expected) << cases[r].text;
    }
    // Every record ends with CRLF, the last one too.
    EXPECT_TRUE(document.ends_with("'kept\r\n")) << document;
    EXPECT_EQ(CellsAsCsv({}, false), kUtf8ByteOrderMark);
}

}  // namespace
}  // namespace norvane::app

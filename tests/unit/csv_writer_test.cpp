// The list's CSV, read back by an independent CSV parser.
#include <gtest/gtest.h>

#include "app/csv_writer.h"
#include "tests/support/csv_read_back.h"

namespace norvane::app {
namespace {

// Each text is checked alone and then inside a document. A comma, a quote or a line break brings
// quotes, and so does a space at either end; the space inside "KTR-4 シリーズ" does not.
TEST(CsvWriter, FieldsComeBackAsWritten) {
    const struct {
        const char* text;
        const char* written;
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
    };
    std::vector<RowCells> rows;
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.written) << c.text;
        RowCells row;
        row.fill("x");
        // The text goes into the first and the last column, next to the record's start and its
        // line end.
        row[0] = c.text;
        row[15] = c.text;
        rows.push_back(row);
    }
    const std::string document = CellsAsCsv(rows, true);
    EXPECT_EQ(document.rfind("サーバーアプライアンス名,IPアドレス-1,", 0), 0u);
    const auto back = testing_support::ReadCsv(document);
    ASSERT_TRUE(back.ok) << document;
    // The header is one more record, so rows[r] comes back as records[r + 1].
    ASSERT_EQ(back.records.size(), rows.size() + 1);
    EXPECT_EQ(back.records[0][15], "DUVAVI");
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> expected(rows[r].begin(), rows[r].end());
        EXPECT_EQ(back.records[r + 1], expected) << cases[r].text;
    }
    // Every record ends with CRLF, the last one too.
    EXPECT_TRUE(document.ends_with("\"\"\"\"\r\n")) << document;
    // Without rows and header there is not even a line end.
    EXPECT_EQ(CellsAsCsv({}, false), "");
}

}  // namespace
}  // namespace norvane::app

// How a header click orders two cells of a column.
#include "app/list_sort.h"

#include <gtest/gtest.h>

namespace norvane::app {
namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(ListSort, ComparesCellsByTheirColumnsKind) {
    const struct {
        int column;
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        // Text: ASCII letters without case, then bytes; a prefix first.
        {0, "nas-one", "NAS-ONE", 0},
        {0, "ARRAY3", "ktr-two", -1},
        {0, "NAS", "NAS-ONE", -1},
        {0, "名前B", "NAS-ONE", 1},
        // Addresses by value, not by text; no address first.
        {1, "10.1.0.9 (固定)", "10.1.0.11 (固定)", -1},
        {1, "   -", "10.1.0.11 (固定)", -1},
        // Free space by percentages.
        {6, "C:9% ", "C:45% D:100% ", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareCells(c.column, c.a, c.b)), c.expected)
            << c.column << " " << c.a << " " << c.b;
        EXPECT_EQ(Sign(CompareCells(c.column, c.b, c.a)), -c.expected)
            << c.column << " " << c.b << " " << c.a;
    }
}

}  // namespace
}  // namespace norvane::app

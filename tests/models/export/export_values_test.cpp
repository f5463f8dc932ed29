#include "models/export/export_values.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::Json;
using models::ExportColumn;
using models::ExportKeyLayout;
using models::ExportValues;

std::shared_ptr<const ExportKeyLayout> layout() {
    // "b" twice: both columns read one cell.
    return std::make_shared<ExportKeyLayout>(QList<ExportColumn>{
        {"c", "C", "base"}, {"b", "B", "base"}, {"e", "E", "base"}, {"b", "B2", "base"}});
}

QString keysAndValues(const ExportValues& values) {
    QStringList out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        out.append(it.key() + u'=' + QString::fromStdString(it->dump()));
    }
    return out.join(u' ');
}

TEST(ExportValuesTest, IteratesLayoutCellsAndOtherKeysTogetherInKeyOrder) {
    ExportValues values(layout());
    EXPECT_EQ(values.size(), 0);
    EXPECT_EQ(keysAndValues(values), "");
    values.insert("e", 5);
    values.insert("a", "outside");
    values.insert("d", Json());
    values.insert("b", "");
    values.insertIfAbsent("b", 7);
    values.insertIfAbsent("a", 8);
    EXPECT_EQ(keysAndValues(values), R"(a="outside" b="" d=null e=5)");
    EXPECT_EQ(values.size(), 4);
    EXPECT_FALSE(values.contains("c"));
    EXPECT_EQ(values.value("c"), Json()) << "absent reads as null";
    EXPECT_EQ(values.value("b"), "");

    values.fillAbsentWithEmptyText({0, 1, 2});
    EXPECT_EQ(keysAndValues(values), R"(a="outside" b="" c="" d=null e=5)");
    values["c"] = "x";
    values["b"] = 2;
    values["z"] = true;
    EXPECT_EQ(keysAndValues(values), R"(a="outside" b=2 c="x" d=null e=5 z=true)");

    const ExportValues plain{{"q", 1}, {"p", 2}};
    EXPECT_EQ(keysAndValues(plain), "p=2 q=1");
}

TEST(ExportValuesTest, ReadsColumnsBySlotOnlyWhileTheyAreTheLayoutsOwnList) {
    const auto shared = layout();
    ExportValues values(shared);
    values.insert("b", 1);
    values.insert("e", 2);
    QList<ExportColumn> columns = shared->columns();
    ASSERT_TRUE(values.cellOfColumn(columns, 3));
    EXPECT_EQ(*values.cellOfColumn(columns, 3), 1) << "a repeated key reads the same cell";
    EXPECT_EQ(values.cellOfColumn(columns, 0), nullptr);

    // An edited copy is read by key, so a reordered column still finds its own cell.
    columns.swapItemsAt(0, 2);
    ASSERT_TRUE(values.cellOfColumn(columns, 0));
    EXPECT_EQ(*values.cellOfColumn(columns, 0), 2);
    EXPECT_EQ(values.cellOfColumn(columns, 2), nullptr);
}

TEST(ExportValuesTest, CellsBySlotFindWhatALookupByKeyFinds) {
    const auto target = layout();
    const auto other = std::make_shared<ExportKeyLayout>(
        QList<ExportColumn>{{"e", "E", "base"}, {"a", "A", "base"}, {"bb", "BB", "base"}});
    const auto fill = [](ExportValues values) {
        values.insert("a", 1);
        values.insert("b", "");
        values.insert("bb", 2);
        values.insert("e", "five");
        values.insert("z", 3);
        return values;
    };
    const struct {
        const char* name;
        ExportValues values;
    } rows[] = {
        {"over the same columns", fill(ExportValues(target))},
        {"over other columns", fill(ExportValues(other))},
        {"by key", fill(ExportValues())},
        {"empty", ExportValues()},
        {"past every key", ExportValues{{"zz", 1}}},
        {"before every key", ExportValues{{"0", 1}, {"c", true}}},
    };
    std::vector<const Json*> cells;
    for (const auto& row : rows) {
        row.values.cellsBySlot(*target, cells);
        ASSERT_EQ(qsizetype(cells.size()), target->slotCount()) << row.name;
        for (qsizetype slot = 0; slot < target->slotCount(); ++slot) {
            const Json* expected = row.values.find(target->keyOf(slot));
            ASSERT_EQ(cells[size_t(slot)] == nullptr, expected == nullptr)
                << row.name << " " << target->keyOf(slot).toStdString();
            if (expected) {
                EXPECT_EQ(*cells[size_t(slot)], *expected) << row.name;
            }
        }
    }
}

}  // namespace

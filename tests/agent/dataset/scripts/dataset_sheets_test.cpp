#include "agent/dataset/scripts/dataset_sheets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "support/tab_key.h"

namespace {

// Tab runs through a sheet's fields to its action button, as the sheet reads from the top
// down, and only then to the close icon: Tab and Return after the last field act, not close
// the sheet with what was typed.
TEST(DatasetSheetsTest, TabLeadsFromTheLastFieldToTheActionButton) {
    QWidget host;
    ASSERT_TRUE(testing_support::showActive(host));
    struct Case {
        std::function<void()> open;
        QStringList order;
    };
    const QList<Case> cases = {
        {[&] { agent::randomExport(&host, [](qint64, int) {}); },
         {"exportCount", "exportForm", "sheetAction", "sheetClose"}},
        {[&] { agent::convertText(&host, {}, [](models::DatasetRows) {}); },
         {"chunkSeparator", "chunkMin", "chunkMax", "sheetAction", "sheetClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.front().toStdString());
        c.open();
        auto* first = host.findChild<QWidget*>(c.order.front());
        ASSERT_NE(first, nullptr);
        QWidget* page = first->parentWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 2000));
        EXPECT_EQ(testing_support::tabOrderFrom(first, c.order.size() - 1), c.order);
        page->findChild<QPushButton*>(QStringLiteral("sheetClose"))->click();
        QTest::qWait(0);
    }
}

}  // namespace

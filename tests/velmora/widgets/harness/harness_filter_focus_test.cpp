#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "velmora/widgets/harness/harness_global_overview_row.h"
#include "velmora/widgets/harness/widgets/harness_audit_tab.h"
#include "velmora/widgets/harness/widgets/harness_global_overview_tab.h"

namespace {

using velmora::HarnessAuditTab;
using velmora::HarnessGlobalOverviewRow;
using velmora::HarnessGlobalOverviewTab;

QList<HarnessGlobalOverviewRow> overviewRows() {
    QList<HarnessGlobalOverviewRow> rows;
    for (int product : {1, 2}) {
        HarnessGlobalOverviewRow row;
        row.product = product;
        row.layer = QStringLiteral("velmora");
        row.clientPlatform = QStringLiteral("desktop");
        row.executionProfile = QStringLiteral("full");
        rows.append(row);
    }
    return rows;
}

models::HarnessPagedResponse<models::HarnessAuditLog> auditPage() {
    models::HarnessPagedResponse<models::HarnessAuditLog> page;
    for (const char* action : {"create", "update"}) {
        models::HarnessAuditLog entry;
        entry.id = page.items.size() + 1;
        entry.module = QStringLiteral("policy");
        entry.action = QString::fromLatin1(action);
        page.items.append(entry);
    }
    return page;
}

// The shown control of that object name and text, and its place among the shown ones.
QToolButton* shownChip(QWidget& tab, const char* name, const QString& text) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* chip : tab.findChildren<QToolButton*>(QString::fromLatin1(name))) {
        if (chip->text() == text) return chip;
    }
    return nullptr;
}

struct ChipCase {
    const char* tab;
    const char* chipName;
    QString chip;
};

// A filter chosen with the keyboard redraws the tab's chips; the keyboard stays on the chosen
// chip instead of falling back to the window's first control.
TEST(HarnessFilterFocusTest, AChipChosenWithTheKeyboardKeepsTheFocus) {
    const ChipCase cases[] = {
        {"overview", "overviewFilterChip", QStringLiteral("教学")},
        {"overview", "overviewFilterChip", QStringLiteral("未配置 2")},
        {"audit", "auditFilterChip", QStringLiteral("UPDATE")},
        {"audit", "auditFilterChip", QStringLiteral("POLICY")},
    };
    for (const ChipCase& c : cases) {
        SCOPED_TRACE(c.chip.toStdString());
        std::unique_ptr<QWidget> tab;
        if (QLatin1String(c.tab) == QLatin1String("overview")) {
            auto overview = std::make_unique<HarnessGlobalOverviewTab>(
                [] {}, [](const HarnessGlobalOverviewRow&) {});
            overview->setRows(overviewRows());
            tab = std::move(overview);
        } else {
            auto audit = std::make_unique<HarnessAuditTab>();
            audit->setPage(auditPage());
            tab = std::move(audit);
        }
        tab->resize(900, 600);
        tab->show();
        tab->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
        QToolButton* chip = shownChip(*tab, c.chipName, c.chip);
        ASSERT_TRUE(chip);
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
        QToolButton* chosen = shownChip(*tab, c.chipName, c.chip);
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), chosen);
    }
}

// "清除过滤" hides itself once it cleared the filters; chosen with the keyboard, it hands the
// keyboard to the first chip instead of letting it fall to whatever control comes next.
TEST(HarnessFilterFocusTest, ClearingTheFiltersFromTheKeyboardLandsOnTheFirstChip) {
    HarnessAuditTab tab;
    tab.setPage(auditPage());
    tab.resize(900, 600);
    tab.show();
    tab.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
    QToolButton* update = shownChip(tab, "auditFilterChip", QStringLiteral("UPDATE"));
    ASSERT_TRUE(update);
    QTest::mouseClick(update, Qt::LeftButton);
    auto* clear = tab.findChild<QToolButton*>(QStringLiteral("auditClearFilters"));
    ASSERT_TRUE(clear->isVisible());
    clear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clear, Qt::Key_Space);
    EXPECT_FALSE(tab.actionFilter());
    EXPECT_FALSE(clear->isVisible());
    QToolButton* first = shownChip(tab, "auditFilterChip", QStringLiteral("POLICY"));
    ASSERT_TRUE(first);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// The overview redraws whole while it loads; a row card the keyboard is on keeps it.
TEST(HarnessFilterFocusTest, AnOverviewRowKeepsTheFocusWhileTheTabLoads) {
    HarnessGlobalOverviewTab tab([] {}, [](const HarnessGlobalOverviewRow&) {});
    tab.setRows(overviewRows());
    tab.resize(900, 600);
    tab.show();
    tab.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
    QList<QWidget*> cards = tab.findChildren<QWidget*>(QStringLiteral("overviewRowCard"));
    ASSERT_EQ(cards.size(), 2);
    cards[1]->setFocus(Qt::TabFocusReason);
    tab.setLoading(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cards = tab.findChildren<QWidget*>(QStringLiteral("overviewRowCard"));
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), cards[1]);
}

}  // namespace

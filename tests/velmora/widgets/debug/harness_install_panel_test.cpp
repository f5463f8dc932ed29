#include "velmora/widgets/debug/harness_install_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "framework/widgets/wrapping_text_view.h"
#include "tests/support/run_task.h"

namespace {

using testing_support::waitUntil;
using velmora::HarnessInstallMurn;
using velmora::HarnessInstallPanel;
using velmora::HarnessMurnInstallSnapshot;
using velmora::HarnessPackageInstallKind;
using velmora::HarnessPackageInstallSnapshot;
using velmora::HarnessPackageInstallStatus;

// A Murn workspace whose loads take the given time and give the scripted snapshot or failure.
class ScriptedInstallSource : public velmora::HarnessInstallSource {
public:
    std::optional<HarnessInstallMurn> murn;
    std::optional<QString> failure;
    HarnessMurnInstallSnapshot snapshot;
    QList<int> delaysMs;
    int loads = 0;

    std::optional<HarnessInstallMurn> activeMurn() const override { return murn; }
    QCoro::Task<HarnessMurnInstallSnapshot> loadSnapshot(HarnessInstallMurn) override {
        const int number = ++loads;
        const int delay = delaysMs.isEmpty() ? 0 : delaysMs.takeFirst();
        const std::chrono::milliseconds wait(delay);
        auto sleeping = QCoro::sleepFor(wait);
        co_await std::move(sleeping);
        if (failure) throw std::runtime_error(failure->toStdString());
        HarnessMurnInstallSnapshot made = snapshot;
        made.installStateKey = QStringLiteral("load%1").arg(number);
        co_return made;
    }
};

HarnessPackageInstallSnapshot package(HarnessPackageInstallKind kind, const char* id,
                                      HarnessPackageInstallStatus status) {
    HarnessPackageInstallSnapshot p;
    p.kind = kind;
    p.id = QString::fromLatin1(id);
    p.status = status;
    return p;
}

QStringList values(QWidget& panel) {
    QStringList texts;
    for (auto* view :
         panel.findChildren<framework::WrappingTextView*>(QStringLiteral("debugValue")))
        if (view->isVisibleTo(&panel)) texts << view->text();
    return texts;
}

bool shows(QWidget& panel, const QString& text) {
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->isVisibleTo(&panel) && label->text() == text) return true;
    for (auto* view : panel.findChildren<framework::WrappingTextView*>())
        if (view->isVisibleTo(&panel) && view->text() == text) return true;
    return false;
}

TEST(HarnessInstallPanelTest, FormatsDigestsAddressesStatusesAndOrder) {
    EXPECT_EQ(HarnessInstallPanel::_shortSha256(std::nullopt), QStringLiteral("none"));
    EXPECT_EQ(HarnessInstallPanel::_shortSha256(QString()), QStringLiteral("none"));
    EXPECT_EQ(HarnessInstallPanel::_shortSha256(QStringLiteral("abcdefabcdef")),
              QStringLiteral("abcdefabcdef"));
    EXPECT_EQ(HarnessInstallPanel::_shortSha256(QStringLiteral("abcdefabcdef0")),
              QStringLiteral("abcdefabcdef…"));
    EXPECT_EQ(HarnessInstallPanel::shownUrl(
                  QStringLiteral("https://user:pw@cdn.example/p.zip?sig=secret&x=1")),
              QStringLiteral("https://cdn.example/p.zip"));
    EXPECT_EQ(HarnessInstallPanel::statusLabel(HarnessPackageInstallStatus::disabled),
              QStringLiteral("disabled"));
    EXPECT_EQ(HarnessInstallPanel::_snapshotKey({7, QStringLiteral("m"), QStringLiteral("d"), 2}),
              QStringLiteral("7|d|2"));

    HarnessMurnInstallSnapshot snapshot;
    snapshot.plugins = {
        package(HarnessPackageInstallKind::plugin, "z", HarnessPackageInstallStatus::pending),
        package(HarnessPackageInstallKind::plugin, "ok", HarnessPackageInstallStatus::installed)};
    snapshot.skills = {
        package(HarnessPackageInstallKind::skill, "b", HarnessPackageInstallStatus::pending),
        package(HarnessPackageInstallKind::skill, "off", HarnessPackageInstallStatus::disabled)};
    snapshot.scenarios = {
        package(HarnessPackageInstallKind::scenario, "bad", HarnessPackageInstallStatus::error)};
    QStringList order;
    for (const auto& p : HarnessInstallPanel::orderedPackages(snapshot)) order << p.id;
    EXPECT_EQ(order, (QStringList{"bad", "z", "b", "off", "ok"}));
}

TEST(HarnessInstallPanelTest, SaysWhatIsMissing) {
    HarnessInstallPanel withoutStore(nullptr, nullptr);
    EXPECT_TRUE(shows(withoutStore, QStringLiteral("MurnStore 未注册，无法查看 Harness 安装状态")));
    ScriptedInstallSource source;
    HarnessInstallPanel withoutMurn(&source, nullptr);
    EXPECT_TRUE(shows(withoutMurn, QStringLiteral("当前没有激活的 Murn")));
    EXPECT_EQ(source.loads, 0);
}

// The dashboard counts disabled under "Skipped", shows an empty table's notice and, without a
// registry, an unaligned context.
TEST(HarnessInstallPanelTest, ShowsTheDashboardOfTheActiveMurn) {
    ScriptedInstallSource source;
    source.murn = HarnessInstallMurn{7, QStringLiteral("小助手"), QStringLiteral("m7"), 1};
    source.snapshot.skills = {
        package(HarnessPackageInstallKind::skill, "off", HarnessPackageInstallStatus::disabled)};
    HarnessInstallPanel panel(&source, nullptr);
    panel.show();
    EXPECT_EQ(panel.shownState(), QStringLiteral("loading"));
    EXPECT_TRUE(shows(panel, QStringLiteral("正在读取 小助手 的 Harness 安装状态")));
    ASSERT_TRUE(waitUntil([&] { return panel.shownState() == QStringLiteral("dashboard"); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("上下文未对齐")));
    EXPECT_TRUE(values(panel).contains(QStringLiteral("未注册")));
    EXPECT_TRUE(values(panel).contains(QStringLiteral("未对齐")));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("count_Skipped"))->text(),
              QStringLiteral("1"));
    auto* table = panel.findChild<QTableView*>(QStringLiteral("packageTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), QStringLiteral("disabled"));

    source.snapshot.skills.clear();
    panel._refresh();
    // The dashboard stays until the new load ends.
    EXPECT_EQ(panel.shownState(), QStringLiteral("dashboard"));
    ASSERT_TRUE(waitUntil([&] { return panel.findChild<QLabel*>(QStringLiteral("noPackages")); }));
    for (const char* chip : {"Installed", "Stale", "Pending", "Skipped", "Orphaned", "Error"})
        EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("count_") + chip)->text(),
                  QStringLiteral("0"));
}

// Two refreshes in quick succession: the second load's result is shown, though the first ends
// later.
TEST(HarnessInstallPanelTest, ShowsOnlyTheNewestLoad) {
    ScriptedInstallSource source;
    source.murn = HarnessInstallMurn{7, QStringLiteral("m"), QStringLiteral("m7"), 1};
    HarnessInstallPanel panel(&source, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel.shownState() == QStringLiteral("dashboard"); }));
    source.delaysMs = {300, 10};
    panel._refresh();
    panel._refresh();
    ASSERT_TRUE(waitUntil([&] { return values(panel).contains(QStringLiteral("load3")); }));
    QTest::qWait(400);
    EXPECT_TRUE(values(panel).contains(QStringLiteral("load3")));
    EXPECT_FALSE(values(panel).contains(QStringLiteral("load2")));
}

// "刷新" pressed from the keyboard keeps the focus on the new dashboard's "刷新": the old
// button going with its dashboard does not send the focus elsewhere in the window.
TEST(HarnessInstallPanelTest, TheKeyboardStaysOnRefreshAcrossTheReload) {
    ScriptedInstallSource source;
    source.murn = HarnessInstallMurn{7, QStringLiteral("m"), QStringLiteral("m7"), 1};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QToolButton(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(before);
    auto* panel = new HarnessInstallPanel(&source, nullptr, &window);
    column->addWidget(panel);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitUntil([&] { return panel->shownState() == QStringLiteral("dashboard"); }));
    auto* refresh = panel->findChild<QToolButton*>(QStringLiteral("harnessRefresh"));
    ASSERT_NE(refresh, nullptr);
    refresh->setFocus(Qt::TabFocusReason);
    QTest::keyClick(refresh, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return values(*panel).contains(QStringLiteral("load2")); }));
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("harnessRefresh"));
    EXPECT_TRUE(panel->isAncestorOf(focused));
}

// Tab leaves the package table for the next control instead of walking its cells; the arrow
// keys move between the cells.
TEST(HarnessInstallPanelTest, TabLeavesThePackageTable) {
    ScriptedInstallSource source;
    source.murn = HarnessInstallMurn{7, QStringLiteral("m"), QStringLiteral("m7"), 1};
    source.snapshot.plugins = {
        package(HarnessPackageInstallKind::plugin, "a", HarnessPackageInstallStatus::pending),
        package(HarnessPackageInstallKind::plugin, "b", HarnessPackageInstallStatus::pending)};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* panel = new HarnessInstallPanel(&source, nullptr, &window);
    column->addWidget(panel);
    auto* after = new QToolButton(&window);
    after->setObjectName(QStringLiteral("after"));
    after->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(after);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitUntil([&] { return panel->shownState() == QStringLiteral("dashboard"); }));
    auto* table = panel->findChild<QTableView*>(QStringLiteral("packageTable"));
    ASSERT_NE(table, nullptr);
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentIndex().column(), 1);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// A failed load shows why and is kept: no retry until the Murn changes.
TEST(HarnessInstallPanelTest, KeepsAFailedLoadUntilTheMurnChanges) {
    ScriptedInstallSource source;
    source.murn = HarnessInstallMurn{7, QStringLiteral("m"), QStringLiteral("m7"), 1};
    source.failure = QStringLiteral("MurnDirectoryService: unsafe dirName");
    HarnessInstallPanel panel(&source, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel.shownState() == QStringLiteral("error"); }));
    EXPECT_TRUE(values(panel).contains(QStringLiteral("MurnDirectoryService: unsafe dirName")));
    EXPECT_EQ(panel.findChild<QToolButton*>(QStringLiteral("harnessRefresh")), nullptr);
    Q_EMIT source.activeMurnChanged();
    EXPECT_EQ(source.loads, 1);
    source.failure.reset();
    source.murn->language = 2;
    Q_EMIT source.activeMurnChanged();
    ASSERT_TRUE(waitUntil([&] { return panel.shownState() == QStringLiteral("dashboard"); }));
    EXPECT_EQ(source.loads, 2);
}

}  // namespace

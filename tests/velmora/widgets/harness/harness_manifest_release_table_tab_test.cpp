#include "velmora/widgets/harness/widgets/harness_manifest_release_table_tab.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "devserver/dev_server.h"
#include "devserver/envelope.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/virtual_list_view.h"
#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"

namespace {

using framework::Json;
using harness_test::HarnessConsoleTest;
using models::HarnessManifestRelease;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora::HarnessManifestReleaseTableTab;

using Page = models::HarnessPagedResponse<HarnessManifestRelease>;

HarnessManifestRelease record(qint64 id, const char* channel, std::optional<qint64> updatedAt,
                              qint64 createdAt = 100) {
    HarnessManifestRelease r;
    r.id = id;
    r.manifestVersion = QStringLiteral("v") + QString::number(id);
    r.product = 1;
    r.layer = QStringLiteral("velmora");
    r.clientPlatform = QStringLiteral("desktop");
    r.executionProfile = QStringLiteral("full");
    r.languageType = 1;
    if (channel) r.releaseChannel = QString::fromLatin1(channel);
    r.status = 2;
    r.createdAt = createdAt;
    r.updatedAt = updatedAt;
    return r;
}

QString textOf(const QWidget& tab, const char* name) {
    return tab.findChild<QLabel*>(QLatin1String(name))->text();
}

QList<QComboBox*> dropdowns(const QWidget& tab) {
    return tab.findChildren<QComboBox*>(QStringLiteral("manifestReleaseFilter"));
}

QStringList entries(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

QList<qint64> shownIds(const HarnessManifestReleaseTableTab& tab) {
    QList<qint64> ids;
    for (size_t i = 0; i < tab.index().rows().size(); ++i) ids << *tab.index().row(int(i)).id;
    return ids;
}

void choose(QComboBox* box, int entry) {
    box->setCurrentIndex(entry);
    Q_EMIT box->activated(entry);
}

TEST(HarnessManifestReleaseTableTabTest, WithoutRecordsTheCountsReadZeroAndLoadingShowsProgress) {
    HarnessManifestReleaseTableTab tab({});
    tab.resize(1280, 700);
    tab.show();
    EXPECT_EQ(textOf(tab, "manifestReleaseCount"), QStringLiteral("0 条"));
    EXPECT_EQ(textOf(tab, "manifestReleasePublished"), QStringLiteral("已发布 0"));
    EXPECT_EQ(textOf(tab, "manifestReleaseFiltered"), QStringLiteral("筛选后 0"));
    auto* area = tab.findChild<QStackedWidget*>();
    EXPECT_EQ(area->currentWidget()->objectName(), QStringLiteral("manifestReleaseEmpty"));
    tab.setLoading(true);
    EXPECT_TRUE(area->currentWidget()->isAncestorOf(
        tab.findChild<QWidget*>(QStringLiteral("manifestReleaseProgress"))));
}

TEST(HarnessManifestReleaseTableTabTest, OptionsSkipBlankAndMissingValuesAndFiltersAreExact) {
    HarnessManifestReleaseTableTab tab({});
    tab.resize(1280, 700);
    tab.show();
    HarnessManifestRelease blank = record(1, "stable", 10);
    blank.layer = QStringLiteral("   ");
    blank.product.reset();
    HarnessManifestRelease noChannel = record(2, nullptr, 20);
    noChannel.layer = QStringLiteral("dravonis");
    tab.setPage(Page{{blank, noChannel, record(3, "canary", 30), record(4, "stable", 40)}, 900});
    EXPECT_EQ(textOf(tab, "manifestReleaseCount"), QStringLiteral("900 条"))
        << "the server's total";
    const QList<QComboBox*> boxes = dropdowns(tab);
    ASSERT_EQ(boxes.size(), 6);
    EXPECT_EQ(entries(boxes[1]), (QStringList{"全部", "dravonis", "velmora"}))
        << "a blank layer adds no option";
    EXPECT_EQ(boxes[0]->count(), 2) << "a record without product adds no option";
    EXPECT_EQ(entries(boxes[5]), (QStringList{"全部", "canary", "stable"}));
    choose(boxes[5], 2);  // "stable"
    EXPECT_EQ(shownIds(tab), (QList<qint64>{4, 1})) << "the record without channel is hidden";
    EXPECT_EQ(textOf(tab, "manifestReleaseFiltered"), QStringLiteral("筛选后 2"));
    choose(boxes[1], 2);  // "velmora"
    EXPECT_EQ(shownIds(tab), (QList<qint64>{4}));
    choose(boxes[5], 0);
    choose(boxes[1], 0);
    EXPECT_EQ(shownIds(tab).size(), 4) << "全部 lifts each filter";
}

TEST(HarnessManifestReleaseTableTabTest, SearchIgnoresCaseAndFindsTheStatusText) {
    HarnessManifestReleaseTableTab tab({});
    tab.resize(1280, 700);
    tab.show();
    HarnessManifestRelease draft = record(7, "stable", 5);
    draft.status = 1;
    tab.setPage(Page{{record(1, "canary", 10), record(2, "stable", 20), draft}, std::nullopt});
    auto* search = tab.findChild<QLineEdit*>(QStringLiteral("manifestReleaseSearch"));
    const struct {
        const char* typed;
        QList<qint64> ids;
    } cases[] = {{"CANARY", {1}}, {"   ", {2, 1, 7}}, {"草稿", {7}}, {"id", {}}, {"v2", {2}}};
    for (const auto& c : cases) {
        search->clear();
        // Typed as key events carrying their text: the CJK search has no key codes.
        QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString::fromUtf8(c.typed),
                            Qt::NoModifier);
        EXPECT_EQ(shownIds(tab), c.ids) << c.typed;
    }
    QTest::keyClicks(search, QStringLiteral("zzz"));
    EXPECT_EQ(tab.findChild<QStackedWidget*>()->currentWidget()->objectName(),
              QStringLiteral("manifestReleaseEmpty"));
}

TEST(HarnessManifestReleaseTableTabTest, NewestFirstThenIdAndMissingUpdateTimesLast) {
    HarnessManifestReleaseTableTab tab({});
    tab.setPage(Page{{record(1, "a", 50, 10), record(3, "a", 50, 10), record(2, "a", 50, 20),
                      record(4, "a", std::nullopt, 99), record(5, "a", 1, 1)},
                     std::nullopt});
    EXPECT_EQ(shownIds(tab), (QList<qint64>{2, 3, 1, 5, 4}));
}

TEST(HarnessManifestReleaseTableTabTest, TableFromElevenHundredPixelsElseCardsOverOneIndex) {
    HarnessManifestReleaseTableTab tab({});
    tab.show();
    tab.setPage(Page{{record(1, "a", 10), record(2, "b", 20)}, std::nullopt});
    tab.resize(1100 + 24, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tab.showsTable());
    EXPECT_EQ(tab.table()->model()->rowCount(), 2);
    EXPECT_EQ(tab.table()->model()->columnCount(), 11);
    EXPECT_EQ(tab.table()->model()->index(0, 1).data().toString(), QStringLiteral("已发布"));
    EXPECT_EQ(tab.table()->model()->index(0, 0).data().toString(), QStringLiteral("v2\nID 2"));
    EXPECT_EQ(tab.table()->columnWidth(0), 180);
    tab.resize(1099 + 24, 700);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tab.showsTable());
    EXPECT_EQ(tab.cards()->model()->rowCount(), 2);
}

// The arrows move through the table and Enter opens the row they reached, as a click does.
TEST(HarnessManifestReleaseTableTabTest, EnterOpensTheDetailsOfTheCurrentRow) {
    QWidget window;
    window.resize(1280, 800);
    auto* tab = new HarnessManifestReleaseTableTab({}, &window);
    tab->resize(1280, 800);
    window.show();
    tab->setPage(Page{{record(1, "a", 10), record(2, "b", 20)}, std::nullopt});
    QCoreApplication::processEvents();
    ASSERT_TRUE(tab->showsTable());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    tab->table()->setFocus();
    tab->table()->setCurrentIndex(tab->table()->model()->index(0, 0));
    QTest::keyClick(tab->table(), Qt::Key_Down);
    QTest::keyClick(tab->table(), Qt::Key_Return);
    velmora::HarnessDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<velmora::HarnessDialog*>(QStringLiteral("manifestReleaseDetail"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("v1")) << "the second row, newest first";
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
}

TEST(HarnessManifestReleaseTableTabTest, LoadingDisablesTheControlsAndKeepsTheRecords) {
    HarnessManifestReleaseTableTab tab({});
    tab.resize(1280, 700);
    tab.show();
    tab.setPage(Page{{record(1, "a", 10)}, std::nullopt});
    tab.setLoading(true);
    for (QComboBox* box : dropdowns(tab)) EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(
        tab.findChild<QPushButton*>(QStringLiteral("manifestReleaseRefresh"))->isEnabled());
    EXPECT_TRUE(tab.showsTable());
    tab.setLoading(false);
    EXPECT_TRUE(tab.findChild<QPushButton*>(QStringLiteral("manifestReleaseRefresh"))->isEnabled());
}

TEST(HarnessManifestReleaseTableTabTest, DetailShowsEmptyObjectsAndCapsDeepNesting) {
    QWidget window;
    window.resize(1280, 800);
    auto* tab = new HarnessManifestReleaseTableTab({}, &window);
    window.show();
    HarnessManifestRelease r = record(9, "a", 10);
    Json deep = Json::array();
    for (int i = 0; i < 500; ++i) deep = Json::array({deep});
    r.rolloutRule = deep;
    bool closed = false;
    framework::fireAndForget(
        [](HarnessManifestReleaseTableTab* t, HarnessManifestRelease r,
           bool& done) -> QCoro::Task<> {
            co_await t->showDetailDialog(r);
            done = true;
        }(tab, r, closed),
        QStringLiteral("detail"));
    velmora::HarnessDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<velmora::HarnessDialog*>(QStringLiteral("manifestReleaseDetail"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("v9"));
    QStringList json;
    for (auto* box : dialog->findChildren<QLabel*>(QStringLiteral("manifestReleaseJson"))) {
        json << box->text();
    }
    EXPECT_EQ(json, (QStringList{"…", "{}"})) << "rollout rule capped, missing manifest empty";
    EXPECT_EQ(dialog->applyButton()->text(), QStringLiteral("关闭"));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return closed; }));
}

TEST_F(HarnessConsoleTest, AllReleasesLoadEveryPageOfTwoHundred) {
    velmora::HarnessSettingsPanelState state(api, 1, 9);
    runTask(state.loadAllReleaseData());
    ASSERT_TRUE(state.manifestReleasePage());
    const auto& page = *state.manifestReleasePage();
    EXPECT_GE(page.items.size(), 250) << "the seeded published records span two pages";
    EXPECT_EQ(page.total, page.items.size());
    EXPECT_EQ(requestCount("queryHarnessManifestReleases"), 2);
    const Json body = lastBody("queryHarnessManifestReleases");
    EXPECT_EQ(body["pageNo"], 2);
    EXPECT_EQ(body["pageSize"], 200);
    EXPECT_TRUE(body["product"].is_null()) << "no context: every product";
}

TEST_F(HarnessConsoleTest, AllReleasesStopAfterAHundredPagesAndKeepTheServersTotal) {
    server->addEndpoint(QStringLiteral("/workbench/queryHarnessManifestReleases"),
                        [](const devserver::DevRequest& r) {
                            const qint64 pageNo = r.body.value("pageNo", 1);
                            Json items = Json::array();
                            for (int i = 0; i < 200; ++i) {
                                items.push_back({{"id", pageNo * 1000 + i}, {"status", 2}});
                            }
                            return devserver::ok(Json{{"records", items}, {"total", 50000}});
                        });
    velmora::HarnessSettingsPanelState state(api, 1, 9);
    runTask(state.loadAllReleaseData());
    EXPECT_EQ(requestCount("queryHarnessManifestReleases"), 100);
    EXPECT_EQ(state.manifestReleasePage()->items.size(), 20000);
    EXPECT_EQ(state.manifestReleasePage()->total, 50000);
}

TEST_F(HarnessConsoleTest, AFailedReleasePageStoresNothing) {
    velmora::HarnessSettingsPanelState state(api, 1, 9);
    failWith("queryHarnessManifestReleases", QStringLiteral("坏了"), 1);
    runTask(state.refresh(velmora::HarnessConsoleTab::publishedReleases));
    EXPECT_FALSE(state.manifestReleasePage());
    EXPECT_EQ(state.errorText(), QStringLiteral("坏了"));
}

}  // namespace

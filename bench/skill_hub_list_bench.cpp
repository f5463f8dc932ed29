// The skill hub's market tab over a market of 500 skills on the stand-in: scrolling to the end
// (goals: one request per page, a scroll frame p99 of at most 8 ms) and the install marks
// resynced after a Murn switch (goal: at most 2 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QUuid>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/envelope.h"
#include "frame_percentiles.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/hub_screen_fixture.h"
#include "quintarel/widgets/hub/hub_store_lists.h"
#include "quintarel/widgets/hub/market_tabs.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;

constexpr int kHubMarketSkills = 500;
constexpr const char* kHubMarketPage = "/workbench/querySkillMarketPage";

// Market skill i as the listing sends it.
Json hubMarketSkill(int i) {
    static const char* const groups[] = {"expert",    "psychiatry", "consult",
                                         "neurology", "research",   "learning"};
    return {{"id", QString::number(1000 + i)},
            {"name", QStringLiteral("market-skill-%1").arg(i, 3, 10, QChar(u'0'))},
            {"displayName", QStringLiteral("市场专长 %1").arg(i + 1)},
            {"description",
             QStringLiteral("市场专长 %1 的说明：整理访谈记录并生成随访要点").arg(i + 1)},
            {"category", groups[i % std::size(groups)]},
            {"tags", Json::array({"研究", QStringLiteral("第%1组").arg(i % 12 + 1)})},
            {"authorName", "示例作者"},
            {"visibility", i % 3 == 2 ? "org" : "public"},
            {"installCount", i * 7},
            {"badgeType", i % 5 == 0 ? Json("official") : Json(nullptr)},
            {"version", "1.0.0"},
            {"publishedAt", QDateTime(QDate(2026, 1, 1), QTime(9, 0)).toMSecsSinceEpoch() +
                                qint64(i) * 86'400'000}};
}

// The hub's stores over the stand-in, whose market now lists 500 skills, 20 a page. The Murn
// "c2" has every tenth of them installed, "default" none; the market tab is shown at 1000 × 760
// with page 1 loaded.
class MarketOfFiveHundred : public quintarel_testing::HubScreenTest {
public:
    using HubScreenTest::first;
    using HubScreenTest::second;
    using HubScreenTest::services;

    void TestBody() override {}
    void start() {
        SetUp();
        server->addEndpoint(kHubMarketPage, [](const devserver::DevRequest& r) {
            const qint64 page = qMax<qint64>(1, r.query.queryItemValue("page").toLongLong());
            qint64 size = r.query.queryItemValue("size").toLongLong();
            if (size <= 0) size = 20;
            Json items = Json::array();
            for (qint64 i = (page - 1) * size; i < qMin<qint64>(kHubMarketSkills, page * size); ++i)
                items.push_back(hubMarketSkill(int(i)));
            return devserver::ok(Json{
                {"items", items}, {"total", kHubMarketSkills}, {"page", page}, {"size", size}});
        });
        for (int i = 0; i < kHubMarketSkills; i += 10) {
            quintarel::SkillEntry skill;
            skill.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            skill.murnId = QString::number(second.id);
            skill.name = hubMarketSkill(i)["name"].get<QString>();
            skill.content = "# 市场专长\n";
            skill.createdBy = "market";
            skill.createdAt = QDateTime::currentDateTimeUtc();
            skill.marketSkillId = QString::number(1000 + i);
            skill.marketSource = "installed_from_market";
            runTask(services.repository->insert(skill));
        }
        HubScreenTest::start();
        tab = std::make_unique<quintarel::MarketTab>(services);
        tab->resize(1000, 760);
        tab->show();
        settle();
    }
    void stop() {
        tab.reset();
        TearDown();
    }
    void settle() {
        QApplication::processEvents();
        tab->list()->list()->relayout();
        QApplication::processEvents();
    }
    qsizetype pageRequests() const { return server->requestsTo(kHubMarketPage).size(); }

    std::unique_ptr<quintarel::MarketTab> tab;
};

// From page 1 to the end, 120 px a frame: each frame is the step and the window's repaint,
// including a page that arrives in it. Where the list ends before the next page has come, the
// wait is no frame. "requests_per_page" counts the page requests for the pages loaded.
void BM_SkillMarketScrollToTheEnd(benchmark::State& state) {
    MarketOfFiveHundred hub;
    hub.start();
    const std::shared_ptr<quintarel::MurnSkillHubStore> store = hub.services.skills;
    QScrollBar* bar = hub.tab->list()->list()->verticalScrollBar();
    std::vector<double> frames;
    double requestsPerPage = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        runTask(store->loadMarket(true));
        hub.settle();
        bar->setValue(0);
        const qsizetype requestsBefore = hub.pageRequests();
        const qint64 pageBefore = store->currentPage();
        state.ResumeTiming();
        while (store->hasMoreMarket() || bar->value() < bar->maximum()) {
            if (bar->value() >= bar->maximum()) {
                if (!testing_support::waitUntil([&] { return !store->isLoadingMarket(); })) break;
                hub.tab->list()->list()->relayout();
                if (bar->value() >= bar->maximum()) break;
            }
            timer.start();
            bar->setValue(std::min(bar->value() + 120, bar->maximum()));
            QApplication::processEvents();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        requestsPerPage = double(hub.pageRequests() - requestsBefore) /
                          double(std::max<qint64>(1, store->currentPage() - pageBefore));
        if (store->marketSkills().size() != kHubMarketSkills) {
            state.SkipWithError("the scroll stopped before the market's end");
            break;
        }
    }
    state.counters["p99_ms"] = bench_support::p99(frames);
    state.counters["frames"] = double(frames.size());
    state.counters["requests_per_page"] = requestsPerPage;
    hub.stop();
}
BENCHMARK(BM_SkillMarketScrollToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(2);

// The switch between "default" and "c2" with all 500 skills listed: the store's resync of the
// install marks (the Murn's marks read, 50 items marked or cleared, its own skills reloaded) and
// the window's repaint. The Murn store's own switch is not timed.
void BM_SkillMarketResyncAfterMurnSwitch(benchmark::State& state) {
    MarketOfFiveHundred hub;
    hub.start();
    const std::shared_ptr<quintarel::MurnSkillHubStore> store = hub.services.skills;
    while (store->hasMoreMarket()) runTask(store->loadMore());
    hub.settle();
    bool toSecond = true;
    QElapsedTimer timer;
    for (auto _ : state) {
        runTask(hub.services.murns->switchMurn(toSecond ? hub.second.id : hub.first.id));
        timer.start();
        runTask(store->onMurnSwitch());
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        toSecond = !toSecond;
    }
    qsizetype installed = 0;
    for (const quintarel::MarketSkillItem& item : store->marketSkills())
        installed += item.installState == quintarel::InstallState::installed;
    state.counters["items"] = double(store->marketSkills().size());
    state.counters["installed_now"] = double(installed);
    hub.stop();
}
BENCHMARK(BM_SkillMarketResyncAfterMurnSwitch)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

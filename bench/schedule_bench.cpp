// The schedule screens' per-reply work on generated data: a subject's 10,000 records merged into
// their day list, a page of 12 push-plan cards rebuilt with their rules read once per revision,
// and a project's groups picked from 2,000 loaded ones into a group dropdown of 200.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QVBoxLayout>
#include <QWidget>

#include "client/data/models/subject_data_details.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/project/schedule/push_plan_card.h"
#include "framework/core/clock.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

constexpr qint64 kScheduleBenchDayMs = 86'400'000;

client::SubjectDataDetails details(int count) {
    client::SubjectDataDetails out;
    const qint64 now = framework::Clock::nowMs();
    for (int i = 0; i < count; ++i) {
        const qint64 at = now - (i * 7919 % 365) * kScheduleBenchDayMs - i * 1000;
        switch (i % 3) {
            case 0: {
                models::UserQuiz q;
                q.id = i;
                q.createTime = at;
                out.quizList.append(q);
                break;
            }
            case 1: {
                models::UserSummary s;
                s.id = i;
                s.createTime = at;
                out.summaryList.append(s);
                break;
            }
            default: {
                models::UserReport r;
                r.id = i;
                r.createTime = at;
                out.reportList.append(r);
            }
        }
    }
    return out;
}

void BM_ResetList10000(benchmark::State& state) {
    const client::SubjectDataDetails source = details(10'000);
    for (auto _ : state) {
        state.PauseTiming();
        client::SubjectDataDetails copy = source;
        state.ResumeTiming();
        copy.resetList();
        benchmark::DoNotOptimize(copy.navList.size());
    }
}
BENCHMARK(BM_ResetList10000)->Unit(benchmark::kMillisecond);

QList<research::TaskSchedule> plans() {
    QList<research::TaskSchedule> out;
    for (int i = 0; i < 12; ++i) {
        research::TaskSchedule p;
        p.id = i + 1;
        p.nodeId = 200 + i;
        p.type = i % 4 == 0 ? 3 : 1;
        p.status = i % 5;
        p.timeType = i % 2 + 1;
        p.activeStartTime = 9 * 3'600'000;
        p.activeEndTime = 12 * 3'600'000;
        p.intervalTime = 3'600'000;
        p.total = 3;
        p.updateTime = 1'700'000'000'000 + i;
        p.ruleConfig = QStringLiteral(
            R"({"timeType":1,"executeType":1,"aliveTime":1800000,"total":3,"staticTimes":[]})");
        out.append(p);
    }
    return out;
}

// A page of plan cards built and laid out as the plan list rebuilds them after an answer.
void BM_TwelvePlanCardsRebuilt(benchmark::State& state) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const QList<research::TaskSchedule> page = plans();
    QList<framework::NavCategory> categories;
    for (int i = 0; i < 12; ++i) {
        framework::NavCategory c;
        c.nodeId = 200 + i;
        c.text = QStringLiteral("量表%1").arg(i);
        categories.append(c);
    }
    client::PlanRuleCache rules;
    const qint64 dayStart = framework::getSomeDayStart(framework::Clock::now());
    for (auto _ : state) {
        QWidget list;
        auto* column = new QVBoxLayout(&list);
        for (const research::TaskSchedule& plan : page) {
            client::PushPlanCardOptions o;
            o.category = client::categoryOf(plan, categories);
            o.dayStart = dayStart;
            column->addWidget(new client::PushPlanCard(plan, rules.ruleOf(plan), std::move(o)));
        }
        list.resize(1100, 2400);
        list.layout()->activate();
        benchmark::DoNotOptimize(list.sizeHint());
    }
}
BENCHMARK(BM_TwelvePlanCardsRebuilt)->Unit(benchmark::kMillisecond);

// The stand-in with 2,000 groups in use, 200 of them in project 1, loaded into a project store.
class GroupsOnStandIn : public testing_support::NetworkTest {
public:
    void TestBody() override {}
    void start() {
        SetUp();
        login();
        auto api = std::make_shared<client::ProjectApi>(dioClient);
        for (int i = 0; i < 2000; ++i) {
            const QString body =
                QStringLiteral(R"({"projectId":%1,"name":"分组名称较长的第%2组","status":1})")
                    .arg(i % 10 == 0 ? 1 : 2)
                    .arg(i);
            testing_support::runTask(api->createResearchGroup(body));
        }
        store = std::make_unique<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(api));
        testing_support::runTask(store->getAllGroups());
    }
    void stop() {
        store.reset();
        TearDown();
    }
    std::unique_ptr<client::ProjectStore> store;
};

// What a project change does with the loaded groups: the project's groups and their dropdown.
void BM_QueryGroupsIntoADropdownOf200(benchmark::State& state) {
    GroupsOnStandIn standIn;
    standIn.start();
    for (auto _ : state) {
        const QList<models::ResearchGroup> groups = standIn.store->queryGroups(1);
        QComboBox box;
        for (const auto& group : groups) box.addItem(group.name, QString::number(group.id));
        benchmark::DoNotOptimize(box.count());
    }
    state.counters["groups"] = double(standIn.store->researchGroups().size());
    standIn.stop();
}
BENCHMARK(BM_QueryGroupsIntoADropdownOf200)->Unit(benchmark::kMillisecond);

}  // namespace

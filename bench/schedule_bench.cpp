// The schedule screens' per-reply work on generated data: a subject's 10,000 records merged into
// their day list, and a page of 12 push-plan cards rebuilt with their rules read once per
// revision.

#include <benchmark/benchmark.h>

#include <QVBoxLayout>
#include <QWidget>

#include "client/models/subject_data_details.h"
#include "client/screen/schedule/push_plan_card.h"
#include "framework/core/clock.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"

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
        client::SubjectDataDetails copy = source;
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

}  // namespace

// The research pages on the UI thread: the first layout of project cards, one widget each in the
// masonry layout and in the virtualised grid the project page uses, the member candidates of
// 5,000 accounts against 500 members, a keystroke in the member adding view over 100 to 5,000
// accounts (filter, relayout), and 10,000 library elements through the lenient readers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSet>
#include <QWidget>
#include <memory>

#include "client/features/project/member_adding_view.h"
#include "client/features/project/project_detail_widget.h"
#include "framework/core/json/json.h"
#include "framework/extensions/app_locale.h"
#include "framework/models/user/user_project.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "models/library/resource_info.h"
#include "research/widgets/research_cards.h"

namespace {

QList<framework::UserInfo> accounts(int n) {
    QList<framework::UserInfo> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        framework::UserInfo u;
        u.userId = 10'000 + i;
        u.nickName = QStringLiteral("研究员%1").arg(i);
        if (i % 5 != 0) u.phoneNumber = QStringLiteral("1360000%1").arg(i, 4, 10, QLatin1Char('0'));
        out.append(u);
    }
    return out;
}

QList<framework::UserProject> projectsOf(int n) {
    QList<framework::UserProject> projects;
    for (int i = 0; i < n; ++i) {
        framework::UserProject p;
        p.id = i;
        p.name = QStringLiteral("睡眠与情绪队列研究 %1").arg(i);
        p.description = QStringLiteral("一项为期一年的随访研究，每周两次量表与一次访谈。");
        p.startTime = 1'700'000'000'000;
        p.endTime = 1'730'000'000'000;
        projects.append(p);
    }
    return projects;
}

// One widget per card in the masonry layout; building and destroying the cards stay outside
// the measured layout.
void BM_ProjectCardsFirstLayoutEveryWidget(benchmark::State& state) {
    const QList<framework::UserProject> projects = projectsOf(int(state.range(0)));
    std::unique_ptr<QWidget> host;
    for (auto _ : state) {
        state.PauseTiming();
        host = std::make_unique<QWidget>();
        host->resize(1100, 800);
        auto* grid = new framework::MasonryGrid(420, 20, host.get());
        for (const auto& p : projects) {
            grid->addWidget(new research::ProjectCard(p, true, {}, {}, host.get()));
        }
        state.ResumeTiming();
        grid->setGeometry(QRect(0, 0, 1100, grid->heightForWidth(1100)));
        benchmark::DoNotOptimize(grid->heightForWidth(1100));
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProjectCardsFirstLayoutEveryWidget)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The project page's grid: the list handed over, the cards near the viewport made, bound,
// measured and placed.
void BM_ProjectCardsFirstLayout(benchmark::State& state) {
    const QList<framework::UserProject> projects = projectsOf(int(state.range(0)));
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < projects.size(); ++i)
        entries.append({QString::number(projects[i].id), 1, 0, i});
    std::unique_ptr<framework::VirtualMasonryGrid> grid;
    for (auto _ : state) {
        state.PauseTiming();
        grid = std::make_unique<framework::VirtualMasonryGrid>(420, 20);
        auto* cards = new framework::KeyedCards(
            {.create = [](int, QWidget* parent) -> QWidget* {
                 return new research::ProjectCard({}, false, {}, {}, parent);
             },
             .bind =
                 [&projects](QWidget* card, const framework::KeyedCards::Entry& entry) {
                     static_cast<research::ProjectCard*>(card)->setProject(projects[entry.source],
                                                                           true, {}, {});
                 },
             .release = {},
             .estimate = [](const framework::KeyedCards::Entry&, int) { return 150; }},
            grid.get());
        grid->setDelegate(cards);
        grid->setModel(cards);
        grid->resize(1100, 800);
        state.ResumeTiming();
        cards->setEntries(entries);
        grid->relayout();
        benchmark::DoNotOptimize(grid->contentHeight());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProjectCardsFirstLayout)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_MemberCandidates(benchmark::State& state) {
    const QList<framework::UserInfo> all = accounts(5000);
    QList<research::ResearchMember> members;
    for (int i = 0; i < 500; ++i) {
        research::ResearchMember m;
        m.userId = 10'000 + i * 10;
        members.append(m);
    }
    for (auto _ : state) {
        QSet<qint64> ids;
        ids.reserve(members.size());
        for (const auto& m : members) ids.insert(m.userId);
        benchmark::DoNotOptimize(client::MemberAddingView::candidatesOf(all, ids).size());
    }
}
BENCHMARK(BM_MemberCandidates)->Unit(benchmark::kMillisecond);

// Keystrokes over N accounts (the first argument) that each change the listed accounts by
// thousands (second argument 0) or by ten (1).
void BM_MemberSearchKeystroke(benchmark::State& state) {
    framework::AppLocale::select(QStringLiteral("zh"), QStringLiteral("ZH"));
    client::ProjectDetailState pageState;
    pageState.candidateUsers = accounts(int(state.range(0)));
    client::MemberAddingView view(pageState, 1, nullptr, {});
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    const QStringList keys =
        state.range(1) == 0
            ? QStringList{QStringLiteral("研究员1"), QStringLiteral("0012"), QString()}
            : QStringList{QStringLiteral("研究员499"), QStringLiteral("研究员4999")};
    int i = 0;
    for (auto _ : state) {
        view.setKeyword(keys[i++ % keys.size()]);
        QApplication::processEvents();  // the relayout of the listed cards
        benchmark::DoNotOptimize(view.listed().size());
    }
}
BENCHMARK(BM_MemberSearchKeystroke)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_LibraryElementsLenient(benchmark::State& state) {
    framework::Json list = framework::Json::array();
    for (int i = 0; i < 10'000; ++i) {
        switch (i % 4) {
            case 0:
                list.push_back({{"id", i}, {"name", "放松音乐"}, {"type", 3}, {"url", "/a.mp3"}});
                break;
            case 1:
                list.push_back(
                    {{"id", std::to_string(i)}, {"type", " 0x7 "}, {"createTime", 1.7e12}});
                break;
            case 2:
                list.push_back({{"id", nullptr}, {"name", 12}, {"subtype", "abc"}});
                break;
            default:
                list.push_back("not an object");
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(models::ResourceInfo::listFromJson(list).size());
    }
}
BENCHMARK(BM_LibraryElementsLenient)->Unit(benchmark::kMillisecond);

}  // namespace

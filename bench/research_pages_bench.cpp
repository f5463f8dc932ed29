// The research pages on the UI thread: the first layout of 500 project cards in the masonry grid,
// the member candidates of 5,000 accounts against 500 members, a keystroke in the member adding
// view over 5,000 cards (filter, show and hide, relayout), and 10,000 library elements through
// the lenient readers.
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
#include "framework/platform/masonry_grid.h"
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

void BM_ProjectCardsFirstLayout(benchmark::State& state) {
    QList<framework::UserProject> projects;
    for (int i = 0; i < 500; ++i) {
        framework::UserProject p;
        p.id = i;
        p.name = QStringLiteral("睡眠与情绪队列研究 %1").arg(i);
        p.description = QStringLiteral("一项为期一年的随访研究，每周两次量表与一次访谈。");
        p.startTime = 1'700'000'000'000;
        p.endTime = 1'730'000'000'000;
        projects.append(p);
    }
    // Building and destroying the cards stay outside the measured layout.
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
BENCHMARK(BM_ProjectCardsFirstLayout)->Unit(benchmark::kMillisecond);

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

// Keystrokes that each show or hide thousands of cards (arg 0) or ten (arg 1).
void BM_MemberSearchKeystroke(benchmark::State& state) {
    framework::AppLocale::select(QStringLiteral("zh"), QStringLiteral("ZH"));
    client::ProjectDetailState pageState;
    pageState.candidateUsers = accounts(5000);
    client::MemberAddingView view(pageState, 1, nullptr, {});
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    const QStringList keys =
        state.range(0) == 0
            ? QStringList{QStringLiteral("研究员1"), QStringLiteral("0012"), QString()}
            : QStringList{QStringLiteral("研究员499"), QStringLiteral("研究员4999")};
    int i = 0;
    for (auto _ : state) {
        view.setKeyword(keys[i++ % keys.size()]);
        QApplication::processEvents();  // the relayout of the shown cards
        benchmark::DoNotOptimize(view.shownCards().size());
    }
}
BENCHMARK(BM_MemberSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

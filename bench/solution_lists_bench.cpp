// The solution library's page of 12 cards built, laid out and painted, and a resize across a
// column breakpoint. The page is the stand-in's first library page, asked for once and then
// answered from memory, so only the UI thread's work is measured. Also a report card's click
// to the painted detail panel, over a page of generated reports answered from memory; a
// keystroke in the quality centre over 10,000 assessments, and the longitudinal view of 20
// measures built and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <cstdio>

#include "devserver/dev_server.h"
#include "framework/data/network/dio_client.h"
#include "solution/data/solution_repository.h"
#include "solution/host/http_solution_transport.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_library_screen.h"
#include "solution/screens/solution_longitudinal_screen.h"
#include "solution/screens/solution_quality_screen.h"
#include "solution/screens/solution_report_screen.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class RepliedTransport final : public solution::SolutionTransport {
public:
    explicit RepliedTransport(Json reply) : _reply(std::move(reply)) {}
    QCoro::Task<Json> post(QString, Json) override { co_return Json(_reply); }

private:
    Json _reply;
};

class EveryRight final : public solution::SolutionPermissionChecker {
public:
    bool can(solution::SolutionCapability) const override { return true; }
};

class NoNavigation final : public solution::SolutionNavigation {
public:
    void openSolutionDetail(const QString&) override {}
    void openBinding(const QString&, const std::optional<QString>&) override {}
    void openSnapshot(const QString&) override {}
    void openExecutionQuality(const QString&) override {}
    void openExecutionReports(const QString&) override {}
    void closeFeature() override {}
};

class NoContext final : public solution::SolutionContextProvider {
public:
    std::optional<solution::SolutionProjectContext> currentProject() const override {
        return std::nullopt;
    }
    std::optional<solution::SolutionGroupContext> currentGroup() const override {
        return std::nullopt;
    }
};

struct LibrarySetup {
    std::unique_ptr<solution::SolutionLibraryScreen> screen;
    QToolButton* refresh = nullptr;
};

// Shown for layout and focus, never to a window: settle's paint is the frame's only paint.
void showUnmapped(QWidget& screen) {
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(1280, 800);
    screen.show();
}

// What one turn of the event loop does: every posted event (layout, deferred deletes), then
// the paint of the whole screen into one kept buffer, as into the window's backing store.
void settle(QWidget& screen) {
    static QImage buffer(1280, 800, QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    screen.render(&buffer);
}

// Made once and kept to the end: the screen must not outlive the application at exit.
LibrarySetup& librarySetup() {
    static LibrarySetup* s = [] {
        devserver::DevServer server;
        server.start();
        framework::BaseOptions options;
        options.baseUrl = server.apiBaseUrl();
        options.headers = {
            {"token", server.database().issueToken(server.database().demoAccountId()).toUtf8()}};
        auto client = std::make_shared<framework::DioClient>(
            std::make_shared<framework::HttpClient>(std::move(options)));
        solution::SolutionQuery query;
        query.size = solution::SolutionLibraryScreen::kPageSize;
        const Json reply = testing_support::runTask(
            client->post(QStringLiteral("/workbench/queryDigitalSolutionPage"), query.toJson()));

        auto host = std::make_shared<solution::SolutionHost>();
        host->repository = std::make_shared<solution::SolutionRepository>(
            std::make_shared<RepliedTransport>(reply));
        host->contextProvider = std::make_shared<NoContext>();
        host->permissionChecker = std::make_shared<EveryRight>();
        host->navigation = std::make_shared<NoNavigation>();
        auto* made = new LibrarySetup;
        made->screen = std::make_unique<solution::SolutionLibraryScreen>(host, [] {});
        showUnmapped(*made->screen);
        made->refresh =
            made->screen->findChild<QToolButton*>(QStringLiteral("solution-library-refresh"));
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::processEvents();
            settle(*made->screen);
        }
        return made;
    }();
    return *s;
}

void BM_LibraryPageOfTwelve(benchmark::State& state) {
    LibrarySetup& s = librarySetup();
    for (auto _ : state) {
        s.refresh->click();
        settle(*s.screen);
    }
    state.counters["columns"] = s.screen->columns();
}
BENCHMARK(BM_LibraryPageOfTwelve)->Unit(benchmark::kMillisecond);

void BM_LibraryResizeAcrossABreakpoint(benchmark::State& state) {
    LibrarySetup& s = librarySetup();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        s.screen->resize(narrow ? 1000 : 1280, 800);
        settle(*s.screen);
    }
    s.screen->resize(1280, 800);
}
BENCHMARK(BM_LibraryResizeAcrossABreakpoint)->Unit(benchmark::kMillisecond);

// A page of 20 reports of `dimensions` dimensions with `metrics` raw metrics each.
Json reportPage(int dimensions, int metrics) {
    Json records = Json::array();
    for (int r = 0; r < 20; ++r) {
        Json dims = Json::array();
        for (int d = 0; d < dimensions; ++d) {
            Json raw = Json::object();
            for (int m = 0; m < metrics; ++m)
                raw["metric-" + std::to_string(m)] = m % 2 ? 0.456 * m : double(m);
            dims.push_back({{"dimensionId", "d" + std::to_string(d)},
                            {"name", "维度 " + std::to_string(d)},
                            {"rawMetrics", raw},
                            {"standardScore", 52.34},
                            {"percentile", 84.6},
                            {"evidenceLevel", "moderate"},
                            {"interpretation", "处于同龄常模的中等偏上水平"},
                            {"limitations", Json::array({"单次施测"})}});
        }
        records.push_back({{"reportId", "rep-" + std::to_string(r)},
                           {"sessionId", "ses-" + std::to_string(r)},
                           {"status", "interpretable"},
                           {"memberName", "被试" + std::to_string(r)},
                           {"solutionName", "注意力评估方案"},
                           {"normVersions", Json::array({"np-adult@2024"})},
                           {"dimensions", dims}});
    }
    return Json{
        {"code", 200},
        {"data", {{"result", records}, {"page", {{"current", 1}, {"size", 20}, {"total", 20}}}}}};
}

void clickOn(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void BM_ReportCardClickToPaintedDetail(benchmark::State& state) {
    auto host = std::make_shared<solution::SolutionHost>();
    host->repository = std::make_shared<solution::SolutionRepository>(
        std::make_shared<RepliedTransport>(reportPage(int(state.range(0)), int(state.range(1)))));
    host->contextProvider = std::make_shared<NoContext>();
    host->permissionChecker = std::make_shared<EveryRight>();
    host->navigation = std::make_shared<NoNavigation>();
    solution::SolutionReportScreen screen(host, {});
    showUnmapped(screen);
    for (int pass = 0; pass < 5 && screen.workbench()->items().isEmpty(); ++pass) settle(screen);
    if (screen.workbench()->items().size() != 20) {
        state.SkipWithError("the report page did not load");
        return;
    }
    settle(screen);
    int next = 1;
    for (auto _ : state) {
        const QString name = QStringLiteral("solution-report-card-rep-") + QString::number(next);
        clickOn(screen.findChild<QWidget*>(name));
        settle(screen);
        next = 1 - next;
    }
}
BENCHMARK(BM_ReportCardClickToPaintedDetail)
    ->Args({10, 10})
    ->Args({50, 20})
    ->Unit(benchmark::kMillisecond);

std::shared_ptr<solution::SolutionHost> repliedHost(Json reply) {
    auto host = std::make_shared<solution::SolutionHost>();
    host->repository =
        std::make_shared<solution::SolutionRepository>(std::make_shared<RepliedTransport>(reply));
    host->contextProvider = std::make_shared<NoContext>();
    host->permissionChecker = std::make_shared<EveryRight>();
    host->navigation = std::make_shared<NoNavigation>();
    return host;
}

// `count` assessments with 0 to 20 issues, a device and three source records each.
Json qualityList(int count) {
    Json records = Json::array();
    for (int i = 0; i < count; ++i) {
        Json issues = Json::array();
        for (int k = 0; k < i % 21; ++k) {
            issues.push_back({{"ruleCode", "QC-ALL-TOOFAST-01"},
                              {"severity", k % 7 == 0 ? "blocking" : "warning"},
                              {"message", ""},
                              {"observedValue", 18.25},
                              {"threshold", 15}});
        }
        Json sources = Json::array();
        for (int r = 0; r < 3; ++r)
            sources.push_back({{"recordType", "trial"},
                               {"recordId", "r-" + std::to_string(r)},
                               {"available", r != 1}});
        char id[16];
        std::snprintf(id, sizeof id, "qc-%05d", i);
        records.push_back(
            {{"qualityId", id},
             {"scope", "session"},
             {"targetId", "S-" + std::to_string(i)},
             {"status", i % 3 == 0 ? "passed" : "caution"},
             {"calculatedAt", 1735689600000LL + i},
             {"memberName", "成员" + std::to_string(i)},
             {"issues", issues},
             {"inputSummary",
              {{"device", {{"name", "iPad"}, {"version", "17"}}}, {"sourceRecords", sources}}}});
    }
    return Json{{"code", 200}, {"data", records}};
}

// A keystroke in the quality centre's search over 10,000 assessments: filter, risks, the six
// tiles, six cards and the selected detail, laid out and painted.
void BM_QualityKeystrokeOver10000(benchmark::State& state) {
    solution::SolutionQualityScreen screen(repliedHost(qualityList(10000)), false, {});
    showUnmapped(screen);
    testing_support::waitUntil([&] { return screen.workbench()->assessments().size() == 10000; });
    if (screen.workbench()->assessments().size() != 10000) {
        state.SkipWithError("the quality list did not load");
        return;
    }
    settle(screen);
    auto* search = screen.findChild<QLineEdit*>(QStringLiteral("solution-quality-search"));
    int next = 0;
    for (auto _ : state) {
        search->setText(next ? QStringLiteral("qc-0") : QStringLiteral("qc-00"));
        settle(screen);
        next = 1 - next;
    }
}
BENCHMARK(BM_QualityKeystrokeOver10000)->Unit(benchmark::kMillisecond);

// The longitudinal view of 20 measures over five timepoints, loaded, built and painted.
void BM_LongitudinalTwentyMeasures(benchmark::State& state) {
    Json points = Json::array();
    Json measures = Json::array();
    for (const char* t : {"T0", "T1", "T2", "T3", "custom"})
        points.push_back(
            {{"timepoint", t}, {"qualityStatus", "passed"}, {"reportStatus", "reviewed"}});
    for (int m = 0; m < 20; ++m) {
        measures.push_back(
            {{"metricId", "m" + std::to_string(m)},
             {"name", "指标 " + std::to_string(m)},
             {"values", {{"T0", 40 + m}, {"T1", 42.5}, {"T2", 45}, {"T3", 44}, {"custom", 47}}},
             {"absoluteChange", 7.5},
             {"reliableChangeIndex", 1.2}});
    }
    const Json reply = {{"code", 200},
                        {"data",
                         {{"analysisId", "a"},
                          {"snapshotId", "s"},
                          {"generatedAt", 0},
                          {"comparability", "comparable"},
                          {"points", points},
                          {"measures", measures}}}};
    solution::SolutionLongitudinalScreen screen(repliedHost(reply), {});
    showUnmapped(screen);
    testing_support::waitUntil([&] { return screen.workbench()->analysis().has_value(); });
    for (auto _ : state) {
        screen.workbench()->load();
        testing_support::waitUntil([&] { return !screen.workbench()->loading(); });
        settle(screen);
    }
}
BENCHMARK(BM_LongitudinalTwentyMeasures)->Unit(benchmark::kMillisecond);

}  // namespace

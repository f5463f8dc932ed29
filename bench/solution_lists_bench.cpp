// The solution library's page of 12 cards built, laid out and painted, and a resize across a
// column breakpoint. The page is the stand-in's first library page, asked for once and then
// answered from memory, so only the UI thread's work is measured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QToolButton>

#include "devserver/dev_server.h"
#include "framework/data/network/dio_client.h"
#include "solution/data/solution_repository.h"
#include "solution/host/http_solution_transport.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_library_screen.h"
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
        made->screen->resize(1280, 800);
        made->screen->show();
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

}  // namespace

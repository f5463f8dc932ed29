// Opening a subject's data dashboard against the in-process stand-in, signed in as the demo
// account: the time to the first paint, the time until both cards hold their data, and the
// longest stretch the UI thread left a 1 ms heartbeat waiting meanwhile, building the page
// included (and apart: the longest after the first paint). The stand-in runs on a thread of its
// own, so its work on the replies is not counted as the client's. The argument is
// the device period in days: 7 as the page opens, 31 for the whole seeded minute detail.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "client/data/stores/research_store.h"
#include "client/features/subject/subject_overview.h"
#include "client/features/subject/subject_overview_state.h"
#include "devserver/dev_database.h"
#include "devserver/dev_server.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/auth_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/heap_tuning.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "widgets/date/date_range_controller.h"

namespace {

struct Setup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    QTemporaryDir dir;
    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
    std::shared_ptr<framework::AppStore> appStore;
    std::shared_ptr<framework::DioClient> dio;
    std::shared_ptr<framework::AuthStore> auth;
};

Setup& setup() {
    static Setup s;
    return s;
}

// Counts the first paint of the watched widget.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QElapsedTimer& clock) : _clock(clock) {}
    qint64 atMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && atMs < 0) atMs = _clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer& _clock;
};

// The overview's services, from the locator signIn filled.
client::SubjectPageServices overviewServices() {
    auto& getIt = framework::getIt();
    return {.research = getIt.get<client::ResearchStore>(),
            .auth = getIt.get<framework::AuthStore>(),
            .userApi = getIt.get<models::UserApi>(),
            .deviceApi = getIt.get<models::DeviceApi>()};
}

void BM_OpenSubjectOverview(benchmark::State& state) {
    Setup& s = setup();
    const qint64 user = s.server->database().demoAccountId();
    const int days = int(state.range(0));
    double paintSum = 0;
    double loadedSum = 0;
    double builtSum = 0;
    qint64 longestAfterPaintMs = 0;
    qsizetype tableRows = 0;
    qint64 longestStallMs = 0;
    qint64 stallsOver16 = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        QElapsedTimer beat;
        qint64 longest = 0;
        qint64 longestAfterPaint = 0;
        FirstPaint paint(clock);
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 gap = beat.restart();
            longest = std::max(longest, gap);
            if (paint.atMs >= 0 && clock.elapsed() - gap > paint.atMs) {
                longestAfterPaint = std::max(longestAfterPaint, gap);
            }
            if (gap > 16) ++stallsOver16;
        });
        clock.start();
        beat.start();
        heartbeat.start();
        {
            client::SubjectOverviewV2 overview(user, 7, overviewServices(), {});
            builtSum += double(clock.elapsed());
            overview.installEventFilter(&paint);
            client::SubjectOverviewState* st = overview.state();
            if (days != 7) {
                const QDateTime now = QDateTime::currentDateTime();
                st->deviceRange()->setDate(now.addDays(1 - days), now);
            }
            overview.resize(1280, 800);
            overview.show();
            const bool loaded = testing_support::waitUntil(
                [&] {
                    return st->selectedBinding() && !st->deviceLoading() &&
                           !st->mergedDetail()->isEmpty() && st->mergedTaskData() &&
                           s.dio->dio().requestsInFlight() == 0;
                },
                std::chrono::seconds(60));
            const double loadedMs = double(clock.elapsed());
            heartbeat.stop();
            if (!loaded || paint.atMs < 0) {
                state.SkipWithError("the overview never finished loading");
                return;
            }
            state.SetIterationTime(loadedMs / 1000.0);
            paintSum += double(paint.atMs);
            loadedSum += loadedMs;
            longestStallMs = std::max(longestStallMs, longest);
            longestAfterPaintMs = std::max(longestAfterPaintMs, longestAfterPaint);
            tableRows = st->tableRows()->size();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double n = double(state.iterations());
    state.counters["built_ms"] = builtSum / n;
    state.counters["first_paint_ms"] = paintSum / n;
    state.counters["loaded_ms"] = loadedSum / n;
    state.counters["longest_stall_ms"] = double(longestStallMs);
    state.counters["stall_after_paint_ms"] = double(longestAfterPaintMs);
    state.counters["table_rows"] = double(tableRows);
    state.counters["stalls_over_16ms"] = double(stallsOver16) / n;
}
BENCHMARK(BM_OpenSubjectOverview)
    ->Arg(7)
    ->Arg(31)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void signIn(Setup& s) {
    using framework::Config;
    Config::isDev = false;
    Config::isInternal = true;
    Config::baseUrl = s.server->apiBaseUrl();
    Config::appCode = QStringLiteral("morvanet_research_desktop");
    Config::defaultMerchant = s.server->settings().demoTenantCode;
    Config::userType = 200;
    Config::languageType = 9;
    Config::productLine = 1;
    auto store = testing_support::runTask(framework::PreferenceStore::open(
        s.dir.filePath(QStringLiteral("prefs")), framework::Preferences::credentialKeys(),
        std::make_shared<testing_support::KeyringDouble>()));
    testing_support::runTask(store->credentialsLoaded());
    s.prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
    s.appStore = std::make_shared<framework::AppStore>();
    auto& getIt = framework::getIt();
    getIt.registerSingleton<framework::AppStore>(s.appStore);
    getIt.registerSingleton<framework::InAppLog>(s.appStore);
    s.dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(s.prefs, s.appStore));
    auto api = std::make_shared<framework::AuthApi>(s.dio);
    s.auth = std::make_shared<framework::AuthStore>(
        std::make_shared<framework::AuthRepository>(api, s.prefs));
    const auto& settings = s.server->settings();
    testing_support::runTask(s.auth->loginByPwd(settings.demoPhone, settings.demoPassword));
    getIt.registerSingleton<framework::AuthStore>(s.auth);
    getIt.registerSingleton<client::ResearchStore>(std::make_shared<client::ResearchStore>());
    getIt.registerSingleton<models::DeviceApi>(std::make_shared<models::DeviceApi>(s.dio));
    getIt.registerSingleton<models::UserApi>(std::make_shared<models::UserApi>(s.dio));
}

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    framework::AppTheme::instance().install(framework::Brightness::Light);
    Setup& s = setup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server = std::make_unique<devserver::DevServer>();
            s.server->start();
        },
        Qt::BlockingQueuedConnection);
    signIn(s);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& getIt = framework::getIt();
    getIt.unregister<models::UserApi>();
    getIt.unregister<models::DeviceApi>();
    getIt.unregister<client::ResearchStore>();
    getIt.unregister<framework::AuthStore>();
    getIt.unregister<framework::AppStore>();
    getIt.unregister<framework::InAppLog>();
    s.auth.reset();
    framework::NetworkModule::close();
    framework::NetworkModule::setTokenRefresher({});
    framework::NetworkModule::setLogoutHandler({});
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server.reset();
            delete s.serverContext;
        },
        Qt::BlockingQueuedConnection);
    s.serverThread.quit();
    s.serverThread.wait();
    return 0;
}

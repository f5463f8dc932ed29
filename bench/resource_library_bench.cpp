// The resource library's picture tab over 2,000 pictures answered by the in-process stand-in
// (on a thread of its own): from the tab's construction to its first painted frame (query,
// decoding, tiles in view), and one scroll step of the virtualised grid repainted, with its
// 99th percentile as "p99_ms".
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#include "client/features/resource/library_media_service.h"
#include "client/features/resource/library_media_tab.h"
#include "client/features/resource/library_tile_grid.h"
#include "devserver/dev_database.h"
#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/heap_tuning.h"
#include "models/api/library_api.h"
#include "support/run_task.h"

namespace {

constexpr int kPictures = 2000;

struct Setup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<const client::LibraryMediaService> service;
};

Setup& setup() {
    static Setup s;
    return s;
}

QByteArray picturesReply(const QString& siteUrl) {
    QByteArray data = R"({"code":200,"errorMsg":null,"data":[)";
    for (int i = 0; i < kPictures; ++i) {
        if (i) data += ',';
        data += QStringLiteral(R"({"id":%1,"name":"图片 %1","url":"%2/img/demo.png",)"
                               R"("updateTime":1767225600000})")
                    .arg(i + 1)
                    .arg(siteUrl)
                    .toUtf8();
    }
    return data + "]}";
}

std::unique_ptr<client::LibraryMediaTab> openTab() {
    auto tab =
        std::make_unique<client::LibraryMediaTab>(client::LibraryMediaKind::image, setup().service);
    tab->resize(1080, 700);
    tab->show();
    testing_support::waitUntil(
        [&] { return tab->state() != client::LibraryMediaTab::State::loading; });
    return tab;
}

void BM_PictureTabFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto tab = openTab();
        tab->grid()->view()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["pictures"] = double(tab->items().size());
    }
}
BENCHMARK(BM_PictureTabFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PictureTabScrollFrame(benchmark::State& state) {
    auto tab = openTab();
    auto* view = static_cast<QAbstractScrollArea*>(tab->grid()->view());
    view->repaint();
    std::vector<double> frames;
    for (auto _ : state) {
        QScrollBar* bar = view->verticalScrollBar();
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 90);
        view->viewport()->repaint();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000);
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty())
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}
BENCHMARK(BM_PictureTabScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    Setup& s = setup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QString token;
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server = std::make_unique<devserver::DevServer>();
            s.server->start();
            token = s.server->database().issueToken(s.server->database().demoAccountId());
            s.server->injectFault(QStringLiteral("/item/queryResources/7/1"),
                                  {.body = picturesReply(s.server->siteUrl()), .times = -1});
        },
        Qt::BlockingQueuedConnection);
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    auto dio = std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options)));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    s.service =
        std::make_shared<client::LibraryMediaService>(std::make_shared<models::LibraryApi>(dio));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.service.reset();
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

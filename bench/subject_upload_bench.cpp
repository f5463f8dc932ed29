// A 200 MB recording uploaded through the subject client to a loopback sink that discards what
// it reads (so that the figure is the client's own): the time, the progress reports, and the
// peak resident size before and after.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/heap_tuning.h"
#include "models/api/subject_api.h"
#include "process_memory.h"

namespace {

constexpr qint64 kFileBytes = 200LL * 1024 * 1024;

// Reads one request's headers, discards its body and answers an upload reply.
class DiscardingSink {
public:
    DiscardingSink() {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) serve(socket);
        });
    }
    quint16 port() const { return _server.serverPort(); }

private:
    struct Request {
        QByteArray head;
        qint64 remaining = -1;
    };

    void serve(QTcpSocket* socket) {
        auto request = std::make_shared<Request>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
            while (socket->bytesAvailable() > 0) {
                if (request->remaining < 0) {
                    request->head += socket->read(4096);
                    const qsizetype end = request->head.indexOf("\r\n\r\n");
                    if (end < 0) continue;
                    qint64 length = 0;
                    for (const QByteArray& line : request->head.left(end).split('\n')) {
                        if (line.toLower().startsWith("content-length:")) {
                            length = line.mid(15).trimmed().toLongLong();
                        }
                    }
                    request->remaining = length - (request->head.size() - end - 4);
                } else {
                    request->remaining -= socket->read(1 << 20).size();
                }
            }
            if (request->remaining != 0) return;
            const QByteArray body = R"({"code":200,"errorMsg":null,"data":{"url":"u","text":"",)"
                                    R"("jobId":"","recordId":1,"resId":1,"resName":"a.mp3",)"
                                    R"("status":1}})";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            request->remaining = -2;
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer _server;
};

void BM_RecordingUpload(benchmark::State& state) {
    DiscardingSink sink;
    framework::Config::uploadUrl = QStringLiteral("http://127.0.0.1:%1").arg(sink.port());
    framework::BaseOptions options;
    options.headers = {{"token", "bench"}};
    auto api = std::make_shared<models::SubjectApi>(std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("访谈.mp3"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(kFileBytes)) {
            state.SkipWithError("cannot make the recording");
            return;
        }
    }
    const long rssBefore = bench_support::peakResidentKiB() / 1024;
    qint64 reports = 0;
    qint64 sent = 0;
    double uploadMs = 0;
    bool failed = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await api->uploadSubjectAudio(QStringLiteral("prod"), 5, path,
                                                 [&](qint64 done, qint64) {
                                                     ++reports;
                                                     sent = done;
                                                 });
            } catch (const std::exception&) {
                failed = true;
            }
            finished = true;
        };
        QCoro::Task<> task = run();
        while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        uploadMs = double(clock.elapsed());
    }
    if (failed) state.SkipWithError("the upload failed");
    state.counters["upload_ms"] = uploadMs;
    state.counters["sent_mb"] = double(sent) / (1024 * 1024);
    state.counters["progress_reports"] = double(reports);
    state.counters["peak_rss_before_mb"] = double(rssBefore);
    state.counters["peak_rss_after_mb"] = double(bench_support::peakResidentKiB() / 1024);
}
BENCHMARK(BM_RecordingUpload)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The knowledge-library bench's Europe PMC full text: a 20 MiB article XML fetched from a
// loopback service, staged and its text extracted (goals: at most 1 s, a peak of at most 3× the
// body, no UI stall over 16 ms throughout), the extraction alone, and a body that passes the
// allowance (goal: stopped within 1 MiB past it).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_europepmc_text_extraction.h"
#include "process_memory.h"
#include "support/run_task.h"
#include "ui_gap.h"

namespace {

using agent_benches::EuropePmcZareveSourceProvider;
using agent_benches::ZareveSourceException;
using agent_benches::ZareveSourceFetchRequest;
using agent_benches::ZareveSourceFreshness;
using agent_benches::ZareveSourceSearchRequest;
using framework::Json;

constexpr qint64 kFullTextAllowance = EuropePmcZareveSourceProvider::kFullTextByteAllowance;
constexpr qint64 kMiB = 1024 * 1024;
// What the service hands its socket at a time, so its own buffer stays small beside the body.
constexpr qint64 kServedChunk = 256 * 1024;
// What the endless body sends a millisecond: 62.5 MiB/s.
constexpr qint64 kPacedChunk = 64 * 1024;

// An article as the service writes its full texts: front matter, then sections of paragraphs with
// inline markup, references and entities, padded with white space to exactly `size` bytes.
QByteArray jatsArticle(qint64 size) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE article PUBLIC \"-//NLM//DTD JATS "
        "(Z39.96) Journal Archiving and Interchange DTD v1.2 20190208//EN\" "
        "\"JATS-archivearticle1.dtd\">\n<article xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "article-type=\"research-article\"><front><article-meta><article-id "
        "pub-id-type=\"pmcid\">PMC1</article-id><title-group><article-title>Blood pressure "
        "targets in adults with hypertension &amp; chronic kidney disease</article-title>"
        "</title-group></article-meta></front>\n<body>\n";
    const QByteArray tail = "</body>\n</article>\n";
    for (int s = 0; xml.size() + tail.size() < size - 2048; ++s) {
        xml += "<sec id=\"s" + QByteArray::number(s) + "\"><title>" + QByteArray::number(s + 1) +
               ". Outcomes by subgroup</title>\n";
        for (int p = 0; p < 4; ++p) {
            xml +=
                "<p>Hypertension affects 1.28 billion adults aged 30–79 years <xref "
                "ref-type=\"bibr\" rid=\"R" +
                QByteArray::number(s * 4 + p) + "\">" + QByteArray::number(s * 4 + p) +
                "</xref>; a systolic target &lt; 130 mmHg &amp; a diastolic target &lt; 80 "
                "mmHg reduced <italic>major cardiovascular events</italic> by 25 % "
                "(HR 0.75, 95 % CI 0.64–0.89) in patients with µ-albuminuria, while the "
                "&quot;intensive&quot; arm&apos;s eGFR fell by 2.3 mL/min/1.73 m<sup>2</sup> "
                "more than the standard arm&apos;s.</p>\n";
        }
        xml += "<table-wrap id=\"T" + QByteArray::number(s) +
               "\"><table><tr><td>Arm</td><td>n</td><td>Events</td></tr><tr><td>Intensive</td>"
               "<td>4 678</td><td>243</td></tr></table></table-wrap></sec>\n";
    }
    xml += QByteArray(size - xml.size() - tail.size(), ' ');
    return xml + tail;
}

// Europe PMC on loopback, on a thread of its own so that serving costs the UI thread nothing.
// Its search lists one open-access article, PMC1; the full text is `body` with its length
// declared, handed to the socket a chunk at a time as the client takes it, or with `endless` a
// body of undeclared length that never ends, 64 KiB a millisecond; `served` counts the body
// bytes handed.
class LoopbackEuropePmc {
public:
    LoopbackEuropePmc(QByteArray body, bool endless) : _body(std::move(body)), _endless(endless) {
        _thread.start();
        _context.moveToThread(&_thread);
        QMetaObject::invokeMethod(
            &_context,
            [this] {
                _server = new QTcpServer(&_context);
                _server->listen(QHostAddress::LocalHost);
                _port = _server->serverPort();
                QObject::connect(_server, &QTcpServer::newConnection, _server, [this] {
                    while (QTcpSocket* socket = _server->nextPendingConnection()) accept(socket);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~LoopbackEuropePmc() {
        QMetaObject::invokeMethod(
            &_context, [this] { delete _server; }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    QString baseUrl() const { return "http://127.0.0.1:" + QString::number(_port); }
    qint64 served() const { return _served.load(); }

private:
    void accept(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request =
                socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            if (request.contains("\r\n\r\n")) answer(socket, request.split(' ').value(1));
        });
    }
    void answer(QTcpSocket* socket, const QByteArray& path) {
        if (path.contains("/search")) {
            const Json row{{"id", "PMC1"},
                           {"source", "PMC"},
                           {"title", "Article PMC1"},
                           {"pmcid", "PMC1"},
                           {"isOpenAccess", "Y"}};
            const QByteArray body = QByteArray::fromStdString(
                Json({{"resultList", {{"result", Json::array({row})}}}}).dump());
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        }
        _served = 0;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n";
        if (!_endless) head += "Content-Length: " + QByteArray::number(_body.size()) + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n");
        if (_endless) {
            // Paced, so that little of what was served sits unread in the sockets' buffers.
            auto* pace = new QTimer(socket);
            pace->setTimerType(Qt::PreciseTimer);
            pace->setInterval(1);
            QObject::connect(pace, &QTimer::timeout, socket, [this, socket] {
                if (socket->state() != QAbstractSocket::ConnectedState) return;
                socket->write(QByteArray(kPacedChunk, 'x'));
                _served += kPacedChunk;
            });
            pace->start();
            return;
        }
        const auto more = [this, socket] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < kServedChunk) {
                const qint64 at = _served.load();
                if (at >= _body.size()) {
                    socket->disconnectFromHost();
                    return;
                }
                const qint64 n = std::min(kServedChunk, _body.size() - at);
                socket->write(_body.mid(at, n));
                _served += n;
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QByteArray _body;
    bool _endless;
    QThread _thread;
    QObject _context;
    QTcpServer* _server = nullptr;
    quint16 _port = 0;
    std::atomic<qint64> _served = 0;
};

// One toolset's provider over the service, staging into a fresh library folder, with the
// article found by a search.
struct FullTextFetch {
    QTemporaryDir library;
    EuropePmcZareveSourceProvider provider;

    explicit FullTextFetch(const LoopbackEuropePmc& service)
        : provider(library.path(), agent_benches::EuropePmcZareveSourceSettings{
                                       service.baseUrl(), "https://epmc.example.org"}) {
        testing_support::runTask(provider.search(
            ZareveSourceSearchRequest("europepmc", "hypertension", 25, std::nullopt,
                                      ZareveSourceFreshness::noLimit, std::nullopt)));
    }
    // The fetch of PMC1 to its end; the failure's code as text when it fails.
    QCoro::Task<QString> fetch() {
        try {
            QCoro::Task<agent_benches::ZareveFetchedSource> fetching =
                provider.fetch(ZareveSourceFetchRequest("europepmc", "europepmc.pmc.pmc1"));
            co_await std::move(fetching);
            co_return QString();
        } catch (const ZareveSourceException& e) {
            co_return QString::number(int(e.code()));
        }
    }
};

// The whole fetch of a 20 MiB full text from the UI thread's event loop: the download, then the
// staged files with their digests and the extracted text on a worker. "ui_stall_ms" is the longest
// gap between two 1 ms ticks on the UI thread, "peak_x_body" the peak resident growth over the
// body's size (the largest of the iterations).
void BM_EuropePmcFullTextFetch(benchmark::State& state) {
    const QByteArray body = jatsArticle(kFullTextAllowance);
    LoopbackEuropePmc service(body, false);
    double stall = 0;
    double peak = 0;
    for (auto _ : state) {
        FullTextFetch run(service);
        bench_support::resetPeakResident();
        const long before = bench_support::residentKiB();
        QElapsedTimer timer;
        timer.start();
        const auto [failure, gap] =
            bench_support::runMeasuringUiGap(run.fetch(), std::chrono::milliseconds(1));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!failure.isEmpty()) {
            state.SkipWithError("the full text was refused");
            break;
        }
        stall = std::max(stall, double(gap));
        peak = std::max(
            peak, double(bench_support::peakResidentKiB() - before) * 1024 / double(body.size()));
    }
    state.counters["ui_stall_ms"] = stall;
    state.counters["peak_x_body"] = peak;
    state.counters["body_MiB"] = double(body.size()) / double(kMiB);
}
BENCHMARK(BM_EuropePmcFullTextFetch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The mechanical text extraction alone, over the 20 MiB article's bytes.
void BM_EuropePmcExtractText(benchmark::State& state) {
    const QByteArray xml = jatsArticle(kFullTextAllowance);
    for (auto _ : state) benchmark::DoNotOptimize(agent_benches::europePmcExtractText(xml));
    state.counters["body_MiB"] = double(kFullTextAllowance) / double(kMiB);
}
BENCHMARK(BM_EuropePmcExtractText)->Unit(benchmark::kMillisecond)->Iterations(2);

// A full text of undeclared length that never ends: "served_past_allowance_MiB" is how far past
// the allowance the service got before the client dropped the transfer (the most of the
// iterations), what the client took past it and the little the sockets held unread.
void BM_EuropePmcFullTextPastTheAllowance(benchmark::State& state) {
    LoopbackEuropePmc service({}, true);
    double past = 0;
    for (auto _ : state) {
        FullTextFetch run(service);
        QElapsedTimer timer;
        timer.start();
        const QString failure = testing_support::runTask(run.fetch(), std::chrono::minutes(1));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (failure !=
            QString::number(int(agent_benches::ZareveSourceFailureCode::budgetExceeded))) {
            state.SkipWithError("the endless body was not refused for the allowance");
            break;
        }
        // The service stops when the client's close reaches it.
        QThread::msleep(50);
        past = std::max(past, double(service.served() - kFullTextAllowance) / double(kMiB));
    }
    state.counters["served_past_allowance_MiB"] = past;
}
BENCHMARK(BM_EuropePmcFullTextPastTheAllowance)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "velmora/core/session/session_storage.h"

namespace {

using framework::Json;
using velmora::Session;
using velmora::SessionMessage;
using velmora::SessionStorage;

QString filler(int length, int seed) {
    static const QString words = QStringLiteral(
        "患者近两周入睡困难，早醒，情绪低落。 The patient reports poor sleep and low mood; "
        "PHQ-9 score 14, GAD-7 score 9. 建议继续随访并记录睡眠日志。 ");
    QString text;
    text.reserve(length);
    while (text.size() < length) text += words.mid(seed++ % 20);
    text.truncate(length);
    return text;
}

// One message of a realistic mix: user and assistant texts, assistant tool calls, tool results
// with metadata; about 300 characters on average.
SessionMessage chatMessage(const QString& session, int i) {
    SessionMessage m;
    m.id = session + QStringLiteral("_") + QString::number(i);
    m.timestamp = QDateTime::fromMSecsSinceEpoch(1767225600000 + i * 1000LL);
    switch (i % 4) {
        case 0:
            m.role = QStringLiteral("user");
            m.content = filler(180, i);
            break;
        case 1:
            m.role = QStringLiteral("assistant");
            m.toolCalls = QList<Json>{Json{{"id", "call_" + std::to_string(i)},
                                           {"type", "function"},
                                           {"function",
                                            {{"name", "read_file"},
                                             {"arguments", R"({"path":"records/patient_)" +
                                                               std::to_string(i) + R"(.md"})"}}}}};
            break;
        case 2:
            m.role = QStringLiteral("tool");
            m.toolCallId = QStringLiteral("call_") + QString::number(i - 1);
            m.content = filler(520, i);
            m.metadata =
                Json{{"toolName", "read_file"}, {"toolTitle", "records"}, {"truncated", false}};
            break;
        default:
            m.role = QStringLiteral("assistant");
            m.content = filler(480, i);
            m.reasoningContent = filler(60, i + 7);
            break;
    }
    return m;
}

Session chatSession(const QString& id, int messages) {
    Session s;
    s.id = id;
    s.title = QStringLiteral("随访记录 ") + id;
    s.createdAt = QDateTime::fromMSecsSinceEpoch(1767225600000);
    s.updatedAt = s.createdAt;
    for (int i = 0; i < messages; ++i) s.messages.append(chatMessage(id, i));
    return s;
}

struct StorageFixture {
    QTemporaryDir dir;
    std::unique_ptr<SessionStorage> storage;
    Session session;

    explicit StorageFixture(int sessions = 1) {
        storage = std::make_unique<SessionStorage>(dir.filePath(QStringLiteral("sessions.db")));
        for (int i = 0; i < sessions; ++i) {
            session = chatSession(QStringLiteral("s") + QString::number(i), 1000);
            session.updatedAt = session.updatedAt.addSecs(i);
            storage->saveSession(session);
        }
    }
};

qint64 textSize(const Session& s) {
    qint64 chars = 0;
    for (const auto& m : s.messages) {
        chars += m.content.size() + m.reasoningContent.value_or(QString()).size();
        if (m.toolCalls) chars += qint64(Json(*m.toolCalls).dump().size());
    }
    return chars;
}

// From the database to decoded records, with a fresh connection's memory warm.
void BM_LoadSession(benchmark::State& state) {
    StorageFixture f;
    state.counters["text_chars"] = double(textSize(f.session));
    for (auto _ : state) {
        auto loaded = f.storage->loadSession(f.session.id);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadSession)->Unit(benchmark::kMillisecond);

// One message appended to the stored 1,000, then saved: the prefix path.
void BM_SaveAfterAppend(benchmark::State& state) {
    StorageFixture f;
    int next = 1000;
    for (auto _ : state) {
        f.session.messages.append(chatMessage(f.session.id, next++));
        f.storage->saveSession(f.session);
    }
}
BENCHMARK(BM_SaveAfterAppend)->Unit(benchmark::kMillisecond)->Iterations(300);

// The first message replaced, so the stored ids are no prefix: delete and insert all 1,000.
void BM_SaveFullRewrite(benchmark::State& state) {
    StorageFixture f;
    int next = 0;
    for (auto _ : state) {
        f.session.messages[0].id = QStringLiteral("first_") + QString::number(next++);
        f.storage->saveSession(f.session);
    }
}
BENCHMARK(BM_SaveFullRewrite)->Unit(benchmark::kMillisecond);

// 100 sessions of 1,000 messages each.
void BM_LoadAllSessions(benchmark::State& state) {
    StorageFixture f(100);
    for (auto _ : state) {
        auto all = f.storage->loadAllSessions();
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_LoadAllSessions)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

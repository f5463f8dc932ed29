// The personal agents' chat-history search on a large history: 100,000 messages in 50,000
// sessions of one Murn plus 20,000 messages of another, in a WAL account file. Reports the
// median and p95 of `search` (limit 3) per query class and over all 200 queries, of
// `writeMessage`, of the in-step check, a full rebuild and the tokenizer conversion.
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "frame_percentiles.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/services/learning/murn_session_search.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/database_helper.h"

namespace {

using quintarel::MurnSessionRepository;
using quintarel::MurnSessionSearch;
using Clock = std::chrono::steady_clock;

const QString kMurn = QStringLiteral("1");
const QString kOtherMurn = QStringLiteral("2");
constexpr int kSessions = 50000;
constexpr int kOtherMessages = 20000;
constexpr int kVocabulary = 4000;

// Common ideographs of clinical notes; words are drawn from their combinations.
const QString kIdeographs = QStringLiteral(
    "患者血糖控制不佳建议调整胰岛素剂量复查肝功能肾脏心率血压偏高低头痛发热咳嗽呼吸困难胸闷"
    "腹痛恶心呕吐腹泻便秘失眠焦虑抑郁疲劳乏力体重下降上升饮食运动睡眠用药方案治疗随访检查结果"
    "正常异常指标门诊住院出院手术术后康复护理医生护士家属沟通知情同意过敏史既往病史现病史主诉"
    "诊断鉴别影像超声核磁共振造影化验血常规尿常规生化电解质凝血感染炎症抗生素激素免疫疫苗注射"
    "口服静脉滴注监测记录评估风险预后并发症糖尿病高血压冠心病脑卒中哮喘慢阻肺肿瘤化疗放疗靶向");

const QStringList kEnglish = {"HbA1c",    "insulin", "metformin", "CT",       "MRI",
                              "ECG",      "eGFR",    "LDL",       "statin",   "aspirin",
                              "warfarin", "COPD",    "sepsis",    "troponin", "BMI"};

struct Corpus {
    QStringList words;               // by rank, the most frequent first
    std::vector<double> cumulative;  // Zipf weights
    QRandomGenerator random{20261217};

    Corpus() {
        QRandomGenerator wordRandom(7);
        QSet<QString> seen;
        while (words.size() < kVocabulary) {
            const int length = 2 + wordRandom.bounded(3);
            QString word;
            for (int i = 0; i < length; ++i)
                word += kIdeographs[wordRandom.bounded(kIdeographs.size())];
            if (!seen.contains(word)) {
                seen.insert(word);
                words.append(word);
            }
        }
        double sum = 0;
        for (int rank = 1; rank <= words.size(); ++rank) {
            sum += 1.0 / rank;
            cumulative.push_back(sum);
        }
    }
    const QString& zipfWord() {
        const double x = random.generateDouble() * cumulative.back();
        const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), x);
        return words[int(it - cumulative.begin())];
    }
    QString text() {
        QString t;
        while (t.size() < 120) {
            t += random.bounded(12) == 0 ? kEnglish[random.bounded(kEnglish.size())] + u' '
                                         : zipfWord();
            if (random.bounded(6) == 0) t += QStringLiteral("，");
        }
        return t + QStringLiteral("。");
    }
    // Words of the given lengths, spread over the ranks from common to rare.
    QStringList spread(int count, int minLength, int maxLength) const {
        QStringList fitting;
        for (const QString& word : words) {
            if (word.size() >= minLength && word.size() <= maxLength) fitting.append(word);
        }
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked.append(fitting[qsizetype(i) * fitting.size() / count]);
        return picked;
    }
};

struct FtsBench {
    QTemporaryDir home;
    std::shared_ptr<velmora::AccountDatabase> db;
    std::shared_ptr<MurnSessionRepository> repository;
    std::unique_ptr<MurnSessionSearch> service;
    Corpus corpus;
    QString writeSession;

    FtsBench() {
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");  // the account folders follow HOME then
        QStandardPaths::setTestModeEnabled(true);
        auto& helper = velmora::DatabaseHelper::instance();
        QCoro::waitFor(helper.initForAccount(QStringLiteral("bench")));
        db = QCoro::waitFor(helper.database());
        quintarel::MurnDbMigration::run(*db);
        repository = std::make_shared<MurnSessionRepository>(db);
        service = std::make_unique<MurnSessionSearch>(repository);
        fill();
        writeSession = QCoro::waitFor(service->getOrCreateSessionId(kMurn));
    }

    // One transaction for the whole corpus; the triggers index every message.
    void fill() {
        SQLite::Transaction transaction(db->db());
        SQLite::Statement session(db->db(),
                                  "INSERT INTO murn_sessions (id, murn_id, created_at, "
                                  "last_active_at, message_count) VALUES (?, ?, ?, ?, 2)");
        SQLite::Statement message(db->db(),
                                  "INSERT INTO murn_messages (id, session_id, murn_id, role, "
                                  "content, created_at) VALUES (?, ?, ?, ?, ?, ?)");
        const qint64 start = 1'700'000'000'000;
        const int otherSessions = kOtherMessages / 2;
        for (int s = 0; s < kSessions + otherSessions; ++s) {
            const std::string id = "s" + std::to_string(s);
            const std::string murn = (s < kSessions ? kMurn : kOtherMurn).toStdString();
            const qint64 at = start + qint64(s) * 60'000;
            session.bind(1, id);
            session.bind(2, murn);
            session.bind(3, static_cast<int64_t>(at));
            session.bind(4, static_cast<int64_t>(at + 1000));
            session.exec();
            session.reset();
            for (int m = 0; m < 2; ++m) {
                message.bind(1, id + "-" + std::to_string(m));
                message.bind(2, id);
                message.bind(3, murn);
                message.bind(4, m == 0 ? "user" : "assistant");
                message.bind(5, corpus.text().toStdString());
                message.bind(6, static_cast<int64_t>(at + m * 1000));
                message.exec();
                message.reset();
            }
        }
        transaction.commit();
    }

    QStringList queries(int queryClass) {
        switch (queryClass) {
            case 0:
                return corpus.spread(40, 3, 4);
            case 1: {
                const QStringList shortWords = corpus.spread(40, 2, 2);
                const QStringList longWords = corpus.spread(40, 3, 4);
                QStringList mixed;
                for (int i = 0; i < 40; ++i) {
                    mixed.append(shortWords[i % shortWords.size()] + u' ' +
                                 longWords[(i * 7) % longWords.size()]);
                }
                return mixed;
            }
            case 2: {
                QStringList english;
                for (int i = 0; i < 40; ++i)
                    english.append(kEnglish[i % kEnglish.size()].toLower());
                return english;
            }
            case 3: {
                const QStringList shortWords = corpus.spread(80, 2, 2);
                QStringList pairs;
                for (int i = 0; i < 40; ++i) {
                    pairs.append(i % 2 ? shortWords[i % shortWords.size()]
                                       : shortWords[i % shortWords.size()] + u' ' +
                                             shortWords[(i + 9) % shortWords.size()]);
                }
                return pairs;
            }
            default: {
                QStringList sentences;
                for (int i = 0; i < 40; ++i) {
                    sentences.append(QStringLiteral("这个病人的") + corpus.zipfWord() +
                                     QStringLiteral("和") + corpus.zipfWord() +
                                     QStringLiteral("怎么处理？之前") + corpus.zipfWord() +
                                     QStringLiteral("是怎么说的（") +
                                     kEnglish[i % kEnglish.size()] + QStringLiteral("）?"));
                }
                return sentences;
            }
        }
    }
};

FtsBench& bench() {
    static FtsBench instance;
    return instance;
}

void report(benchmark::State& state, const std::vector<double>& samplesMs) {
    state.counters["median_ms"] = bench_support::percentile(samplesMs, 0.5);
    state.counters["p95_ms"] = bench_support::percentile(samplesMs, 0.95);
}

template <class Work>
double timedMs(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const char* const kClassNames[] = {"single 3-4 char words", "2-char + longer word", "English words",
                                   "2-char only",           "sanitised sentences",  "all 200"};

// Arg: the query class, 5 for the whole set of 200.
void BM_Search(benchmark::State& state) {
    FtsBench& b = bench();
    const int queryClass = int(state.range(0));
    QStringList queries;
    if (queryClass == 5) {
        for (int c = 0; c < 5; ++c) queries += b.queries(c);
    } else {
        queries = b.queries(queryClass);
    }
    state.SetLabel(kClassNames[queryClass]);
    std::vector<double> samples;
    qint64 hits = 0;
    for (auto _ : state) {
        for (const QString& query : queries) {
            samples.push_back(timedMs(
                [&] { hits += QCoro::waitFor(b.service->search(kMurn, query, 3)).size(); }));
        }
    }
    report(state, samples);
    state.counters["queries"] = double(queries.size());
    state.counters["hits_per_query"] = double(hits) / double(samples.size());
}
BENCHMARK(BM_Search)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

// One message through the service: insert, counter update and the index trigger.
void BM_WriteMessage(benchmark::State& state) {
    FtsBench& b = bench();
    std::vector<double> samples;
    for (auto _ : state) {
        const QString text = b.corpus.text();
        samples.push_back(timedMs([&] {
            QCoro::waitFor(
                b.service->writeMessage(kMurn, text, QStringLiteral("user"), b.writeSession));
        }));
    }
    report(state, samples);
}
BENCHMARK(BM_WriteMessage)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The start-up check when nothing has to be rebuilt.
void BM_RebuildIndexInStep(benchmark::State& state) {
    FtsBench& b = bench();
    std::vector<double> samples;
    for (auto _ : state) {
        samples.push_back(timedMs([&] { QCoro::waitFor(b.service->rebuildIndex()); }));
    }
    report(state, samples);
}
BENCHMARK(BM_RebuildIndexInStep)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_FullRebuild(benchmark::State& state) {
    FtsBench& b = bench();
    for (auto _ : state) b.repository->rebuildIndex();
}
BENCHMARK(BM_FullRebuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// An index made with the default tokenizer, moved to trigrams by the migration.
void BM_TokenizerConversion(benchmark::State& state) {
    FtsBench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* sql :
             {"DROP TRIGGER murn_messages_ai", "DROP TRIGGER murn_messages_ad",
              "DROP TRIGGER murn_messages_au", "DROP TABLE murn_messages_fts",
              "CREATE VIRTUAL TABLE murn_messages_fts USING fts5(content, "
              "content='murn_messages', content_rowid='rowid')",
              "INSERT INTO murn_messages_fts(murn_messages_fts) VALUES('rebuild')"}) {
            b.db->execute(sql);
        }
        state.ResumeTiming();
        quintarel::MurnDbMigration::run(*b.db);
    }
}
BENCHMARK(BM_TokenizerConversion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

#include <gtest/gtest.h>
#include <simdjson.h>

#include <QBuffer>
#include <QFile>
#include <QObject>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdlib>  // defines __GLIBC__ under glibc
#include <cstring>
#include <map>
#include <set>
#include <typeinfo>

#include "agent/dataset/scripts/dataset_export_worker.h"
#include "agent/dataset/scripts/dataset_import_worker.h"
#include "agent/dataset/scripts/dataset_json_format.h"
#include "agent/dataset/scripts/dataset_line_splitter.h"
#include "agent/dataset/scripts/dataset_random.h"
#include "agent/dataset/scripts/dataset_text_import.h"
#include "agent/dataset/scripts/dataset_worker_thread.h"
#include "support/print_to.h"
#include "support/run_task.h"

#if defined(__SANITIZE_ADDRESS__)
#define DATASET_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DATASET_TEST_ASAN 1
#endif
#endif
#if defined(DATASET_TEST_ASAN)
#include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using framework::Json;

const char kAlpaca[] = R"({"instruction": "头痛怎么办", "output": "多休息"})";
const char kShareGpt[] = R"({"conversations": [{"from": "human", "value": "你好"}]})";
const char kOpenAi[] = R"({"messages": [{"role": "user", "content": "失眠"}]})";
const char kChunk[] =
    R"({"id": 0, "twinId": 0, "product": 9, "merchant": "other", "code": "old", "status": 1,)"
    R"( "tableId": 0, "source": "s", "input": "i", "output": "o", "vector": ""})";

QStringList split(const QStringList& pieces) {
    QStringList lines;
    agent::DatasetLineSplitter splitter([&lines](const QString& line) { lines.append(line); });
    for (const QString& piece : pieces) splitter.feed(piece);
    splitter.finish();
    return lines;
}

std::string rowClass(const std::shared_ptr<models::DatasetMessage>& row) {
    if (!row) return "none";
    return std::to_string(row->dataType());
}

// The rows of `utf8` handed over in the pieces that `cuts` end (the rest is the last piece).
models::DatasetRows importPieces(QByteArray utf8, const QList<qsizetype>& cuts = {}) {
    agent::DatasetTextImport import({QStringLiteral("kb01"), QStringLiteral("demo"), 1});
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        EXPECT_TRUE(import.addLines(QByteArrayView(utf8).sliced(from, cut - from)));
        from = cut;
    }
    EXPECT_TRUE(import.addLines(QByteArrayView(utf8).sliced(from)));
    QBuffer source(&utf8);
    source.open(QIODevice::ReadOnly);
    std::optional<models::DatasetRows> rows = import.finish(source);
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(models::DatasetRows());
}

models::DatasetRows importText(const QString& text) { return importPieces(text.toUtf8()); }

QString fileTextOf(const models::DatasetRows& rows) {
    if (rows.size() != 1 || rows.front()->dataType() != models::FileText::kType) return {};
    return static_cast<const models::FileText&>(*rows.front()).content.value_or(QString());
}

TEST(DatasetLineSplitterTest, EveryTerminatorEndsALineAlsoAcrossPieces) {
    struct Case {
        QStringList pieces;
        QStringList lines;
    };
    const QList<Case> cases = {
        {{"a\nb\n"}, {"a", "b"}},
        {{"a\r\nb"}, {"a", "b"}},
        {{"a\rb\r"}, {"a", "b"}},
        {{"a\r", "\nb"}, {"a", "b"}},
        {{"a\r", "b"}, {"a", "b"}},
        {{"a\n\n"}, {"a", ""}},
        {{"a", "b\n", "", "c"}, {"ab", "c"}},
        {{""}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.pieces), c.lines) << c.pieces.join('|').toStdString();
}

TEST(DatasetJsonFormatTest, TheKeysOfAnObjectPickItsFormat) {
    struct Case {
        const char* json;
        std::string format;
    };
    const Case cases[] = {
        {kOpenAi, "10"},
        {R"({"messages": [], "instruction": "a", "output": "b"})", "10"},
        {kAlpaca, "11"},
        {R"({"instruction": "a"})", "none"},
        {R"({"instruction": "a", "output": "b", "images": ["x"]})", "none"},
        {R"({"instruction": "a", "output": "b", "kto_tag": true})", "none"},
        {R"({"instruction": "a", "output": "b", "chosen": "c", "rejected": "r"})", "none"},
        {R"({"instruction": "a", "output": "b", "images": null})", "11"},
        {kShareGpt, "12"},
        {R"({"conversations": [], "chosen": {"from": "gpt", "value": "y"}})", "12"},
        {R"({"conversations": [], "chosen": {"from": "gpt", "value": "y"},
             "rejected": {"from": "gpt", "value": "n"}})",
         "21"},
        {R"({"id": 0, "twinId": 0, "product": 1, "merchant": "m", "code": "c", "status": 1,
             "tableId": 0, "source": "s", "input": "i", "output": "o", "vector": "1",
             "content": "x"})",
         "30"},
        {R"({"content": "全文"})", "0"},
        {R"({"text": "预训练"})", "1"},
        {R"({"content": null, "other": 1})", "none"},
    };
    simdjson::dom::parser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(rowClass(agent::parseDatasetDom(parser.parse(c.json, std::strlen(c.json)))),
                  c.format)
            << c.json;
        EXPECT_EQ(rowClass(agent::parseDatasetJson(Json::parse(c.json))), c.format) << c.json;
    }
    EXPECT_THROW(agent::parseDatasetDom(parser.parse(std::string(R"({"messages": 3})"))),
                 framework::JsonDecodeError);
    EXPECT_THROW(agent::parseDatasetJson(Json::parse(R"({"messages": 3})")),
                 framework::JsonDecodeError);
}

TEST(DatasetTextImportTest, LinesBecomeRowsOrOneText) {
    const QString mixed = QStringList{kAlpaca, kShareGpt, kOpenAi}.join('\n');
    const qsizetype depth = framework::json::kMaxNesting + 1;
    const QString deepRow =
        QStringLiteral(R"({"instruction": "a", "output": "b", "x": %1%2})")
            .arg(QString(depth, QLatin1Char('[')), QString(depth, QLatin1Char(']')));
    struct Case {
        QString text;
        std::vector<std::string> formats;
        QString fileText;
    };
    const QList<Case> cases = {
        {mixed + "\n", {"11", "12", "10"}, {}},
        // A blank line between rows and at the end is held back, not a reason to drop the rows.
        {QString(kAlpaca) + "\n\n  \n" + kOpenAi + "\n\n", {"11", "10"}, {}},
        {QStringLiteral("[\n") + kAlpaca + ",\n" + kShareGpt + ",\n{\"x\": 1}\n]\n",
         {"11", "12"},
         {}},
        {QStringLiteral("第一行\r\n第二行\r"), {"0"}, QStringLiteral("第一行\n第二行\n")},
        // Blank lines before a line that ends the mode go into the text.
        {QString(kAlpaca) + "\n\n正文\n", {"0"}, QStringLiteral("\n正文\n")},
        {QStringLiteral("[{\"text\": 1}]\n"), {"0"}, QStringLiteral("[{\"text\": 1}]\n")},
        // Nesting past the cap is no JSON, as a row and as an array.
        {deepRow + "\n", {"0"}, deepRow + "\n"},
        {"[" + deepRow + "]\n", {"0"}, "[" + deepRow + "]\n"},
    };
    for (const Case& c : cases) {
        const models::DatasetRows rows = importText(c.text);
        std::vector<std::string> formats;
        for (const auto& row : rows) formats.push_back(rowClass(row));
        EXPECT_EQ(formats, c.formats) << c.text.toStdString();
        if (!c.fileText.isNull()) {
            EXPECT_EQ(fileTextOf(rows), c.fileText);
        }
    }
}

// `levels` nested containers in all: an object around arrays, the innermost holding a number.
QString nested(int levels) {
    return QStringLiteral(R"({"instruction": "a", "output": "b", "x": )") +
           QString(levels - 1, QLatin1Char('[')) + "1" + QString(levels - 1, QLatin1Char(']')) +
           "}";
}

TEST(DatasetTextImportTest, LinesTheStreamReadsOtherwiseAreTakenOneByOne) {
    const int cap = framework::json::kMaxNesting;
    struct Case {
        QString text;
        std::vector<std::string> formats;
        QString fileText;
    };
    const QList<Case> cases = {
        // An object over two lines and two objects on one line are no JSONL.
        {QStringLiteral("{\"text\": \"a\"}\n{\"text\":\n \"b\"}\n"),
         {"0"},
         QStringLiteral("{\"text\":\n \"b\"}\n")},
        {QStringLiteral("{\"text\": \"a\"} {\"text\": \"b\"}\n{\"text\": \"c\"}\n"), {"0"}, {}},
        // Blank lines the stream cannot skip.
        {QStringLiteral("{\"text\": \"a\"}\n\u3000\n\f\n{\"text\": \"b\"}"), {"1", "1"}, {}},
        {QStringLiteral("{\"text\": \"a\"}\r\n\r\n{\"text\": \"b\"}\r{\"text\": \"c\"}\r"),
         {"1", "1", "1"},
         {}},
        // The last of duplicate keys counts.
        {QStringLiteral(R"({"text": "a", "text": null, "content": "c"})"), {"0"}, "c"},
        {QStringLiteral("{\"text\": \"a\"}\n[{\"text\": \"b\"}]\n"), {"1", "1"}, {}},
        {QStringLiteral("{\"text\": \"a\"}\nplain\n"), {"0"}, QStringLiteral("plain\n")},
        // An integer beyond 64 bits in a key no record reads, which simdjson refuses.
        {QStringLiteral(R"({"text": "a", "uid": 123456789012345678901234567890})"), {"1"}, {}},
        {QStringLiteral(R"([{"text": "a", "uid": 123456789012345678901234567890}])"), {"1"}, {}},
        {nested(cap) + "\n", {"11"}, {}},
        {nested(cap + 1) + "\n", {"0"}, nested(cap + 1) + "\n"},
        // The cap holds after the parser grew to a long text.
        {QString(200'000, ' ') + "{\"text\": \"a\"}\n" + nested(cap + 1) + "\n", {"0"}, {}},
        {QStringLiteral("{\"text\": \"a\", \"x\": ") + QString(cap, '[') + QString(cap, ']') + "}",
         {"1"},
         {}},
        // Arrays, streamed element by element, also elements over several lines.
        {QStringLiteral(R"([{"text": "]\"],{"}, {"text": "b"}])"), {"1", "1"}, {}},
        {QStringLiteral("[{\"text\":\n \"a\"},\n{\"text\": \"b\"\n}\n]"), {"1", "1"}, {}},
        {QStringLiteral("[{\"text\":\n \"a\"},\n{\"text\": \"b\"\n}\n]x"),
         {"0"},
         QStringLiteral("[{\"text\":\n \"a\"},\n{\"text\": \"b\"\n}\n]x\n")},
        {QStringLiteral("[\n]\n"), {}, {}},
        {QStringLiteral("[{\"text\": \"a\"},]"), {"0"}, QStringLiteral("[{\"text\": \"a\"},]\n")},
        {QStringLiteral("[{\"text\": \"a\"},,{\"text\": \"b\"}]"), {"0"}, {}},
        {QStringLiteral("[{\"text\": \"a\"}] x"), {"0"}, {}},
        {QStringLiteral("[{\"text\": \"a\"}}"), {"0"}, {}},
        {QStringLiteral("[{\"text\": \"a\"}, 3]"), {"0"}, {}},
        // A number simdjson refuses that Json refuses too.
        {QStringLiteral("[{\"text\": \"a\"}, {\"x\": -[]}]"), {"0"}, {}},
        {QStringLiteral("{\"text\": \"a\"}\n{\"x\": -[]}"), {"0"}, {}},
        {QStringLiteral("[{\"text\": \"a\"}"), {"0"}, {}},
        {"[" + nested(cap - 1) + "]", {"11"}, {}},
        {"[" + nested(cap) + "]", {"0"}, {}},
        {QStringLiteral("[{\"text\": \"a\", \"x\": ") + QString(cap - 1, '[') +
             QString(cap - 1, ']') + "}]",
         {"1"},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> formats;
        const models::DatasetRows rows = importText(c.text);
        for (const auto& row : rows) formats.push_back(rowClass(row));
        EXPECT_EQ(formats, c.formats) << c.text.toStdString();
        if (!c.fileText.isNull()) {
            EXPECT_EQ(fileTextOf(rows), c.fileText) << c.text.toStdString();
        }

        // Handed over a line at a time, the text gives the same rows.
        const QByteArray utf8 = c.text.toUtf8();
        QList<qsizetype> lineEnds;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const bool crlf = utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n';
            if ((utf8[i] == '\n' || utf8[i] == '\r') && !crlf) lineEnds.append(i + 1);
        }
        const models::DatasetRows pieces = importPieces(utf8, lineEnds);
        ASSERT_EQ(pieces.size(), rows.size()) << c.text.toStdString();
        for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_TRUE(*pieces[i] == *rows[i]);
    }
}

// The file text is not kept: it is read again from the source, from the first line of the
// buffer to as much as was handed over; a source that cannot give it back as UTF-8 gives no rows.
TEST(DatasetTextImportTest, AFileTextIsReadAgainFromItsSource) {
    struct Case {
        QByteArray handed;
        QByteArray source;
        qint64 origin;
        std::optional<QString> fileText;
    };
    const QList<Case> cases = {
        {"{\"text\": \"a\"}\n \nplain\r\n", "{\"text\": \"a\"}\n \nplain\r\nlater", 0,
         " \nplain\n"},
        {"plain", "\xEF\xBB\xBFplain", 3, "plain\n"},
        {"plain\n", "plain", 0, std::nullopt},
        {"plain\n", "pla\xffn\n", 0, std::nullopt},
        {"ab行", "ab\xE8\xA1\x8C", 0, "ab行\n"},
        {"ab行", "ab\xE8\xA1\x8C", 1, std::nullopt},
        {"ab行", "abc\xE8\xA1", 0, std::nullopt},
    };
    const auto finish = [](const QByteArray& handed, QByteArray source, qint64 origin) {
        agent::DatasetTextImport import({QStringLiteral("kb01"), QStringLiteral("demo"), 1});
        import.addLines(handed);
        QBuffer device(&source);
        device.open(QIODevice::ReadOnly);
        return import.finish(device, origin);
    };
    for (const Case& c : cases) {
        const std::optional<models::DatasetRows> rows = finish(c.handed, c.source, c.origin);
        ASSERT_EQ(rows.has_value(), c.fileText.has_value()) << c.handed.toStdString();
        if (rows) {
            EXPECT_EQ(fileTextOf(*rows), *c.fileText) << c.handed.toStdString();
        }
    }
    const std::optional<models::DatasetRows> rows = finish("[{\"text\": \"a\"}]", "", 0);
    ASSERT_TRUE(rows.has_value()) << "rows need no source";
    EXPECT_EQ(rows->size(), 1);
}

// The bytes the heap holds for the program now; 0 where the allocator does not say.
size_t heapInUse() {
#if defined(DATASET_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// A file of nothing but blank lines holds every one of them back: what it holds is their bytes,
// not a block of its own per line, which for a file of line feeds came to 24 times the file.
TEST(DatasetTextImportTest, HeldBlankLinesTakeNoMoreThanTheirBytes) {
    QByteArray blank;
    for (int i = 0; i < 500'000; ++i) blank.append(i % 2 ? " \n" : "\n");
    agent::DatasetTextImport import({QStringLiteral("kb01"), QStringLiteral("demo"), 1});
    // The first piece also grows the parsers to its size.
    ASSERT_TRUE(import.addLines(blank));
    const size_t before = heapInUse();
    ASSERT_TRUE(import.addLines(blank));
    const size_t grown = heapInUse() - before;
    EXPECT_LT(grown, 3 * size_t(blank.size()));
    EXPECT_TRUE(import.jsonlMode());

    // The held lines still go into the file text when a line ends the mode.
    ASSERT_TRUE(import.addLines("正文\n"));
    QByteArray source = blank + blank + "正文\n";
    QBuffer device(&source);
    device.open(QIODevice::ReadOnly);
    const std::optional<models::DatasetRows> rows = import.finish(device);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(fileTextOf(*rows), QString::fromUtf8(source));
}

TEST(DatasetTextImportTest, AnImportedChunkBelongsToTheDatasetAndTenant) {
    const models::DatasetRows rows = importText(QString(kChunk) + "\n");
    ASSERT_EQ(rows.size(), 1);
    const auto& chunk = static_cast<const models::EmbeddingChunk&>(*rows.front());
    EXPECT_EQ(chunk.product, 1);
    EXPECT_EQ(chunk.merchant, QStringLiteral("demo"));
    EXPECT_EQ(chunk.code, QStringLiteral("kb01"));
    EXPECT_EQ(chunk.input, QStringLiteral("i"));
}

// Rows by the million repeat a handful of roles: every row's role of one text is one copy, in
// JSONL and in an array, while the rows read as they did.
TEST(DatasetTextImportTest, RepeatedRolesAreOneCopyPerImport) {
    const QString rlhf = QStringLiteral(R"({"conversations": [{"from": "human", "value": "问"}], )"
                                        R"("chosen": {"from": "gpt", "value": "好"}, )"
                                        R"("rejected": {"from": "gpt", "value": "差"}})");
    const QString chat = QStringLiteral(R"({"messages": [{"role": "user", "content": "失眠"}, )"
                                        R"({"role": "assistant", "content": "早睡"}]})");
    const QString talk = QStringLiteral(R"({"conversations": [{"from": "human", "value": "你好"}, )"
                                        R"({"from": "gpt", "value": "您好"}]})");
    const QStringList lines = {chat, talk, rlhf, chat, talk, rlhf};
    for (const QString& text : {lines.join('\n') + "\n", "[" + lines.join(",\n") + "]\n"}) {
        const models::DatasetRows rows = importText(text);
        ASSERT_EQ(rows.size(), 6) << text.toStdString();
        std::map<QString, std::set<const QChar*>> copies;
        for (const auto& row : rows) {
            if (const auto* c = dynamic_cast<const models::OpenAIJson*>(row.get())) {
                for (const auto& m : *c->messages) copies[m.role].insert(m.role.constData());
            } else if (const auto* t = dynamic_cast<const models::SharegptJson*>(row.get())) {
                for (const auto& turn : t->conversations) {
                    copies[turn.from].insert(turn.from.constData());
                }
            } else {
                const auto& r = static_cast<const models::SharegptRlhfJson&>(*row);
                for (const auto& turn : r.conversations) {
                    copies[turn.from].insert(turn.from.constData());
                }
                copies[r.chosen->from].insert(r.chosen->from.constData());
                copies[r.rejected->from].insert(r.rejected->from.constData());
            }
        }
        EXPECT_EQ(copies.size(), 4U);
        for (const auto& [role, data] : copies) EXPECT_EQ(data.size(), 1U) << role.toStdString();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(*rows[i] == *agent::parseDatasetJson(Json::parse(lines[i].toStdString())))
                << i;
        }
    }
}

// An import's rows share their memory with their neighbours in the file: each row still reads
// as it was read for as long as it is held, whatever became of the rows beside it.
TEST(DatasetTextImportTest, EachRowLivesAsLongAsItIsHeld) {
    const QString formats[] = {kAlpaca, kShareGpt, kOpenAi, QStringLiteral(R"({"text": "睡眠"})"),
                               QStringLiteral(R"({"content": "全文"})")};
    QStringList lines;
    for (int i = 0; i < 60; ++i) lines.append(formats[i % std::size(formats)]);
    for (const QString& text : {lines.join('\n'), "[" + lines.join(",\n") + "]"}) {
        models::DatasetRows rows = importText(text);
        ASSERT_EQ(rows.size(), lines.size()) << text.toStdString();
        // Every third row is held on, the list dropped, then the held rows one by one.
        models::DatasetRows held;
        QStringList heldLines;
        for (qsizetype i = 0; i < rows.size(); i += 3) {
            held.append(rows[i]);
            heldLines.append(lines[i]);
        }
        rows = {};
        while (!held.isEmpty()) {
            for (qsizetype i = 0; i < held.size(); ++i) {
                const auto read = agent::parseDatasetJson(Json::parse(heldLines[i].toStdString()));
                EXPECT_TRUE(*held[i] == *read) << heldLines[i].toStdString();
            }
            held.removeFirst();
            heldLines.removeFirst();
        }
    }
}

TEST(DatasetRandomTest, ADrawIsEveryPositionOrDistinctPositions) {
    const std::vector<qsizetype> all{0, 1, 2, 3, 4};
    for (const qint64 count : {-1, 0, 5, 6}) EXPECT_EQ(agent::randomDatasetOrder(5, count), all);
    EXPECT_TRUE(agent::randomDatasetOrder(0, 3).empty());
    const std::vector<qsizetype> four = agent::randomDatasetOrder(5, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(std::set<qsizetype>(four.begin(), four.end()).size(), 4u);
    for (const qsizetype at : four) EXPECT_TRUE(at >= 0 && at < 5);
}

TEST(DatasetRandomTest, AnExportSnapshotCopiesTheDrawnRowsInTheirDrawnOrder) {
    models::DatasetRows rows;
    for (int i = 0; i < 6; ++i) {
        auto row = std::make_shared<models::PreTrainTextJson>();
        row->text = QString::number(i);
        rows.append(row);
    }
    const models::DatasetRows copies = agent::DatasetExportWorker::snapshot(rows, 4);
    ASSERT_EQ(copies.size(), 4);
    QStringList texts;
    for (const auto& copy : copies) {
        EXPECT_FALSE(rows.contains(copy)) << "a copy, not the row the console keeps editing";
        texts.append(*static_cast<const models::PreTrainTextJson&>(*copy).text);
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 4);
    const models::DatasetRows everything = agent::DatasetExportWorker::snapshot(rows);
    ASSERT_EQ(everything.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_TRUE(*everything[i] == *rows[i]);
}

// Runs a worker on its own thread and records its messages in order.
class DatasetWorkerTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void runImport(const QString& path) {
        auto* worker = new agent::DatasetImportWorker(
            path, {QStringLiteral("kb01"), QStringLiteral("demo"), 1});
        QObject::connect(worker, &agent::DatasetImportWorker::busy, &context,
                         [this](bool busy) { messages.append(busy ? "busy" : "idle"); });
        QObject::connect(worker, &agent::DatasetImportWorker::line, &context,
                         [this](qint64 line) { lines.append(line); });
        QObject::connect(worker, &agent::DatasetImportWorker::rows, &context,
                         [this](std::shared_ptr<const models::DatasetRows> result) {
                             messages.append("rows");
                             rows = *result;
                         });
        QObject::connect(worker, &agent::DatasetImportWorker::done, &context,
                         [this](const QString& text) { messages.append(text); });
        agent::runDatasetWorker(worker);
        ASSERT_TRUE(testing_support::waitUntil([this] { return messages.size() >= 3; }));
        ASSERT_TRUE(testing_support::waitUntil([this] {
            return messages.back() != QLatin1String("busy") &&
                   messages.back() != QLatin1String("rows") &&
                   messages.back() != QLatin1String("idle");
        }));
    }
    void runExport(const QString& path, models::DatasetRows source,
                   agent::DatasetExportWorker::Form form) {
        auto* worker = new agent::DatasetExportWorker(
            path, agent::DatasetExportWorker::snapshot(source), form);
        QObject::connect(worker, &agent::DatasetExportWorker::busy, &context,
                         [this](bool busy) { messages.append(busy ? "busy" : "idle"); });
        QObject::connect(worker, &agent::DatasetExportWorker::done, &context,
                         [this](const QString& text) { messages.append(text); });
        agent::runDatasetWorker(worker);
        ASSERT_TRUE(testing_support::waitUntil([this] { return messages.size() >= 3; }));
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QObject context;
    QStringList messages;
    QList<qint64> lines;
    models::DatasetRows rows;
};

TEST_F(DatasetWorkerTest, AnImportSendsBusyLinesRowsIdleAndSuccessInOrder) {
    runImport(write("mixed.jsonl", QByteArray(kAlpaca) + "\n" + kShareGpt + "\n" + kOpenAi + "\n" +
                                       kChunk + "\n\n"));
    EXPECT_EQ(messages, (QStringList{"busy", "rows", "idle", "success"}));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), 0);
    EXPECT_EQ(lines.back(), 4) << "the last line number is always sent";
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3]->dataType(), models::EmbeddingChunk::kType);
}

TEST_F(DatasetWorkerTest, LinesAcrossTheReadPiecesAreReadWhole) {
    // A byte-order mark, then rows ended by CR LF, one pair cut by the end of the first piece.
    const QByteArray row = R"({"text": "睡眠"})";
    QByteArray bytes = "\xEF\xBB\xBF";
    const qsizetype piece = agent::DatasetImportWorker::kChunkBytes;
    while (bytes.size() + 2 * (row.size() + 2) < piece) bytes += row + "\r\n";
    bytes += QByteArray(piece - 1 - bytes.size() - row.size(), ' ') + row + "\r\n";
    ASSERT_EQ(bytes[piece - 1], '\r');
    const qsizetype count = bytes.count("\r\n") + 2;
    bytes += row + "\r\n" + row;
    runImport(write("pieces.jsonl", bytes));
    EXPECT_EQ(messages, (QStringList{"busy", "rows", "idle", "success"}));
    EXPECT_EQ(rows.size(), count);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.back(), count - 1) << "no empty line between the CR and its LF";

    messages.clear();
    runImport(write("late.jsonl", bytes + "\n\xff\n"));
    EXPECT_EQ(messages, (QStringList{"busy", "idle", "文件不是有效的 UTF-8 文本"}));
}

// The file text is read again in pieces: a line feed after a carriage return and a character cut
// by the end of a piece are read whole, and the byte-order mark stays out.
TEST_F(DatasetWorkerTest, AFileTextIsReadAgainWholeAcrossItsPieces) {
    const qsizetype mebibyte = qsizetype(1) << 20;
    // Units of five bytes after three: the mebibytes fall after a character, between CR and LF,
    // before a unit and inside a character.
    QByteArray text = "\na\r";
    QString expected = QStringLiteral("\na\n");
    while (text.size() < 4 * mebibyte + mebibyte / 2) {
        text += "行\r\n";
        expected += QStringLiteral("行\n");
    }
    ASSERT_EQ(text.mid(mebibyte - 1, 2), "\x8C\r");
    ASSERT_EQ(text.mid(2 * mebibyte - 1, 2), "\r\n");
    ASSERT_EQ(text.mid(4 * mebibyte - 1, 2), "\xE8\xA1");
    runImport(write("text.txt", "\xEF\xBB\xBF{\"text\": \"x\"}\n" + text));
    EXPECT_EQ(messages, (QStringList{"busy", "rows", "idle", "success"}));
    EXPECT_EQ(fileTextOf(rows), expected);
}

TEST_F(DatasetWorkerTest, FilesThatCannotBeReadEndWithAFailureText) {
    struct Case {
        QString path;
        QString failure;
    };
    const QList<Case> cases = {
        {write("latin1.txt", QByteArray("caf\xe9\n")), QStringLiteral("文件不是有效的 UTF-8 文本")},
        {dir.filePath("missing.jsonl"), QStringLiteral("文件无法读取")},
        {write("broken.pdf", QByteArray("not a pdf")), QStringLiteral("PDF 文件无法打开")},
    };
    for (const Case& c : cases) {
        messages.clear();
        runImport(c.path);
        ASSERT_EQ(messages.size(), 3) << c.path.toStdString();
        EXPECT_EQ(messages[0], QStringLiteral("busy"));
        EXPECT_EQ(messages[1], QStringLiteral("idle"));
        EXPECT_TRUE(messages[2].startsWith(c.failure)) << messages[2].toStdString();
    }
}

TEST_F(DatasetWorkerTest, ALineOverTheCapEndsTheImportWithAFailureText) {
    const QByteArray longLine(agent::DatasetImportWorker::kMaxLineChars + 1, 'x');
    const QList<QByteArray> files = {QByteArray(kAlpaca) + "\n" + longLine + "\n" + kOpenAi,
                                     QByteArray(kAlpaca) + "\n" + longLine};
    for (const QByteArray& bytes : files) {
        messages.clear();
        runImport(write("long.jsonl", bytes));
        EXPECT_EQ(messages, (QStringList{"busy", "idle", "文件中有一行超过 16 M 字符，无法导入"}));
    }
    messages.clear();
    runImport(write("at_cap.jsonl", QByteArray(kAlpaca) + "\n" + longLine.chopped(1)));
    EXPECT_EQ(messages, (QStringList{"busy", "rows", "idle", "success"}));
}

TEST_F(DatasetWorkerTest, APdfBecomesOneTextOfItsLinesAndACapitalSuffixIsText) {
    const QString pdf = dir.filePath("notes.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 12));
        painter.drawText(QPointF(200, 400), QStringLiteral("Sleep diary"));
        painter.drawText(QPointF(200, 800), QStringLiteral("Week two"));
    }
    runImport(pdf);
    ASSERT_EQ(messages.back(), QStringLiteral("success"));
    const QString text = fileTextOf(rows);
    EXPECT_TRUE(text.contains(QStringLiteral("Sleep diary\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));

    messages.clear();
    runImport(write("NOTES.PDF", QByteArray("plain words\n")));
    EXPECT_EQ(fileTextOf(rows), QStringLiteral("plain words\n"));
}

TEST_F(DatasetWorkerTest, AnExportWritesEitherFormOrReportsAnError) {
    models::DatasetRows one{std::make_shared<models::PreTrainTextJson>()};
    static_cast<models::PreTrainTextJson&>(*one.front()).text = QStringLiteral("甲");
    struct Case {
        models::DatasetRows rows;
        agent::DatasetExportWorker::Form form;
        QByteArray text;
    };
    const QList<Case> cases = {
        {{}, agent::DatasetExportWorker::Form::jsonArray, "[]"},
        {{}, agent::DatasetExportWorker::Form::jsonl, ""},
        {one, agent::DatasetExportWorker::Form::jsonl, "{\"text\":\"甲\"}\n"},
    };
    for (const Case& c : cases) {
        messages.clear();
        const QString path = dir.filePath(QStringLiteral("out.json"));
        runExport(path, c.rows, c.form);
        EXPECT_EQ(messages, (QStringList{"busy", "idle", "success"}));
        EXPECT_EQ(read(path), c.text);
    }
    messages.clear();
    write("blocker", "x");
    runExport(dir.filePath("blocker/out.jsonl"), one, agent::DatasetExportWorker::Form::jsonl);
    EXPECT_EQ(messages, (QStringList{"busy", "idle", "error"}));
}

}  // namespace

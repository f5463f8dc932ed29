// A practice release built from a generated bundle (medium: 10,000 resources, 40,000 relations,
// 2,000 rules, 20,000 evidence documents, 200,000 sections of about 1 KB, 10,000 bindings; run
// with --zareve_scale=5 for the large bundle), beside a bare SQLite load of the same rows and
// full-text rows through prepared statements in one transaction: the floor of a release build.
//
// "build_s" / "load_s": the wall time of one run. "max_ui_gap_ms": the longest gap between two
// ticks of a 16 ms timer on the UI thread meanwhile. "peak_rss_mb": the process's peak resident
// size so far (run one case at a time to read it per case).
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agent_benches/zareve/practice/builder/zareve_artifact_writer.h"
#include "agent_benches/zareve/practice/zareve_database_schema.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/platform/heap_tuning.h"
#include "process_memory.h"
#include "ui_gap.h"
#include "velmora/core/worker_thread.h"

namespace {

using velmora::ZareveColumns;
using velmora::ZareveSourceBundle;
using velmora::ZareveSourceRow;

int gScale = 1;

struct Payload {
    const char* type;
    const char* json;
};
constexpr Payload kPayloads[] = {
    {"atomic", R"({"action":"wash hands","steps":[1,2,3]})"},
    {"bundle", R"({"purpose":"sepsis bundle","window":3.5})"},
    {"solution", R"({"goal":"stabilise"})"},
    {"drug", R"({"genericName":"amoxicillin","doseUnit":"mg","dose":500})"},
    {"lab", R"({"specimen":"blood","unit":"mmol/L"})"},
    {"exam", R"({"modality":"CT"})"},
    {"therapy", R"({"method":"CBT"})"},
    {"nursing", R"({"measure":"turn every 2h"})"},
    {"rule", R"({"ruleIds":["rule.000001"]})"},
    {"evidence", R"({"evidenceIds":["ev.000001"]})"},
};

QString idOf(const char* prefix, int n) { return QString::asprintf("%s.%06d", prefix, n); }

// About `bytes` of prose that differs from row to row.
QString proseOf(int seed, int bytes) {
    static const char* kWords[] = {"patient",  "dose",    "monitor", "renal",    "hepatic",
                                   "adverse",  "therapy", "review",  "interval", "evidence",
                                   "clinical", "outcome", "risk",    "baseline", "follow-up"};
    QString out;
    out.reserve(bytes + 16);
    unsigned state = unsigned(seed) * 2654435761u + 1;
    while (out.size() < bytes) {
        state = state * 1103515245u + 12345u;
        out.append(QLatin1String(kWords[(state >> 16) % 15]));
        out.append(u' ');
    }
    return out;
}

// A row of `file`, its columns in the order given; every row of a file gives them alike.
ZareveSourceRow rowOf(const char* file, int row,
                      std::initializer_list<std::pair<QString, QString>> cells) {
    static std::map<std::string, std::shared_ptr<const ZareveColumns>> columnsOf;
    std::shared_ptr<const ZareveColumns>& columns = columnsOf[file];
    QStringList names, values;
    for (const auto& [name, value] : cells) {
        names.append(name);
        values.append(value);
    }
    if (!columns) columns = std::make_shared<const ZareveColumns>(names);
    return ZareveSourceRow{QString::fromLatin1(file), row, columns, std::move(values)};
}

ZareveSourceBundle generatedBundle(int scale) {
    const int resources = 10000 * scale;
    const int documents = 2 * resources;
    ZareveSourceBundle b;
    b.release.append(rowOf("release.csv", 2,
                           {{"release_id", "rel-bench"},
                            {"schema_version", "1"},
                            {"dataset_version", "7"},
                            {"scope_json", R"({"region":"cn"})"},
                            {"min_client_version", "1.0.0"},
                            {"rule_compiler_version", "rc-1"},
                            {"source_commit", "abc"},
                            {"released_at", "2026-01-01T00:00:00Z"},
                            {"base_release_id", ""}}));
    for (int i = 0; i < resources; ++i) {
        const Payload& p = kPayloads[i % 10];
        b.resources.append(
            rowOf("resources.csv", i + 2,
                  {{"resource_id", idOf("res", i)},
                   {"resource_type", p.type},
                   {"resource_subtype", i % 3 ? "" : "oral"},
                   {"name", "Resource " + QString::number(i)},
                   {"aliases_json", QStringLiteral(R"(["alias %1","别名 %1"])").arg(i)},
                   {"tags_json", R"(["tag-a","tag-b"])"},
                   {"scope_json", R"({"wards":["icu","er"],"adult":true})"},
                   {"payload_json", p.json},
                   {"evidence_json", QStringLiteral(R"(["%1"])").arg(idOf("ev", 2 * i))},
                   {"summary", proseOf(i, 120)},
                   {"indications", proseOf(i + 7, 60)},
                   {"resource_version", "1"},
                   {"lifecycle_status", "published"},
                   {"review_status", "approved"},
                   {"updated_at", "2026-01-01T00:00:00Z"}}));
    }
    for (int i = 0; i < 4 * resources; ++i) {
        b.relations.append(rowOf("relations.csv", i + 2,
                                 {{"relation_id", idOf("rel", i)},
                                  {"source_resource_id", idOf("res", i / 4)},
                                  {"target_resource_id", idOf("res", (i * 7 + 1) % resources)},
                                  {"relation_type", "includes"},
                                  {"sort_order", QString::number(i % 4)},
                                  {"is_required", i % 2 ? "true" : "false"},
                                  {"condition_json", i % 5 ? "" : R"({"age":{"min":18}})"}}));
    }
    for (int i = 0; i < resources / 5; ++i) {
        b.rules.append(
            rowOf("rules.csv", i + 2,
                  {{"rule_id", idOf("rule", i)},
                   {"rule_type", "interaction"},
                   {"severity", "high"},
                   {"expression", "a && b"},
                   {"message", "Check the interaction"},
                   {"resource_ids_json",
                    QStringLiteral(R"(["%1","%2"])").arg(idOf("res", i), idOf("res", i + 1))},
                   {"evidence_ids_json", QStringLiteral(R"(["%1"])").arg(idOf("ev", i))},
                   {"rule_version", "1"}}));
    }
    for (int i = 0; i < documents; ++i) {
        b.evidenceDocuments.append(rowOf("evidence_documents.csv", i + 2,
                                         {{"evidence_id", idOf("ev", i)},
                                          {"resource_id", idOf("res", i / 2)},
                                          {"resource_version", "1"},
                                          {"evidence_type", "guideline"},
                                          {"title", "Guideline " + QString::number(i)},
                                          {"authors_json", R"(["Wang","Li"])"},
                                          {"organization", "Society"},
                                          {"journal", "Journal"},
                                          {"doi", ""},
                                          {"pmid", ""},
                                          {"publication_year", "2024"},
                                          {"edition", ""},
                                          {"recommendation_grade", "A"},
                                          {"evidence_level", "1a"},
                                          {"license_status", "open"},
                                          {"extraction_status", "done"},
                                          {"source_url", ""},
                                          {"file_checksum", ""},
                                          {"keywords_json", R"(["k1","k2"])"},
                                          {"abstract", proseOf(i + 3, 200)},
                                          {"version", "1"}}));
    }
    for (int i = 0; i < 10 * documents; ++i) {
        b.evidenceSections.append(rowOf("evidence_sections.csv", i + 2,
                                        {{"section_id", idOf("sec", i)},
                                         {"evidence_id", idOf("ev", i / 10)},
                                         {"section_key", "s" + QString::number(i % 10)},
                                         {"heading", "Heading " + QString::number(i % 10)},
                                         {"content", proseOf(i, 1000)},
                                         {"text_hash", ""},
                                         {"page_start", "1"},
                                         {"page_end", "2"},
                                         {"paragraph_start", ""},
                                         {"paragraph_end", ""},
                                         {"evidence_level", ""},
                                         {"recommendation_grade", ""},
                                         {"version", "1"}}));
    }
    for (int i = 0; i < resources; ++i) {
        b.bindings.append(rowOf("bindings.csv", i + 2,
                                {{"binding_id", idOf("bind", i)},
                                 {"resource_id", idOf("res", i)},
                                 {"resource_version", "1"},
                                 {"target_system", "his"},
                                 {"target_type", "drug"},
                                 {"target_key_json", R"({"code":"X"})"},
                                 {"adapter_version", "v1"},
                                 {"binding_status", "active"}}));
    }
    return b;
}

const ZareveSourceBundle& bundle() {
    static const ZareveSourceBundle b = generatedBundle(gScale);
    return b;
}

// One table's statement and its rows as UTF-8 texts, NULL where empty.
struct BareTable {
    std::string sql;
    std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> textsOf(const ZareveSourceRow& row, const std::vector<const char*>& cols) {
    std::vector<std::string> out;
    out.reserve(cols.size());
    for (const char* c : cols) out.push_back(row.value(QString::fromLatin1(c)).toStdString());
    return out;
}

std::string insertOf(const char* table, const std::vector<const char*>& cols) {
    std::string names, marks;
    for (const char* c : cols) {
        names += (names.empty() ? "" : ", ") + std::string(c);
        marks += marks.empty() ? "?" : ", ?";
    }
    return std::string("INSERT INTO ") + table + "(" + names + ") VALUES (" + marks + ")";
}

// The same rows as the release, prepared outside the measured time.
const std::vector<BareTable>& bareTables() {
    static const std::vector<BareTable> tables = [] {
        const ZareveSourceBundle& b = bundle();
        std::vector<BareTable> out;
        const auto add = [&out](const char* table, const QList<ZareveSourceRow>& rows,
                                std::vector<const char*> cols, const char* sqlTable = nullptr,
                                std::vector<const char*> sqlCols = {}) {
            BareTable t{insertOf(sqlTable ? sqlTable : table, sqlCols.empty() ? cols : sqlCols),
                        {}};
            for (const ZareveSourceRow& r : rows) t.rows.push_back(textsOf(r, cols));
            out.push_back(std::move(t));
        };
        add("zareve_resources", b.resources,
            {"resource_id", "resource_type", "resource_subtype", "name", "aliases_json",
             "tags_json", "scope_json", "payload_json", "evidence_json", "summary", "indications",
             "resource_version", "lifecycle_status", "review_status", "updated_at"});
        add("fts", b.resources,
            {"resource_id", "name", "aliases_json", "tags_json", "summary", "indications"},
            "zareve_resource_fts",
            {"resource_id", "name", "aliases", "tags", "summary", "indications"});
        add("zareve_resource_relations", b.relations,
            {"relation_id", "source_resource_id", "target_resource_id", "relation_type",
             "sort_order", "is_required", "condition_json"});
        add("rules", b.rules,
            {"rule_id", "rule_type", "severity", "expression", "message", "resource_ids_json",
             "evidence_ids_json", "rule_version"},
            "zareve_rules",
            {"rule_id", "rule_type", "severity", "expression", "message", "resource_ids_json",
             "evidence_json", "rule_version"});
        add("zareve_evidence_documents", b.evidenceDocuments,
            {"evidence_id", "resource_id", "evidence_type", "title", "authors_json", "organization",
             "journal", "doi", "pmid", "publication_year", "edition", "recommendation_grade",
             "evidence_level", "license_status", "extraction_status", "source_url", "file_checksum",
             "version"});
        // The documents' full-text rows with their sections' headings and contents.
        BareTable fts{
            insertOf("zareve_evidence_fts", {"evidence_id", "title", "authors", "organization",
                                             "keywords", "abstract", "section_title", "excerpt"}),
            {}};
        for (qsizetype d = 0; d < b.evidenceDocuments.size(); ++d) {
            const ZareveSourceRow& r = b.evidenceDocuments[d];
            std::vector<std::string> row =
                textsOf(r, {"evidence_id", "title", "authors_json", "organization", "keywords_json",
                            "abstract"});
            std::string headings, contents;
            for (qsizetype s = d * 10; s < d * 10 + 10 && s < b.evidenceSections.size(); ++s) {
                headings += b.evidenceSections[s].value("heading").toStdString() + " ";
                contents += b.evidenceSections[s].value("content").toStdString() + " ";
            }
            row.push_back(headings);
            row.push_back(contents);
            fts.rows.push_back(std::move(row));
        }
        out.push_back(std::move(fts));
        add("zareve_evidence_sections", b.evidenceSections,
            {"section_id", "evidence_id", "section_key", "heading", "content", "text_hash",
             "page_start", "page_end", "paragraph_start", "paragraph_end", "evidence_level",
             "recommendation_grade", "version"});
        // The section hashes the build computes, here computed beforehand.
        for (std::size_t s = 0; s < out.back().rows.size(); ++s) {
            out.back().rows[s][5] =
                velmora::zareveSectionHash(b.evidenceSections[qsizetype(s)].value("content"))
                    .toStdString();
        }
        add("zareve_bindings", b.bindings,
            {"binding_id", "resource_id", "resource_version", "target_system", "target_type",
             "target_key_json", "adapter_version", "binding_status"});
        return out;
    }();
    return tables;
}

struct BareLoad {
    QString path;

    bool operator()() const {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA page_size = 4096");
        db.exec("PRAGMA journal_mode = DELETE");
        db.exec("PRAGMA synchronous = FULL");
        velmora::ZareveDatabaseSchema::create(db);
        db.exec("BEGIN IMMEDIATE");
        for (const BareTable& t : bareTables()) {
            SQLite::Statement insert(db, t.sql);
            for (const auto& row : t.rows) {
                insert.reset();
                for (std::size_t i = 0; i < row.size(); ++i) {
                    if (row[i].empty()) {
                        insert.bind(int(i) + 1);
                    } else {
                        insert.bindNoCopy(int(i) + 1, row[i]);
                    }
                }
                insert.exec();
            }
        }
        db.exec("COMMIT");
        return true;
    }
};

// The longest stall of a 16 ms heartbeat on the UI thread while `task` runs.
template <class T>
qint64 longestGapOf(QCoro::Task<T> task) {
    return bench_support::runMeasuringUiGap(std::move(task), std::chrono::milliseconds(16),
                                            std::chrono::minutes(30))
        .second;
}

void report(benchmark::State& state, const char* name, qint64 totalMs, qint64 worstGap) {
    state.counters[name] =
        double(totalMs) / 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["max_ui_gap_ms"] = double(worstGap);
    state.counters["peak_rss_mb"] = double(bench_support::peakResidentKiB()) / 1024;
}

void BM_ReleaseBuild(benchmark::State& state) {
    const ZareveSourceBundle& b = bundle();
    qint64 totalMs = 0, worstGap = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        QElapsedTimer clock;
        clock.start();
        worstGap = std::max(worstGap, longestGapOf(velmora::ZareveArtifactWriter().build(
                                          b, dir.filePath("release"))));
        totalMs += clock.elapsed();
    }
    report(state, "build_s", totalMs, worstGap);
}
BENCHMARK(BM_ReleaseBuild)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_BareSqliteLoad(benchmark::State& state) {
    bareTables();
    qint64 totalMs = 0, worstGap = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        QElapsedTimer clock;
        clock.start();
        worstGap = std::max(worstGap,
                            longestGapOf(velmora::runOnWorker(BareLoad{dir.filePath("bare.db")})));
        totalMs += clock.elapsed();
    }
    report(state, "load_s", totalMs, worstGap);
}
BENCHMARK(BM_BareSqliteLoad)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    // --zareve_scale=N multiplies every count (5: the large bundle, which CI does not run).
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--zareve_scale=", 15) == 0) {
            gScale = std::max(1, std::atoi(argv[i] + 15));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

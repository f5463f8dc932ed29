#include "agent_benches/zareve/practice/zareve_source_validator.h"

#include <gtest/gtest.h>

#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "framework/core/json/json.h"
#include "zareve_fixture.h"

namespace velmora {
namespace {

using velmora_testing::zareveBundleOf;
using velmora_testing::zareveFixtureFiles;
using velmora_testing::zareveHashOf;

const QByteArray kResourceHeader =
    "resource_id,resource_type,resource_subtype,name,aliases_json,tags_json,scope_json,"
    "payload_json,evidence_json,summary,indications,resource_version,lifecycle_status,"
    "review_status,updated_at\n";
const QByteArray kEvidenceHeader =
    "evidence_id,resource_id,resource_version,evidence_type,title,authors_json,organization,"
    "journal,doi,pmid,publication_year,edition,recommendation_grade,evidence_level,"
    "license_status,extraction_status,source_url,file_checksum,keywords_json,abstract,version\n";
const QByteArray kSectionHeader =
    "section_id,evidence_id,section_key,heading,content,text_hash,page_start,page_end,"
    "paragraph_start,paragraph_end,evidence_level,recommendation_grade,version\n";

// A resource row with a good payload for its type unless one is given.
QByteArray resource(const QByteArray& id, const QByteArray& type = "atomic",
                    const QByteArray& payload = "\"{\"\"action\"\":\"\"a\"\"}\"",
                    const QByteArray& version = "1", const QByteArray& lists = "[],[]",
                    const QByteArray& scope = "{}", const QByteArray& lifecycle = "draft",
                    const QByteArray& review = "pending",
                    const QByteArray& updated = "2026-01-01T00:00:00Z") {
    return id + "," + type + ",,Name," + lists + "," + scope + "," + payload + ",[],,," + version +
           "," + lifecycle + "," + review + "," + updated + "\n";
}

QByteArray evidence(const QByteArray& id, const QByteArray& resourceId = "res.a",
                    const QByteArray& type = "literature", const QByteArray& version = "1",
                    const QByteArray& authors = "[]", const QByteArray& keywords = "") {
    return id + "," + resourceId + ",1," + type + ",T," + authors + ",,,,,,,,,open,done,,," +
           keywords + ",," + version + "\n";
}

QByteArray section(const QByteArray& id, const QByteArray& evidenceId, const QByteArray& key,
                   const QByteArray& version = "1", const QByteArray& hash = "",
                   const QByteArray& pages = ",", const QByteArray& paragraphs = ",") {
    return id + "," + evidenceId + "," + key + ",H,Body," + hash + "," + pages + "," + paragraphs +
           ",,," + version + "\n";
}

struct Expected {
    const char* code;
    const char* file;
    int row;
    const char* column;
    const char* entityId;
};

TEST(ZareveSourceValidatorTest, ReportsOneFaultPerCodeInProductionOrder) {
    auto files = zareveFixtureFiles();
    files["resources.csv"] +=
        resource("BAD ID") + resource("res.c", "gizmo") +
        resource("res.d", "atomic", "\"{\"\"action\"\":\"\"a\"\"}\"", "0") +
        resource("res.e", "atomic", "\"{\"\"action\"\":\"\"a\"\"}\"", "1", "[],[]", "{}", "draft",
                 "pending", "2026-01-01T00:00:00") +
        resource("res.f", "atomic", "\"{\"\"action\"\":\"\"a\"\"}\"", "1", "{},[]") +
        resource("res.g", "atomic", "[") +
        resource("res.h", "drug", "\"{\"\"genericName\"\":\"\"\"\"}\"") +
        resource("res.i", "atomic", "\"{\"\"action\"\":\"\"a\"\"}\"", "1", "[],[]", "{}", "live") +
        resource("res.j", "atomic", "\"{\"\"action\"\":\"\"a\"\"}\"", "1", "[],[]", "{}", "draft",
                 "maybe");
    files["evidence_documents.csv"] += evidence("ev.1") + evidence("ev.3", "res.zz") +
                                       evidence("ev.4", "res.a", "blog") +
                                       evidence("ev.5", "res.a", "literature", "x") +
                                       evidence("ev.6", "res.a", "literature", "1", "{}");
    files["relations.csv"] +=
        "rel.1,res.a,res.b,r,0,true,\n"
        "rel.3,res.a,BAD ID,r,0,true,\n"
        "rel.4,res.a,res.b,r,-1,true,\n"
        "rel.5,res.a,res.b,r,0,yes,\n"
        "rel.6,res.a,res.b,r,0,true,[]\n";
    files["rules.csv"] +=
        "rule.1,interaction,high,e,m,[],[],1\n"
        "rule.2,interaction,huge,e,m,[],[],1\n"
        "rule.3,monitoring,low,e,m,[],[],\n"
        "rule.4,monitoring,low,e,m,{},[],1\n"
        "rule.5,monitoring,low,e,m,\"[\"\"res.zz\"\"]\",[],1\n"
        "rule.6,monitoring,low,e,m,[],\"[\"\"ev.zz\"\"]\",1\n";
    files["evidence_sections.csv"] +=
        section("sec.1", "ev.1", "other") + section("sec.3", "ev.zz", "k3") +
        section("sec.4", "ev.1", "k4", "0") + section("sec.5", "ev.1", "intro", "01") +
        section("sec.6", "ev.1", "k6", "1", "sha256:00") +
        section("sec.7", "ev.1", "k7", "1", "", "5,4") +
        section("sec.8", "ev.1", "k8", "1", "", ",", "3,");
    files["bindings.csv"] +=
        "Bind!,res.b,1,his,drug,{},v1,active\n"
        "bind.2,res.zz,1,his,drug,{},v1,active\n"
        "bind.3,res.b,-2,his,drug,{},v1,active\n"
        "bind.4,res.b,1,his,drug,[],v1,active\n"
        "bind.5,res.b,1,his,drug,{},,active\n";
    files["release.csv"] =
        "release_id,schema_version,dataset_version,scope_json,min_client_version,"
        "rule_compiler_version,source_commit,released_at\n"
        " ,0,abc,[],1.0,unavailable,c,yesterday\n";

    const ZareveValidationReport report = ZareveSourceValidator().validate(zareveBundleOf(files));
    const QList<Expected> expected = {
        {"ZAREVE_ID_001", "resources.csv", 4, "resource_id", "BAD ID"},
        {"ZAREVE_ENUM_001", "resources.csv", 5, "resource_type", "res.c"},
        {"ZAREVE_INT_001", "resources.csv", 6, "resource_version", "res.d"},
        {"ZAREVE_TIME_001", "resources.csv", 7, "updated_at", "res.e"},
        {"ZAREVE_JSON_002", "resources.csv", 8, "aliases_json", "res.f"},
        {"ZAREVE_JSON_001", "resources.csv", 9, "payload_json", "res.g"},
        {"ZAREVE_JSON_003", "resources.csv", 9, "payload_json", "res.g"},
        {"ZAREVE_PAYLOAD_001", "resources.csv", 10, "payload_json", "res.h"},
        {"ZAREVE_PAYLOAD_001", "resources.csv", 10, "payload_json", "res.h"},
        {"ZAREVE_ENUM_002", "resources.csv", 11, "lifecycle_status", "res.i"},
        {"ZAREVE_ENUM_003", "resources.csv", 12, "review_status", "res.j"},
        {"ZAREVE_ID_002", "evidence_documents.csv", 4, "evidence_id", "res.a"},
        {"ZAREVE_REF_004", "evidence_documents.csv", 5, "resource_id", "res.zz"},
        {"ZAREVE_ENUM_004", "evidence_documents.csv", 6, "evidence_type", "res.a"},
        {"ZAREVE_INT_001", "evidence_documents.csv", 7, "version", "res.a"},
        {"ZAREVE_JSON_004", "evidence_documents.csv", 8, "authors_json", "res.a"},
        {"ZAREVE_ID_003", "relations.csv", 4, "relation_id", "rel.1"},
        {"ZAREVE_REF_003", "relations.csv", 5, "target_resource_id", "rel.3"},
        {"ZAREVE_INT_002", "relations.csv", 6, "sort_order", "rel.4"},
        {"ZAREVE_BOOL_001", "relations.csv", 7, "is_required", "rel.5"},
        {"ZAREVE_JSON_005", "relations.csv", 8, "condition_json", "rel.6"},
        {"ZAREVE_ID_004", "rules.csv", 3, "rule_id", "rule.1"},
        {"ZAREVE_ENUM_005", "rules.csv", 4, "rule_type", "rule.2"},
        {"ZAREVE_INT_001", "rules.csv", 5, "rule_version", "rule.3"},
        {"ZAREVE_JSON_006", "rules.csv", 6, "resource_ids_json", "rule.4"},
        {"ZAREVE_REF_005", "rules.csv", 7, "resource_ids_json", "rule.5"},
        {"ZAREVE_REF_006", "rules.csv", 8, "evidence_ids_json", "rule.6"},
        {"ZAREVE_ID_007", "evidence_sections.csv", 4, "section_id", "ev.1"},
        {"ZAREVE_REF_007", "evidence_sections.csv", 5, "evidence_id", "ev.zz"},
        {"ZAREVE_INT_001", "evidence_sections.csv", 6, "version", "ev.1"},
        {"ZAREVE_ID_005", "evidence_sections.csv", 7, "section_key", "ev.1"},
        {"ZAREVE_HASH_001", "evidence_sections.csv", 8, "text_hash", "ev.1"},
        {"ZAREVE_RANGE_001", "evidence_sections.csv", 9, "page_start", "ev.1"},
        {"ZAREVE_RANGE_001", "evidence_sections.csv", 10, "paragraph_start", "ev.1"},
        {"ZAREVE_ID_006", "bindings.csv", 3, "binding_id", "res.b"},
        {"ZAREVE_REF_008", "bindings.csv", 4, "resource_id", "res.zz"},
        {"ZAREVE_INT_001", "bindings.csv", 5, "resource_version", "res.b"},
        {"ZAREVE_JSON_008", "bindings.csv", 6, "target_key_json", "res.b"},
        {"ZAREVE_BINDING_001", "bindings.csv", 7, "target_system", "res.b"},
        {"ZAREVE_ID_008", "release.csv", 2, "release_id", " "},
        {"ZAREVE_INT_001", "release.csv", 2, "schema_version", " "},
        {"ZAREVE_INT_001", "release.csv", 2, "dataset_version", " "},
        {"ZAREVE_TIME_001", "release.csv", 2, "released_at", " "},
        {"ZAREVE_JSON_007", "release.csv", 2, "scope_json", " "},
    };
    const QList<ZareveDiagnostic>& got = report.diagnostics();
    ASSERT_EQ(got.size(), expected.size() + 1);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(got[i].code, e.code) << i;
        EXPECT_EQ(got[i].severity, ZareveDiagnosticSeverity::error) << i;
        EXPECT_EQ(got[i].file, e.file) << i;
        EXPECT_EQ(got[i].row, e.row) << i;
        EXPECT_EQ(got[i].column, QString(e.column)) << i;
        EXPECT_EQ(got[i].entityId, QString(e.entityId)) << i;
    }
    const ZareveDiagnostic& warning = got.last();
    EXPECT_EQ(warning.code, "RULE_ENGINE_UNAVAILABLE");
    EXPECT_EQ(warning.severity, ZareveDiagnosticSeverity::warning);
    EXPECT_EQ(warning.entityId, std::nullopt);
    EXPECT_TRUE(report.hasErrors());

    const QStringList messages = {
        got[0].message,  got[7].message,  got[8].message,  got[25].message, got[26].message,
        got[27].message, got[30].message, got[32].message, got[39].message, got[40].message};
    EXPECT_EQ(messages,
              (QStringList{"Invalid or duplicate resource ID: BAD ID", "drug requires genericName",
                           "drug requires doseUnit", "Rule resource does not exist: res.zz",
                           "Rule evidence does not exist: ev.zz", "Duplicate evidence section ID",
                           "Duplicate evidence section version", "page_start/page_end is invalid",
                           "Release ID is required", "schema_version must be a positive integer"}));
}

TEST(ZareveSourceValidatorTest, FixtureIsValidAndAWarningKeepsItValid) {
    auto files = zareveFixtureFiles();
    EXPECT_EQ(
        framework::json::dump(ZareveSourceValidator().validate(zareveBundleOf(files)).toJson()),
        R"({"valid":true,"diagnostics":[]})");
    files["release.csv"].replace("rc-1", "unavailable");
    const ZareveValidationReport report = ZareveSourceValidator().validate(zareveBundleOf(files));
    EXPECT_FALSE(report.hasErrors());
    EXPECT_EQ(
        framework::json::dump(report.toJson()),
        R"({"valid":true,"diagnostics":[{"severity":"warning","code":"RULE_ENGINE_UNAVAILABLE",)"
        R"("file":"release.csv","row":2,"column":"rule_compiler_version",)"
        R"("message":"The Zareve rule evaluator is not available"}]})");
}

// The codes a single changed row yields, in order.
QStringList codesWith(const char* file, const QByteArray& header, const QByteArray& rows) {
    auto files = zareveFixtureFiles();
    files[file] = header + rows;
    QStringList codes;
    const auto report = ZareveSourceValidator().validate(zareveBundleOf(files));
    for (const ZareveDiagnostic& d : report.diagnostics()) codes.append(d.code);
    return codes;
}

TEST(ZareveSourceValidatorTest, EdgeCasesOfRowChecks) {
    const QByteArray keep =
        zareveFixtureFiles()["evidence_documents.csv"].mid(kEvidenceHeader.size());
    const QByteArray sections =
        zareveFixtureFiles()["evidence_sections.csv"].mid(kSectionHeader.size());
    struct Case {
        const char* name;
        const char* file;
        QByteArray header;
        QByteArray rows;
        QStringList codes;
    };
    const QList<Case> cases = {
        {"unknown type: no payload check",
         "resources.csv",
         kResourceHeader,
         zareveFixtureFiles()["resources.csv"].mid(kResourceHeader.size()) +
             resource("res.u", "unknown", "{}"),
         {"ZAREVE_ENUM_001"}},
        {"empty keywords pass",
         "evidence_documents.csv",
         kEvidenceHeader,
         keep + evidence("ev.7", "res.a", "literature", "1", "[]", ""),
         {}},
        {"empty authors",
         "evidence_documents.csv",
         kEvidenceHeader,
         keep + evidence("ev.7", "res.a", "literature", "1", ""),
         {"ZAREVE_JSON_001", "ZAREVE_JSON_004"}},
        {"bad keywords",
         "evidence_documents.csv",
         kEvidenceHeader,
         keep + evidence("ev.7", "res.a", "literature", "1", "[]", "{"),
         {"ZAREVE_JSON_001", "ZAREVE_JSON_004"}},
        {"pages 3 to empty",
         "evidence_sections.csv",
         kSectionHeader,
         sections + section("sec.9", "ev.1", "k9", "1", "", "3,"),
         {"ZAREVE_RANGE_001"}},
        {"pages 0 to 0",
         "evidence_sections.csv",
         kSectionHeader,
         sections + section("sec.9", "ev.1", "k9", "1", "", "0,0"),
         {}},
        {"pages -1 to 2",
         "evidence_sections.csv",
         kSectionHeader,
         sections + section("sec.9", "ev.1", "k9", "1", "", "-1,2"),
         {"ZAREVE_RANGE_001"}},
        {"hex version reads as 1",
         "evidence_sections.csv",
         kSectionHeader,
         sections + section("sec.9", "ev.1", "intro", " 0x1 "),
         {"ZAREVE_ID_005"}},
        {"same key, other version",
         "evidence_sections.csv",
         kSectionHeader,
         sections + section("sec.9", "ev.1", "intro", "2"),
         {}},
        {"good hash",
         "evidence_sections.csv",
         kSectionHeader,
         sections + section("sec.9", "ev.1", "k9", "1", zareveHashOf("Body")),
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codesWith(c.file, c.header, c.rows), c.codes) << c.name;
    }
}

TEST(ZareveSourceValidatorTest, UtcTimesFollowTheIsoReader) {
    const QList<std::pair<QByteArray, bool>> times = {
        {"2026-01-01T00:00:00Z", true},
        {"20260101T000000Z", true},
        {"2026-01-01 10Z", true},
        {"2026-01-01T10:30:00.123456789 Z", true},
        {"\"+012026-01-01T00:00:00,5Z\"", true},
        {"2026-01-01T00:00:00z", false},
        {"2026-01-01T00:00:00+00:00", false},
        {"2026-01-01Z", false},
    };
    for (const auto& [time, ok] : times) {
        auto files = zareveFixtureFiles();
        files["resources.csv"].replace("2026-01-01T00:00:00Z", time);
        const auto report = ZareveSourceValidator().validate(zareveBundleOf(files));
        EXPECT_EQ(report.hasErrors(), !ok) << time.constData();
    }
}

}  // namespace
}  // namespace velmora

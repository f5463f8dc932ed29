#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <functional>

#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "velmora/core/utils/compact_json.h"

namespace agent_benches {
namespace {

const std::string kChecksum = "sha256:" + std::string(64, 'c');

// A delivery of two resources over two sources, the second named in its batch form.
Json deliveryJson() {
    return Json::parse(R"({
      "schemaVersion": "zareve-authoring-delivery/v1",
      "draftId": "draft-1",
      "baseRevision": 0,
      "inputDigest": "sha256:)" +
                       std::string(64, 'd') + R"(",
      "specialtyProfile": "cardiology",
      "evidenceRefs": [
        {"sourceId": "source.pubmed-1", "batchId": "pubmed-1", "checksum": ")" +
                       kChecksum +
                       R"(", "locator": "PMID:1", "availability": "metadata_only"},
        {"sourceId": "s1", "batchId": "b7", "checksum": ")" +
                       kChecksum +
                       R"(", "locator": "PMID:7", "availability": "full_text_candidate"}
      ],
      "resources": [
        {"resourceId": "guideline.htn", "resourceType": "guideline", "name": " 高血压指南 ",
         "origin": "model", "payload": {"year": 2024, "title": "t", "nested": {"approved": true}},
         "sourceRefs": ["source.pubmed-1", "source.b7"], "uncertainties": []},
        {"resourceId": "drug.a", "resourceType": "drug", "name": "A", "origin": "editorial",
         "payload": {}, "sourceRefs": ["s1"], "uncertainties": ["剂量待核"]}
      ],
      "relations": [
        {"relationId": "r1", "sourceResourceId": "drug.a", "targetResourceId": "guideline.htn",
         "relationType": "recommendedBy"},
        {"relationId": "r2", "sourceResourceId": "drug.a", "targetResourceId": "drug.a",
         "relationType": "self"}
      ],
      "diagnostics": ["ok"]
    })");
}

QString readError(const Json& value) {
    try {
        ZareveAuthoringDelivery::fromJson(value);
    } catch (const ZareveFormatError& e) {
        return e.code();
    }
    return {};
}

TEST(ZareveDeliveryTest, RefusesWithTheProtocolsMessages) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        QString message;
    } cases[] = {
        {"valid", [](Json&) {}, ""},
        {"tenth key", [](Json& j) { j["extra"] = 1; }, "unknown or missing fields"},
        {"no diagnostics", [](Json& j) { j.erase("diagnostics"); }, "unknown or missing fields"},
        {"version", [](Json& j) { j["schemaVersion"] = "zareve-authoring-delivery/v2"; },
         "unsupported ZareveAuthoringDelivery version"},
        {"revision 1.0", [](Json& j) { j["baseRevision"] = 1.0; }, "invalid baseRevision"},
        {"revision -1", [](Json& j) { j["baseRevision"] = -1; }, "invalid baseRevision"},
        {"revision text", [](Json& j) { j["baseRevision"] = "1"; }, "invalid baseRevision"},
        {"no evidence", [](Json& j) { j["evidenceRefs"] = Json::array(); },
         "evidenceRefs must be non-empty"},
        {"evidence not list", [](Json& j) { j["evidenceRefs"] = Json::object(); },
         "evidenceRefs must be a list"},
        {"availability", [](Json& j) { j["evidenceRefs"][0]["availability"] = "full_text"; },
         "invalid availability"},
        {"checksum upper",
         [](Json& j) { j["evidenceRefs"][0]["checksum"] = "sha256:" + std::string(64, 'C'); },
         "checksum must be a SHA-256 digest"},
        {"no resources", [](Json& j) { j["resources"] = Json::array(); },
         "resources must be non-empty and unique"},
        {"repeated resource", [](Json& j) { j["resources"][1]["resourceId"] = "guideline.htn"; },
         "resources must be non-empty and unique"},
        {"one batch twice", [](Json& j) { j["evidenceRefs"][0]["batchId"] = "b7"; },
         "duplicate sourceId"},
        {"dangling source",
         [](Json& j) { j["resources"][1]["sourceRefs"] = Json::array({"source.other"}); },
         "resource has dangling source reference"},
        {"repeated relation", [](Json& j) { j["relations"][1]["relationId"] = "r1"; },
         "duplicate or dangling relation"},
        {"dangling relation", [](Json& j) { j["relations"][0]["targetResourceId"] = "missing"; },
         "duplicate or dangling relation"},
        {"no relations", [](Json& j) { j["relations"] = Json::array(); }, ""},
        {"protected top key",
         [](Json& j) { j["resources"][0]["payload"]["reviewStatus"] = "approved"; },
         "draft payload contains protected fields"},
        {"protected key nested",
         [](Json& j) { j["resources"][0]["payload"]["nested"]["reviewStatus"] = "x"; }, ""},
        {"identity key nested",
         [](Json& j) { j["resources"][0]["payload"]["nested"]["patientId"] = "p-1"; },
         "draft payload contains protected fields"},
        {"identity key in a list",
         [](Json& j) {
             j["resources"][1]["payload"]["cases"] = Json::array({{{"clinicalId", "c-1"}}});
         },
         "draft payload contains protected fields"},
        {"payload not object", [](Json& j) { j["resources"][0]["payload"] = Json::array(); },
         "object required"},
        {"blank name", [](Json& j) { j["resources"][0]["name"] = "   "; },
         "name must be non-empty text"},
        {"origin", [](Json& j) { j["resources"][0]["origin"] = "agent"; }, "unknown origin"},
        {"resource type id", [](Json& j) { j["resources"][0]["resourceType"] = "-x"; },
         "resourceType must be a stable ID"},
        {"uncertainty blank",
         [](Json& j) { j["resources"][0]["uncertainties"] = Json::array({" "}); },
         "uncertainties must contain non-empty strings"},
        {"input digest upper", [](Json& j) { j["inputDigest"] = "sha256:" + std::string(64, 'D'); },
         "inputDigest must be a SHA-256 digest"},
        {"draft id", [](Json& j) { j["draftId"] = "../x"; }, "draftId must be a stable ID"},
        {"relation keys", [](Json& j) { j["relations"][0].erase("relationType"); },
         "unknown or missing fields"},
        {"root", [](Json& j) { j = Json::array(); }, "object required"},
        {"deep payload",
         [](Json& j) {
             Json deep = 1;
             for (int i = 0; i < 60; ++i) deep = Json::array({deep});
             j["resources"][1]["payload"]["deep"] = deep;
         },
         "draft payload nested too deeply"},
        {"payload within the digest's depth",
         [](Json& j) {
             Json deep = 1;
             for (int i = 0; i < 50; ++i) deep = Json::array({deep});
             j["resources"][1]["payload"]["deep"] = deep;
         },
         ""},
    };
    for (const auto& c : cases) {
        Json j = deliveryJson();
        c.change(j);
        EXPECT_EQ(readError(j), c.message) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_EQ(zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(j).toJson()).size(),
                      64);
        }
    }
}

TEST(ZareveDeliveryTest, NormalisesSourceIdsToTheBatchFormAndReadsBackUnchanged) {
    const auto d = ZareveAuthoringDelivery::fromJson(deliveryJson());
    EXPECT_EQ(d.evidenceRefs[1].sourceId, "source.b7");
    EXPECT_EQ(d.resources[0].sourceRefs, QStringList({"source.pubmed-1", "source.b7"}));
    EXPECT_EQ(d.resources[1].sourceRefs, QStringList({"source.b7"}));
    EXPECT_EQ(d.resources[0].name, " 高血压指南 ");
    EXPECT_EQ(d.evidenceRefs[1].availability, ZareveEvidenceAvailability::metadataOnly);

    const Json written = d.toJson();
    EXPECT_EQ(written["evidenceRefs"][1].dump(),
              R"({"sourceId":"source.b7","batchId":"b7","checksum":")" + kChecksum +
                  R"(","locator":"PMID:7","availability":"metadata_only"})");
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "draftId", "baseRevision",
                                              "inputDigest", "specialtyProfile", "evidenceRefs",
                                              "resources", "relations", "diagnostics"}));
    EXPECT_EQ(written["resources"][0]["payload"].dump(),
              R"({"year":2024,"title":"t","nested":{"approved":true}})");
    const auto again = ZareveAuthoringDelivery::fromJson(written);
    EXPECT_EQ(again, d);
    EXPECT_EQ(again.toJson(), written);

    const auto stamped = d.withBaseRevision(4);
    EXPECT_EQ(stamped.baseRevision, 4);
    EXPECT_EQ(stamped.toJson().dump().find("\"baseRevision\":4"),
              written.dump().find("\"baseRevision\":0"));
}

TEST(ZareveDeliveryTest, DigestIsTheSha256OfTheCanonicalText) {
    // Keys sorted at every level, 1.0 kept whole, the quote and the backslash escaped.
    const Json small = Json::parse(
        R"({"b": [{"y": 1, "x": "\u00e9"}], "a": 1.0, "c": {"z": null, "\"q": "\\n"}})");
    EXPECT_EQ(velmora::compactJson(small, velmora::JsonKeyOrder::SortedUtf16),
              QByteArray("{\"a\":1.0,\"b\":[{\"x\":\"\xc3\xa9\",\"y\":1}],\"c\":{\"\\\"q\":"
                         "\"\\\\n\",\"z\":null}}"));
    EXPECT_EQ(zareveDraftDigestBody(small),
              "3e16b48ed5d012c5d9bb9d00b54e8cddeb14ef49fc23c4a13153cc62b512009f");
    const ZareveAuthoringEditor editor(ZareveAuthoringDelivery::fromJson(deliveryJson()));
    EXPECT_EQ(editor.digest(),
              "sha256:" + zareveDraftDigestBody(
                              ZareveAuthoringDelivery::fromJson(deliveryJson()).toJson()));
    EXPECT_TRUE(QRegularExpression("^sha256:[a-f0-9]{64}$").match(editor.digest()).hasMatch());

    // Only the quote, the backslash and characters below U+0020 are escaped.
    const Json text = std::string("q\"b\\\b\t\n\f\r\x01/\xc3\xa9\x7f");
    EXPECT_EQ(velmora::compactJson(text),
              QByteArray("\"q\\\"b\\\\\\b\\t\\n\\f\\r\\u0001/\xc3\xa9\x7f\""));
    Json withText = deliveryJson();
    withText["resources"][1]["payload"]["note"] = text;
    const auto d = ZareveAuthoringDelivery::fromJson(withText);
    EXPECT_EQ(zareveDraftDigestBody(d.toJson()),
              QString::fromLatin1(
                  QCryptographicHash::hash(
                      velmora::compactJson(d.toJson(), velmora::JsonKeyOrder::SortedUtf16),
                      QCryptographicHash::Sha256)
                      .toHex()));

    // 1.0 and 1 are different drafts.
    Json whole = deliveryJson();
    whole["resources"][1]["payload"]["dose"] = 1.0;
    Json integer = deliveryJson();
    integer["resources"][1]["payload"]["dose"] = 1;
    const auto asDouble = ZareveAuthoringDelivery::fromJson(whole).toJson();
    const auto asInteger = ZareveAuthoringDelivery::fromJson(integer).toJson();
    EXPECT_NE(velmora::compactJson(asDouble).indexOf("\"dose\":1.0}"), -1);
    EXPECT_NE(velmora::compactJson(asInteger).indexOf("\"dose\":1}"), -1);
    EXPECT_NE(zareveDraftDigestBody(asDouble), zareveDraftDigestBody(asInteger));

    // Key order inside a payload is not part of the draft; a changed value is.
    Json reordered = deliveryJson();
    reordered["resources"][0]["payload"] =
        Json::parse(R"({"title": "t", "year": 2024, "nested": {"approved": true}})");
    EXPECT_EQ(zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(reordered).toJson()),
              zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(deliveryJson()).toJson()));
    reordered["resources"][0]["payload"]["year"] = 2025;
    EXPECT_NE(zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(reordered).toJson()),
              zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(deliveryJson()).toJson()));
    EXPECT_EQ(zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(deliveryJson()).toJson()),
              zareveDraftDigestBody(ZareveAuthoringDelivery::fromJson(deliveryJson()).toJson()));
}

TEST(ZareveDeliveryTest, EditorTakesOnlyDeliveriesOfItsRevision) {
    Json first = deliveryJson();
    first["baseRevision"] = 9;
    ZareveAuthoringEditor editor(ZareveAuthoringDelivery::fromJson(first));
    EXPECT_EQ(editor.revision(), 0);
    const QString firstDigest = editor.digest();
    EXPECT_TRUE(firstDigest.startsWith("sha256:"));
    EXPECT_EQ(firstDigest.size(), 71);
    for (qint64 revision = 0; revision < 3; ++revision) {
        Json next = deliveryJson();
        next["baseRevision"] = revision;
        next["diagnostics"] = Json::array({"revision " + std::to_string(revision)});
        editor.acceptDelivery(ZareveAuthoringDelivery::fromJson(next));
    }
    EXPECT_EQ(editor.revision(), 3);
    EXPECT_NE(editor.digest(), firstDigest);
    const QString held = editor.digest();

    Json stale = deliveryJson();
    stale["baseRevision"] = 2;
    try {
        editor.acceptDelivery(ZareveAuthoringDelivery::fromJson(stale));
        ADD_FAILURE() << "took a stale delivery";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_authoring.delivery_conflict");
    }
    EXPECT_EQ(editor.revision(), 3);
    EXPECT_EQ(editor.delivery().diagnostics, QStringList({"revision 2"}));
    EXPECT_EQ(editor.digest(), held);
}

}  // namespace
}  // namespace agent_benches

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"

#include <QHash>
#include <QSet>
#include <array>
#include <limits>
#include <vector>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_fields.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "velmora/core/utils/compact_json.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 3> kOriginNames = {"model", "imported", "editorial"};
constexpr auto kDeliverySchema = "zareve-authoring-delivery/v1";
// The delivery, its list, the resource and the payload itself sit above a payload's values; the
// whole written draft must stay within what the digest encoder takes.
constexpr int kMaxPayloadDepth = framework::json::kMaxNesting - 8;

// Review state, lifecycle and server versions: refused where a payload begins, since nested
// objects may carry such words as domain data (a drug's approval, a guideline's publication).
const QSet<QString>& topLevelProtectedKeys() {
    static const QSet<QString> keys = {"reviewStatus",   "lifecycleStatus", "approved",
                                       "published",      "reviewerId",      "reviewedAt",
                                       "resourceVersion"};
    return keys;
}

// Patient, run and path identity: refused at any depth.
const QSet<QString>& identityKeys() {
    static const QSet<QString> keys = {"patientId", "clinicalId", "workspacePath", "runId",
                                       "sessionId"};
    return keys;
}

ZareveFormatError protocolError(const char* message) {
    return ZareveFormatError(QLatin1String(message));
}

// Walks the payload without recursing; an identity key anywhere, or a protected key on top,
// refuses it.
void checkPayloadKeys(const Json& payload) {
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        if (topLevelProtectedKeys().contains(QString::fromStdString(it.key()))) {
            throw protocolError("draft payload contains protected fields");
        }
    }
    std::vector<std::pair<const Json*, int>> open = {{&payload, 0}};
    while (!open.empty()) {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (depth > kMaxPayloadDepth) {
            throw protocolError("draft payload nested too deeply");
        }
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                if (identityKeys().contains(QString::fromStdString(it.key()))) {
                    throw protocolError("draft payload contains protected fields");
                }
                open.push_back({&it.value(), depth + 1});
            }
        } else if (value->is_array()) {
            for (const Json& element : *value) open.push_back({&element, depth + 1});
        }
    }
}

}  // namespace

QString zareveWireName(ZareveEvidenceAvailability value) {
    return value == ZareveEvidenceAvailability::metadataOnly ? QStringLiteral("metadata_only")
                                                             : QStringLiteral("extracted_text");
}

QString zareveWireName(ZareveDraftOrigin value) { return zareveNameOf(kOriginNames, value); }

Json ZareveSourceRef::toJson() const {
    Json j = Json::object();
    j["sourceId"] = sourceId;
    j["batchId"] = batchId;
    j["checksum"] = checksum;
    j["locator"] = locator;
    j["availability"] = zareveWireName(availability);
    return j;
}

ZareveSourceRef ZareveSourceRef::fromJson(const Json& value) {
    const Json o = zareve_fields::object(
        value, {{"sourceId", "batchId", "checksum", "locator", "availability"}});
    ZareveSourceRef ref;
    const QString availability = zareve_fields::text(o, "availability");
    if (availability == QLatin1String("metadata_only") ||
        availability == QLatin1String("full_text_candidate")) {
        ref.availability = ZareveEvidenceAvailability::metadataOnly;
    } else if (availability == QLatin1String("extracted_text")) {
        ref.availability = ZareveEvidenceAvailability::extractedText;
    } else {
        throw protocolError("invalid availability");
    }
    ref.sourceId = zareve_fields::id(o, "sourceId");
    ref.batchId = zareve_fields::id(o, "batchId");
    ref.checksum = zareve_fields::sha256(o, "checksum");
    ref.locator = zareve_fields::text(o, "locator");
    return ref;
}

Json ZareveDraftResource::toJson() const {
    Json j = Json::object();
    j["resourceId"] = resourceId;
    j["resourceType"] = resourceType;
    j["name"] = name;
    j["origin"] = zareveWireName(origin);
    j["payload"] = payload;
    j["sourceRefs"] = sourceRefs;
    j["uncertainties"] = uncertainties;
    return j;
}

ZareveDraftResource ZareveDraftResource::fromJson(const Json& value) {
    const Json o = zareve_fields::object(value, {{"resourceId", "resourceType", "name", "origin",
                                                  "payload", "sourceRefs", "uncertainties"}});
    ZareveDraftResource resource;
    const auto payload = o.find("payload");
    resource.payload = zareve_fields::object(*payload);
    checkPayloadKeys(resource.payload);
    resource.resourceId = zareve_fields::id(o, "resourceId");
    resource.resourceType = zareve_fields::id(o, "resourceType");
    resource.name = zareve_fields::text(o, "name");
    const auto origin = o.find("origin");
    const auto originValue =
        origin->is_string()
            ? zareveValueNamed<ZareveDraftOrigin>(
                  kOriginNames, framework::json::utf8Text(origin->get<std::string>()))
            : std::nullopt;
    if (!originValue) throw protocolError("unknown origin");
    resource.origin = *originValue;
    resource.sourceRefs = zareve_fields::stringList(o, "sourceRefs");
    resource.uncertainties = zareve_fields::stringList(o, "uncertainties");
    return resource;
}

Json ZareveDraftRelation::toJson() const {
    Json j = Json::object();
    j["relationId"] = relationId;
    j["sourceResourceId"] = sourceResourceId;
    j["targetResourceId"] = targetResourceId;
    j["relationType"] = relationType;
    return j;
}

ZareveDraftRelation ZareveDraftRelation::fromJson(const Json& value) {
    const Json o = zareve_fields::object(
        value, {{"relationId", "sourceResourceId", "targetResourceId", "relationType"}});
    return {zareve_fields::id(o, "relationId"), zareve_fields::id(o, "sourceResourceId"),
            zareve_fields::id(o, "targetResourceId"), zareve_fields::id(o, "relationType")};
}

Json ZareveAuthoringDelivery::toJson() const {
    Json refs = Json::array();
    for (const auto& ref : evidenceRefs) refs.push_back(ref.toJson());
    Json resourceList = Json::array();
    for (const auto& resource : resources) resourceList.push_back(resource.toJson());
    Json relationList = Json::array();
    for (const auto& relation : relations) relationList.push_back(relation.toJson());
    Json j = Json::object();
    j["schemaVersion"] = kDeliverySchema;
    j["draftId"] = draftId;
    j["baseRevision"] = baseRevision;
    j["inputDigest"] = inputDigest;
    j["specialtyProfile"] = specialtyProfile;
    j["evidenceRefs"] = std::move(refs);
    j["resources"] = std::move(resourceList);
    j["relations"] = std::move(relationList);
    j["diagnostics"] = diagnostics;
    return j;
}

ZareveAuthoringDelivery ZareveAuthoringDelivery::fromJson(const Json& value) {
    const Json o = zareve_fields::object(
        value, {{"schemaVersion", "draftId", "baseRevision", "inputDigest", "specialtyProfile",
                 "evidenceRefs", "resources", "relations", "diagnostics"}});
    if (o.at("schemaVersion") != kDeliverySchema) {
        throw protocolError("unsupported ZareveAuthoringDelivery version");
    }
    ZareveAuthoringDelivery d;
    const Json& revision = o.at("baseRevision");
    if (revision.is_number_unsigned() &&
        revision.get<std::uint64_t>() <=
            static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
        d.baseRevision = static_cast<qint64>(revision.get<std::uint64_t>());
    } else if (revision.is_number_integer() && !revision.is_number_unsigned() &&
               revision.get<std::int64_t>() >= 0) {
        d.baseRevision = revision.get<std::int64_t>();
    } else {
        throw protocolError("invalid baseRevision");
    }
    for (const Json& ref : zareve_fields::list(o, "evidenceRefs")) {
        d.evidenceRefs.append(ZareveSourceRef::fromJson(ref));
    }
    if (d.evidenceRefs.isEmpty()) throw protocolError("evidenceRefs must be non-empty");
    QSet<QString> resourceIds;
    for (const Json& resource : zareve_fields::list(o, "resources")) {
        d.resources.append(ZareveDraftResource::fromJson(resource));
        resourceIds.insert(d.resources.last().resourceId);
    }
    if (d.resources.isEmpty() || resourceIds.size() != d.resources.size()) {
        throw protocolError("resources must be non-empty and unique");
    }

    // A resource may name a source by its batch form "source.<batchId>"; that form wins.
    // The references of each batch form, in order, so large drafts stay linear.
    QHash<QString, QList<qsizetype>> byBatchForm;
    for (qsizetype i = 0; i < d.evidenceRefs.size(); ++i) {
        byBatchForm[QStringLiteral("source.") + d.evidenceRefs[i].batchId].append(i);
    }
    QHash<QString, QString> alias;
    for (const auto& resource : d.resources) {
        for (const QString& entry : resource.sourceRefs) {
            const auto named = byBatchForm.constFind(entry);
            if (named == byBatchForm.constEnd()) continue;
            for (const qsizetype i : *named) {
                const auto& ref = d.evidenceRefs[i];
                if (ref.sourceId != entry) alias[ref.sourceId] = entry;
            }
        }
    }
    QSet<QString> sourceIds;
    for (auto& ref : d.evidenceRefs) {
        ref.sourceId = alias.value(ref.sourceId, ref.sourceId);
        if (sourceIds.contains(ref.sourceId)) throw protocolError("duplicate sourceId");
        sourceIds.insert(ref.sourceId);
    }
    for (auto& resource : d.resources) {
        for (QString& entry : resource.sourceRefs) {
            entry = alias.value(entry, entry);
            if (!sourceIds.contains(entry)) {
                throw protocolError("resource has dangling source reference");
            }
        }
    }

    QSet<QString> relationIds;
    for (const Json& relation : zareve_fields::list(o, "relations")) {
        d.relations.append(ZareveDraftRelation::fromJson(relation));
        const auto& r = d.relations.last();
        if (relationIds.contains(r.relationId) || !resourceIds.contains(r.sourceResourceId) ||
            !resourceIds.contains(r.targetResourceId)) {
            throw protocolError("duplicate or dangling relation");
        }
        relationIds.insert(r.relationId);
    }
    d.draftId = zareve_fields::id(o, "draftId");
    d.inputDigest = zareve_fields::sha256(o, "inputDigest");
    d.specialtyProfile = zareve_fields::id(o, "specialtyProfile");
    d.diagnostics = zareve_fields::stringList(o, "diagnostics");
    return d;
}

ZareveAuthoringDelivery ZareveAuthoringDelivery::withBaseRevision(qint64 revision) const {
    Json written = toJson();
    written["baseRevision"] = revision;
    return fromJson(written);
}

QString zareveDraftDigestBody(const Json& object) {
    return velmora::compactJsonSha256(object, velmora::JsonKeyOrder::SortedUtf16);
}

}  // namespace agent_benches

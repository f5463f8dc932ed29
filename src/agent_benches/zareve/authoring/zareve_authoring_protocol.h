#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

enum class ZareveEvidenceAvailability { metadataOnly, extractedText };
enum class ZareveDraftOrigin { model, imported, editorial };
// "metadata_only" or "extracted_text".
QString zareveWireName(ZareveEvidenceAvailability value);
QString zareveWireName(ZareveDraftOrigin value);

struct ZareveSourceRef {
    QString sourceId;
    QString batchId;
    QString checksum;
    QString locator;
    ZareveEvidenceAvailability availability = ZareveEvidenceAvailability::metadataOnly;

    Json toJson() const;
    static ZareveSourceRef fromJson(const Json& value);
    bool operator==(const ZareveSourceRef&) const = default;
};

struct ZareveDraftResource {
    QString resourceId;
    QString resourceType;
    QString name;
    ZareveDraftOrigin origin = ZareveDraftOrigin::model;
    // In the key order it was read with.
    Json payload = Json::object();
    QStringList sourceRefs;
    QStringList uncertainties;

    Json toJson() const;
    // Refuses the review, lifecycle and version keys at the top of the payload, and the identity
    // and path keys at any depth.
    static ZareveDraftResource fromJson(const Json& value);
    bool operator==(const ZareveDraftResource&) const = default;
};

struct ZareveDraftRelation {
    QString relationId;
    QString sourceResourceId;
    QString targetResourceId;
    QString relationType;

    Json toJson() const;
    static ZareveDraftRelation fromJson(const Json& value);
    bool operator==(const ZareveDraftRelation&) const = default;
};

// A knowledge draft ("zareve-authoring-delivery/v1"). Read strictly, with source ids normalised
// to their batch form where a resource names one, so a written delivery reads back unchanged.
struct ZareveAuthoringDelivery {
    QString draftId;
    qint64 baseRevision = 0;
    QString inputDigest;
    QString specialtyProfile;
    QList<ZareveSourceRef> evidenceRefs;
    QList<ZareveDraftResource> resources;
    QList<ZareveDraftRelation> relations;
    QStringList diagnostics;

    Json toJson() const;
    // Throws ZareveFormatError with the protocol's fixed messages.
    static ZareveAuthoringDelivery fromJson(const Json& value);
    // The delivery written with another base revision and read again.
    ZareveAuthoringDelivery withBaseRevision(qint64 revision) const;
    bool operator==(const ZareveAuthoringDelivery&) const = default;
};

// The draft digest body: the 64 lower-case hexadecimal digits of the SHA-256 of the object's
// canonical JSON (keys sorted by UTF-16 code units at every level), so the key order a model
// wrote into a payload does not change it. Throws framework::JsonFormatError for a value the
// canonical writer refuses (too deep, not finite).
QString zareveDraftDigestBody(const Json& object);

}  // namespace agent_benches

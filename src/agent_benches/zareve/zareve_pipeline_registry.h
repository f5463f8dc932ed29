#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

// One validation pipeline a specialty may use.
struct ZarevePipelineRegistryEntry {
    QString pipelineId;
    QString pipelineVersion;
    QString specialtyId;
    bool remoteDispatchEnabled = false;
    QString remoteDisabledReason;
    bool publishes = false;

    // pipelineId ":" pipelineVersion.
    QString key() const;
    // Strict; throws ZareveFormatError "zareve_pipeline_registry.<field>" for the first failure.
    static ZarevePipelineRegistryEntry fromJson(const Json& value);
    bool operator==(const ZarevePipelineRegistryEntry&) const = default;
};

// The pipelines per specialty ("zareve-pipeline-registry/v1"), in file order. Any deviation
// from the schema rejects the whole registry.
class ZarevePipelineRegistry {
public:
    // The bundled asset, or its older location when that one is missing. Throws
    // framework::IoError when neither exists, and the reader's errors.
    static QCoro::Task<ZarevePipelineRegistry> load();
    // Throws framework::JsonTypeError for a text that is no JSON and ZareveFormatError with the
    // registry's messages.
    static ZarevePipelineRegistry fromJsonString(const QByteArray& text);

    const QList<ZarevePipelineRegistryEntry>& entries() const { return _entries; }
    // Throws framework::StateError "zareve_pipeline_specialty_not_allowed" unless exactly one
    // entry serves the specialty.
    const ZarevePipelineRegistryEntry& requireForSpecialty(const QString& specialtyId) const;
    // What the bench shows in place of a normalize action for the specialty.
    QString normalizeAvailabilityNotice(const QString& specialtyId) const;

private:
    QList<ZarevePipelineRegistryEntry> _entries;
};

}  // namespace agent_benches

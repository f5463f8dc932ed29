#pragma once

#include <QString>

#include "models/resource/resource_manifest.h"
#include "models/resource/resource_metadata.h"
#include "models/resource/resource_origin.h"
#include "models/resource/resource_urn.h"

namespace models {

// The base of the registry's resource nodes (agents, skills, plug-ins, scenarios, knowledge
// bases). Two resources of any kinds are equal when their URNs are.
class Resource {
public:
    virtual ~Resource() = default;

    const ResourceUrn& urn() const { return _urn; }
    const ResourceOrigin& origin() const { return _origin; }
    const ResourceManifest& manifest() const { return _manifest; }
    const ResourceMetadata& metadata() const { return _metadata; }
    bool enabled() const { return _enabled; }

    const QString& name() const { return _urn.name(); }
    ResourceType type() const { return _urn.type(); }

    // "Resource(<urn>)"
    QString toString() const { return QStringLiteral("Resource(") + _urn.toString() + u')'; }
    bool operator==(const Resource& other) const { return _urn == other._urn; }

protected:
    Resource(ResourceUrn urn, ResourceOrigin origin, ResourceManifest manifest,
             ResourceMetadata metadata, bool enabled = true)
        : _urn(std::move(urn)),
          _origin(std::move(origin)),
          _manifest(std::move(manifest)),
          _metadata(std::move(metadata)),
          _enabled(enabled) {}
    Resource(const Resource&) = default;
    Resource& operator=(const Resource&) = default;

private:
    ResourceUrn _urn;
    ResourceOrigin _origin;
    ResourceManifest _manifest;
    ResourceMetadata _metadata;
    bool _enabled;
};

inline size_t qHash(const Resource& resource, size_t seed = 0) {
    return qHash(resource.urn(), seed);
}

}  // namespace models

#pragma once

#include "models/resource/resource.h"

namespace velmora {

// The node kinds of the resource graph without fields of their own (skills and knowledge bases
// have their own files).

class AgentResource : public models::Resource {
public:
    AgentResource(models::ResourceUrn urn, models::ResourceOrigin origin,
                  models::ResourceManifest manifest, models::ResourceMetadata metadata,
                  bool enabled = true)
        : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata),
                   enabled) {}
};

class PluginResource : public models::Resource {
public:
    PluginResource(models::ResourceUrn urn, models::ResourceOrigin origin,
                   models::ResourceManifest manifest, models::ResourceMetadata metadata,
                   bool enabled = true)
        : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata),
                   enabled) {}
};

class ScenarioResource : public models::Resource {
public:
    ScenarioResource(models::ResourceUrn urn, models::ResourceOrigin origin,
                     models::ResourceManifest manifest, models::ResourceMetadata metadata,
                     bool enabled = true)
        : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata),
                   enabled) {}
};

}  // namespace velmora

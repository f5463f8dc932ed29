#pragma once

#include "models/resource/resource.h"

namespace velmora {

// A skill as a node of the resource graph.
class SkillResource : public models::Resource {
public:
    SkillResource(models::ResourceUrn urn, models::ResourceOrigin origin,
                  models::ResourceManifest manifest, models::ResourceMetadata metadata,
                  bool enabled = true)
        : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata),
                   enabled) {}
};

}  // namespace velmora

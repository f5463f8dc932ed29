#pragma once

#include <QString>

#include "models/resource/resource_urn.h"

namespace velmora {

enum class ResourceEdgeKind { exposes, requires_ };

// "ResourceEdgeKind.exposes" or "ResourceEdgeKind.requires".
QString resourceEdgeKindText(ResourceEdgeKind kind);

// A directed edge of the resource graph. Edge sets hold edge objects: equal edges may both be
// held, and one is removed only as the very object that was added.
struct ResourceEdge {
    models::ResourceUrn from;
    models::ResourceUrn to;
    ResourceEdgeKind kind;

    // "Edge(<kind>: <from> → <to>)".
    QString toString() const;

    bool operator==(const ResourceEdge& other) const {
        return from == other.from && to == other.to && kind == other.kind;
    }
};

}  // namespace velmora

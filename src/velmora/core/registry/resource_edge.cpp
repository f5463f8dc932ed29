#include "velmora/core/registry/resource_edge.h"

namespace velmora {

QString resourceEdgeKindText(ResourceEdgeKind kind) {
    return kind == ResourceEdgeKind::exposes ? QStringLiteral("ResourceEdgeKind.exposes")
                                             : QStringLiteral("ResourceEdgeKind.requires");
}

QString ResourceEdge::toString() const {
    return QStringLiteral("Edge(") + resourceEdgeKindText(kind) + QStringLiteral(": ") +
           from.toString() + QStringLiteral(" → ") + to.toString() + u')';
}

}  // namespace velmora

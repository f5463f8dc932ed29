#include "models/resource/resource_origin.h"

namespace models {

const ResourceOrigin& ResourceOrigin::localFiles() {
    static const ResourceOrigin origin{ResourceOriginKind::local, std::nullopt};
    return origin;
}

QString ResourceOrigin::toString() const {
    switch (kind) {
        case ResourceOriginKind::harness:
            return QStringLiteral("harness(") + sourceId.value_or(QString()) + u')';
        case ResourceOriginKind::market:
            return QStringLiteral("market()");
        case ResourceOriginKind::local:
            return QStringLiteral("local()");
        case ResourceOriginKind::builtin:
            return QStringLiteral("builtin");
        case ResourceOriginKind::aiGenerated:
            return QStringLiteral("aiGenerated");
    }
    return {};
}

}  // namespace models

#include "velmora/core/artifact/artifact.h"

namespace velmora {

QString artifactTypeText(ArtifactType type) {
    return type == ArtifactType::code ? QStringLiteral("ArtifactType.code")
                                      : QStringLiteral("ArtifactType.document");
}

QString artifactStatusText(ArtifactStatus status) {
    return status == ArtifactStatus::created ? QStringLiteral("ArtifactStatus.created")
                                             : QStringLiteral("ArtifactStatus.modified");
}

}  // namespace velmora

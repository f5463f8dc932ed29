#pragma once

#include <QString>

namespace velmora {

enum class ArtifactType { code, document };
enum class ArtifactStatus { created, modified };

// "ArtifactType.code", "ArtifactStatus.created".
QString artifactTypeText(ArtifactType type);
QString artifactStatusText(ArtifactStatus status);

// A file that an agent created or changed during a session, with the size of its change.
struct Artifact {
    QString id;
    QString sessionId;
    QString path;
    ArtifactType type = ArtifactType::document;
    ArtifactStatus status = ArtifactStatus::created;
    qint64 additions = 0;
    qint64 deletions = 0;
    bool operator==(const Artifact&) const = default;
};

// A change of one artifact.
struct ArtifactEvent {
    QString artifactId;
    ArtifactStatus status = ArtifactStatus::created;
    bool operator==(const ArtifactEvent&) const = default;
};

}  // namespace velmora

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "velmora/core/artifact/artifact.h"

namespace velmora {

// The artifact registry of one sandbox: artifacts by session and by id, and the change events.
// Every artifact store builds one; nothing records into it yet.
class ArtifactService {
public:
    const QHash<QString, QList<Artifact>>& artifactsBySession() const { return _bySession; }
    const QHash<QString, Artifact>& artifactsById() const { return _byId; }
    const QList<ArtifactEvent>& events() const { return _events; }

private:
    QHash<QString, QList<Artifact>> _bySession;
    QHash<QString, Artifact> _byId;
    QList<ArtifactEvent> _events;
};

}  // namespace velmora

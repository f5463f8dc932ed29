#include "velmora/stores/artifact_store.h"

#include <QStringList>

namespace velmora {

namespace {

template <class Keep>
QList<Artifact> keepIf(const QList<Artifact>& artifacts, Keep keep) {
    QList<Artifact> out;
    for (const Artifact& artifact : artifacts) {
        if (keep(artifact)) out.append(artifact);
    }
    return out;
}

}  // namespace

QList<Artifact> ArtifactStore::filteredArtifacts() const {
    return keepIf(_artifacts, [this](const Artifact& a) {
        return (!_filterType || a.type == *_filterType) &&
               a.path.contains(_searchQuery, Qt::CaseInsensitive);
    });
}

QMap<ArtifactType, QList<Artifact>> ArtifactStore::artifactsByType() const {
    QMap<ArtifactType, QList<Artifact>> out;
    for (const Artifact& artifact : _artifacts) out[artifact.type].append(artifact);
    return out;
}

QList<Artifact> ArtifactStore::codeArtifacts() const {
    return keepIf(_artifacts, [](const Artifact& a) { return a.type == ArtifactType::code; });
}

QList<Artifact> ArtifactStore::documentArtifacts() const {
    return keepIf(_artifacts, [](const Artifact& a) { return a.type == ArtifactType::document; });
}

QList<Artifact> ArtifactStore::modifiedArtifacts() const {
    return keepIf(_artifacts,
                  [](const Artifact& a) { return a.status == ArtifactStatus::modified; });
}

QList<Artifact> ArtifactStore::createdArtifacts() const {
    return keepIf(_artifacts,
                  [](const Artifact& a) { return a.status == ArtifactStatus::created; });
}

qint64 ArtifactStore::totalAdditions() const {
    qint64 total = 0;
    for (const Artifact& artifact : _artifacts) total += artifact.additions;
    return total;
}

qint64 ArtifactStore::totalDeletions() const {
    qint64 total = 0;
    for (const Artifact& artifact : _artifacts) total += artifact.deletions;
    return total;
}

QString ArtifactStore::toString() const {
    return QStringList{
        QStringLiteral("currentSessionId: null"),
        QStringLiteral("artifacts: %1").arg(_artifacts.size()),
        QStringLiteral("selectedArtifact: null"),
        QStringLiteral("summary: null"),
        QStringLiteral("isLoading: false"),
        QStringLiteral("errorMessage: null"),
        QStringLiteral("filterType: ") +
            (_filterType ? artifactTypeText(*_filterType) : QStringLiteral("null")),
        QStringLiteral("searchQuery: ") + _searchQuery,
        QStringLiteral("recentEvents: %1").arg(_recentEvents.size()),
        QStringLiteral("filteredArtifacts: %1").arg(filteredArtifacts().size()),
        QStringLiteral("artifactsByType: %1").arg(artifactsByType().size()),
        QStringLiteral("codeArtifacts: %1").arg(codeArtifacts().size()),
        QStringLiteral("documentArtifacts: %1").arg(documentArtifacts().size()),
        QStringLiteral("modifiedArtifacts: %1").arg(modifiedArtifacts().size()),
        QStringLiteral("createdArtifacts: %1").arg(createdArtifacts().size()),
        QStringLiteral("totalAdditions: %1").arg(totalAdditions()),
        QStringLiteral("totalDeletions: %1").arg(totalDeletions()),
        QStringLiteral("hasChanges: ") + (hasChanges() ? "true" : "false"),
        QStringLiteral("artifactCount: %1").arg(artifactCount()),
    }
        .join(u'\n');
}

}  // namespace velmora

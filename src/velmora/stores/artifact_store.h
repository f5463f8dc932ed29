#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

#include "velmora/core/artifact/artifact.h"
#include "velmora/core/artifact/artifact_service.h"

namespace velmora {

// The observable artifacts of one chat sandbox: lists by kind and state, the sums of the
// changes, a type filter and a search query. One per sandbox scope; nothing fills it yet.
class ArtifactStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> currentSessionId READ currentSessionId CONSTANT)
    Q_PROPERTY(QList<velmora::Artifact> artifacts READ artifacts NOTIFY artifactsChanged)
    Q_PROPERTY(std::optional<velmora::Artifact> selectedArtifact READ selectedArtifact CONSTANT)
    Q_PROPERTY(std::optional<QString> summary READ summary CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage CONSTANT)
    Q_PROPERTY(
        std::optional<velmora::ArtifactType> filterType READ filterType NOTIFY artifactsChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY artifactsChanged)
    Q_PROPERTY(QList<velmora::ArtifactEvent> recentEvents READ recentEvents CONSTANT)
    Q_PROPERTY(
        QList<velmora::Artifact> filteredArtifacts READ filteredArtifacts NOTIFY artifactsChanged)
    Q_PROPERTY(QMap<velmora::ArtifactType, QList<velmora::Artifact>> artifactsByType READ
                   artifactsByType NOTIFY artifactsChanged)
    Q_PROPERTY(QList<velmora::Artifact> codeArtifacts READ codeArtifacts NOTIFY artifactsChanged)
    Q_PROPERTY(
        QList<velmora::Artifact> documentArtifacts READ documentArtifacts NOTIFY artifactsChanged)
    Q_PROPERTY(
        QList<velmora::Artifact> modifiedArtifacts READ modifiedArtifacts NOTIFY artifactsChanged)
    Q_PROPERTY(
        QList<velmora::Artifact> createdArtifacts READ createdArtifacts NOTIFY artifactsChanged)
    Q_PROPERTY(qint64 totalAdditions READ totalAdditions NOTIFY artifactsChanged)
    Q_PROPERTY(qint64 totalDeletions READ totalDeletions NOTIFY artifactsChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY artifactsChanged)
    Q_PROPERTY(qint64 artifactCount READ artifactCount NOTIFY artifactsChanged)

public:
    explicit ArtifactStore(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<QString> currentSessionId() const { return std::nullopt; }
    const QList<Artifact>& artifacts() const { return _artifacts; }
    std::optional<Artifact> selectedArtifact() const { return std::nullopt; }
    std::optional<QString> summary() const { return std::nullopt; }
    bool isLoading() const { return false; }
    std::optional<QString> errorMessage() const { return std::nullopt; }
    const std::optional<ArtifactType>& filterType() const { return _filterType; }
    const QString& searchQuery() const { return _searchQuery; }
    const QList<ArtifactEvent>& recentEvents() const { return _recentEvents; }

    // The artifacts of the type filter whose path holds the query (any letter case); all of
    // them without a filter and with an empty query.
    QList<Artifact> filteredArtifacts() const;
    QMap<ArtifactType, QList<Artifact>> artifactsByType() const;
    QList<Artifact> codeArtifacts() const;
    QList<Artifact> documentArtifacts() const;
    QList<Artifact> modifiedArtifacts() const;
    QList<Artifact> createdArtifacts() const;
    qint64 totalAdditions() const;
    qint64 totalDeletions() const;
    bool hasChanges() const { return totalAdditions() > 0 || totalDeletions() > 0; }
    qint64 artifactCount() const { return _artifacts.size(); }

    const ArtifactService& service() const { return _service; }

    // The observables, then the computed values, one "name: value" per line.
    QString toString() const;

Q_SIGNALS:
    void artifactsChanged();

private:
    ArtifactService _service;
    QList<Artifact> _artifacts;
    std::optional<ArtifactType> _filterType;
    QString _searchQuery;
    QList<ArtifactEvent> _recentEvents;
};

}  // namespace velmora

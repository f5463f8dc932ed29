#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "agent_benches/zareve/zareve_bench_records.h"

namespace client {

// Builds a library's local database candidates and activates one. `build` writes the draft as
// the seven CSV files of a source bundle, validates and compiles it, and records the revision
// under zareve-candidates/<draft key>/revision-<n>/ (assembled in a ".tmp" sibling, renamed
// whole); the same request again answers the recorded revision. `activate` checks a candidate's
// id, digest and SQLite integrity and swaps it in as build/zareve.db, putting the previous file
// back when the swap fails. Builds and activations of one library run one at a time. Failures:
// framework::StateError and agent_benches::ZareveFormatError "zareve_authoring.candidate_…", the
// compiler's and the disk's own. UI thread; the file work runs on workers.
class ResearchZareveCandidateBuildPort
    : public agent_benches::ZareveAuthoringCandidateBuildPort,
      public agent_benches::ZareveAuthoringCandidateActivationPort {
public:
    ResearchZareveCandidateBuildPort(QString root,
                                     agent_benches::ZareveAuthoringSyncBinding binding);

    QCoro::Task<agent_benches::ZareveAuthoringCandidateBuildArtifact> build(
        agent_benches::ZareveAuthoringCandidateBuildRequest request) override;
    QCoro::Task<void> activate(
        agent_benches::ZareveAuthoringCandidateBuildArtifact artifact) override;

    // Characters outside [A-Za-z0-9._:-] become "-", lower-cased; "draft-" before a result
    // that does not begin with a letter or digit, else cut to 120 characters.
    static QString safeId(const QString& text);
    // "sha256:" over each file's path below `directory` (beginning "/") and bytes, in path
    // order. Throws framework::IoError. Any thread.
    static QString directoryDigest(const QString& directory);
    // The seven files of the request's source bundle, by file name, in writing order. Throws
    // framework::StateError when a resource names a source without exactly one reference.
    static QList<std::pair<QString, QByteArray>> sourceBundleFiles(
        const agent_benches::ZareveAuthoringCandidateBuildRequest& request);

    // What killed builds and activations left in every library below `knowledgeBasesDir`: the
    // "revision-<n>.tmp" folders of any revision under zareve-candidates/<draft key>/, and
    // build/zareve.db.tmp. Recorded revisions and the active database stay. Never throws: what
    // cannot be removed is logged and left. Any thread, while no build or activation runs.
    static void removeAbandonedBuilds(const QString& knowledgeBasesDir);

private:
    QString _root;
    agent_benches::ZareveAuthoringSyncBinding _binding;
};

}  // namespace client

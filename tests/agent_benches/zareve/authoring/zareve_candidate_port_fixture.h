#pragma once

#include <QString>

#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"

namespace agent_benches_testing {

// Candidate build and activation over real files: `build` writes the small valid practice bundle
// into a real SQLite database with the release writer and answers its "sha256:" digest; `activate`
// checks that digest and "PRAGMA integrity_check" before copying the database to
// <root>/build/zareve.db. Failures are framework::StateError with the host's codes.
class SqliteCandidatePort : public agent_benches::ZareveAuthoringCandidateBuildPort,
                            public agent_benches::ZareveAuthoringCandidateActivationPort {
public:
    explicit SqliteCandidatePort(QString root) : _root(std::move(root)) {}

    // Answers another digest than the request's, as if the draft changed during the build.
    bool answerStaleDigest = false;
    int builds = 0;

    QCoro::Task<agent_benches::ZareveAuthoringCandidateBuildArtifact> build(
        agent_benches::ZareveAuthoringCandidateBuildRequest request) override;
    QCoro::Task<void> activate(
        agent_benches::ZareveAuthoringCandidateBuildArtifact artifact) override;

    // The database file a candidate of that revision was built into.
    QString databasePath(qint64 revision) const;
    QString activePath() const;

private:
    QString _root;
};

}  // namespace agent_benches_testing

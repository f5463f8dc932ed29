#include "zareve_candidate_port_fixture.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "agent_benches/zareve/common/zareve_digest.h"
#include "agent_benches/zareve/practice/builder/zareve_artifact_writer.h"
#include "agent_benches/zareve/practice/zareve_fixture.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "framework/core/errors.h"

namespace agent_benches_testing {

namespace {

QString fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return agent_benches::zareveSha256Digest(file.readAll());
}

}  // namespace

QString SqliteCandidatePort::databasePath(qint64 revision) const {
    return QDir(_root).filePath(QStringLiteral("candidates/%1/zareve.db").arg(revision));
}

QString SqliteCandidatePort::activePath() const {
    return QDir(_root).filePath(QStringLiteral("build/zareve.db"));
}

QCoro::Task<agent_benches::ZareveAuthoringCandidateBuildArtifact> SqliteCandidatePort::build(
    agent_benches::ZareveAuthoringCandidateBuildRequest request) {
    ++builds;
    const QString output = QFileInfo(databasePath(request.localRevision)).path();
    QDir(output).removeRecursively();
    QDir().mkpath(QFileInfo(output).path());
    const velmora::ZareveArtifactWriter writer;
    QCoro::Task<velmora::ZareveBuildResult> building = writer.build(
        velmora_testing::zareveBundleOf(velmora_testing::zareveFixtureFiles()), output);
    const velmora::ZareveBuildResult built = co_await std::move(building);
    const QString digest = fileDigest(built.databasePath);
    const QString prefix =
        QStringLiteral("candidate:%1:%2:").arg(request.delivery.draftId).arg(request.localRevision);
    co_return agent_benches::ZareveAuthoringCandidateBuildArtifact{
        request.localRevision,
        answerStaleDigest ? QStringLiteral("sha256:") + QString(64, QChar('f'))
                          : request.localDigest,
        {prefix + QStringLiteral("source-bundle"), digest},
        {prefix + QStringLiteral("zareve.sqlite"), digest},
        digest,
        built.manifest.resourceCount,
        {}};
}

QCoro::Task<void> SqliteCandidatePort::activate(
    agent_benches::ZareveAuthoringCandidateBuildArtifact artifact) {
    const QString path = databasePath(artifact.localRevision);
    if (fileDigest(path) != artifact.databaseSha256) {
        throw framework::StateError(
            QStringLiteral("zareve_authoring.candidate_activation_checksum_mismatch"));
    }
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        if (db.execAndGet("PRAGMA integrity_check").getString() != "ok") {
            throw framework::StateError(
                QStringLiteral("zareve_authoring.candidate_activation_integrity_failed"));
        }
    }
    QDir().mkpath(QFileInfo(activePath()).path());
    QFile::remove(activePath());
    if (!QFile::copy(path, activePath())) throw framework::IoError(activePath());
    co_return;
}

}  // namespace agent_benches_testing

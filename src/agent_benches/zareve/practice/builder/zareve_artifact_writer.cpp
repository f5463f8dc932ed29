#include "agent_benches/zareve/practice/builder/zareve_artifact_writer.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <mutex>

#include "agent_benches/zareve/practice/builder/zareve_database_compiler.h"
#include "agent_benches/zareve/practice/zareve_database_schema.h"
#include "agent_benches/zareve/practice/zareve_job.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_source_validator.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/package/package_digest.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/utils/compact_json.h"

namespace velmora {

namespace {

const QString kZareveProfileName = QStringLiteral("development");

QByteArray zareveCanonicalLine(const framework::Json& value) {
    return compactJson(value, JsonKeyOrder::SortedUtf16) + '\n';
}

ZareveBuildManifest zareveManifestOf(const ZareveSourceRow& release,
                                     const ZareveCompileResult& counts,
                                     const QString& databaseSha256) {
    const QString base = release.value(QStringLiteral("base_release_id"));
    ZareveBuildManifest m;
    m.releaseId = release.value(QStringLiteral("release_id"));
    if (!base.isEmpty()) m.baseReleaseId = base;
    m.schemaVersion =
        readZareveInteger(release.value(QStringLiteral("schema_version"))).value_or(0);
    m.datasetVersion =
        readZareveInteger(release.value(QStringLiteral("dataset_version"))).value_or(0);
    m.ruleCompilerVersion = release.value(QStringLiteral("rule_compiler_version"));
    m.resourceCount = counts.resourceCount;
    m.relationCount = counts.relationCount;
    m.ruleCount = counts.ruleCount;
    m.evidenceDocumentCount = counts.evidenceDocumentCount;
    m.evidenceSectionCount = counts.evidenceSectionCount;
    m.databaseSha256 = databaseSha256;
    m.sourceCommit = release.value(QStringLiteral("source_commit"));
    m.releasedAt = release.value(QStringLiteral("released_at"));
    m.minClientVersion = release.value(QStringLiteral("min_client_version"));
    return m;
}

// The file's digest, or why it could not be read, handed back from the pool as a value.
struct ZareveDigestOutcome {
    QString digest;
    std::exception_ptr error;
};

ZareveDigestOutcome zareveDigestOf(const QString& path) {
    try {
        return {sha256OfFile(path), nullptr};
    } catch (...) {
        return {QString(), std::current_exception()};
    }
}

// Opens the finished file as ZareveDatabase.open does and proves the snapshot; the connection
// is closed whatever the outcome. This is the build's only snapshot check (the compile leaves
// it here), and the integrity check that open runs on an existing schema is its first step, so
// it runs once: it reads the whole file.
void recheckZareveRelease(const QString& databasePath, const QString& releaseId) {
    auto db = framework::openSqliteDatabase(databasePath, false);
    ZareveDatabaseSchema::prepare(*db);
    ZareveDatabaseSchema::verifySnapshot(*db, releaseId);
}

// The hidden folders of the builds running in this process. A build that was killed leaves its
// hidden folder behind; the next build into the same folder removes every such leftover that
// no running build holds, before it makes its own.
class ZareveHiddenFolderClaim {
public:
    ZareveHiddenFolderClaim(const QDir& parent, const QString& hidden) : _hidden(hidden) {
        static const QRegularExpression leftover(
            QRegularExpression::anchoredPattern(QStringLiteral(R"(\..+\.tmp-[0-9a-f]+)")));
        const std::lock_guard lock(mutex());
        for (const QString& name :
             parent.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = parent.filePath(name);
            if (!leftover.match(name).hasMatch() || inUse().contains(folder)) continue;
            if (QDir(folder).removeRecursively()) {
                qCWarning(lcVelmoraScenario).noquote()
                    << "Zareve build: removed " + folder + " left by an interrupted build";
            } else {
                qCWarning(lcVelmoraScenario).noquote()
                    << "Zareve build: cannot remove " + folder + " (non-fatal)";
            }
        }
        inUse().insert(_hidden);
    }
    ~ZareveHiddenFolderClaim() {
        const std::lock_guard lock(mutex());
        inUse().remove(_hidden);
    }
    ZareveHiddenFolderClaim(const ZareveHiddenFolderClaim&) = delete;
    ZareveHiddenFolderClaim& operator=(const ZareveHiddenFolderClaim&) = delete;

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QSet<QString>& inUse() {
        static QSet<QString> folders;
        return folders;
    }
    QString _hidden;
};

struct ZareveBuildWork {
    ZareveSourceBundle bundle;
    QString outputDirectory;

    ZareveBuildResult operator()() const {
        const ZareveValidationReport report = ZareveSourceValidator().validate(bundle);
        if (report.hasErrors()) {
            throw ZareveArtifactException(
                QStringLiteral("Zareve source did not pass development validation"));
        }
        const QString output = QDir::cleanPath(QFileInfo(outputDirectory).absoluteFilePath());
        if (QFileInfo::exists(output)) {
            throw ZareveArtifactException(QStringLiteral("Output already exists: ") + output);
        }
        const QFileInfo outputInfo(output);
        const QString parent = outputInfo.absolutePath();
        if (!QDir().mkpath(parent)) {
            throw ZareveArtifactException(QStringLiteral("Cannot create ") + parent);
        }
        const quint32 suffix = QRandomGenerator::system()->bounded(quint32(2147483647));
        const QString hiddenName =
            u'.' + outputInfo.fileName() + QStringLiteral(".tmp-") + QString::number(suffix, 16);
        const QString hidden = QDir(parent).filePath(hiddenName);
        const ZareveHiddenFolderClaim claim(QDir(parent), hidden);
        if (!QDir(parent).mkdir(hiddenName)) {
            throw ZareveArtifactException(QStringLiteral("Cannot create ") + hidden);
        }
        try {
            const ZareveSourceRow& release = bundle.release.front();
            const QString hiddenDb = QDir(hidden).filePath(QStringLiteral("zareve.db"));
            const ZareveCompileResult counts = ZareveDatabaseCompiler::compileNow(
                bundle, report, hiddenDb, ZareveDatabaseCompiler::SnapshotCheck::byCaller);
            // The digest and the final check both only read the finished file: the check runs
            // while the digest is computed on the pool (SHA-256 of the whole file is the slower).
            QFuture<ZareveDigestOutcome> hashing = QtConcurrent::run(zareveDigestOf, hiddenDb);
            try {
                recheckZareveRelease(hiddenDb, release.value(QStringLiteral("release_id")));
            } catch (...) {
                hashing.waitForFinished();
                throw;
            }
            const ZareveDigestOutcome hashed = hashing.result();
            if (hashed.error) std::rethrow_exception(hashed.error);
            const QString digest = QStringLiteral("sha256:") + hashed.digest;
            const ZareveBuildManifest manifest = zareveManifestOf(release, counts, digest);
            const QDir dir(hidden);
            framework::writeFileAtomically(dir.filePath(QStringLiteral("manifest.json")),
                                           zareveCanonicalLine(manifest.toJson()));
            framework::writeFileAtomically(dir.filePath(QStringLiteral("zareve.db.sha256")),
                                           (digest + QStringLiteral("  zareve.db\n")).toUtf8());
            framework::writeFileAtomically(dir.filePath(QStringLiteral("validation-report.json")),
                                           zareveCanonicalLine(report.toJson()));
            framework::Json info = framework::Json::object();
            info["builderVersion"] = 1;
            info["qtVersion"] = qVersion();
            info["sqliteVersion"] = SQLite::getLibVersion();
            info["profile"] = kZareveProfileName;
            framework::writeFileAtomically(dir.filePath(QStringLiteral("build-info.json")),
                                           zareveCanonicalLine(info));
            if (!QDir().rename(hidden, output)) {
                throw ZareveArtifactException(QStringLiteral("Cannot move the release into ") +
                                              output);
            }
            return {QDir(output).filePath(QStringLiteral("zareve.db")), manifest, report};
        } catch (...) {
            QDir(hidden).removeRecursively();
            throw;
        }
    }
};

}  // namespace

framework::Json ZareveBuildManifest::toJson() const {
    framework::Json out = framework::Json::object();
    out["releaseId"] = releaseId;
    out["baseReleaseId"] = framework::json::orNull(baseReleaseId);
    out["schemaVersion"] = schemaVersion;
    out["datasetVersion"] = datasetVersion;
    out["ruleCompilerVersion"] = ruleCompilerVersion;
    out["resourceCount"] = resourceCount;
    out["relationCount"] = relationCount;
    out["ruleCount"] = ruleCount;
    out["evidenceDocumentCount"] = evidenceDocumentCount;
    out["evidenceSectionCount"] = evidenceSectionCount;
    out["databaseSha256"] = databaseSha256;
    out["sourceCommit"] = sourceCommit;
    out["releasedAt"] = releasedAt;
    out["minClientVersion"] = minClientVersion;
    out["profile"] = kZareveProfileName;
    return out;
}

QCoro::Task<ZareveBuildResult> ZareveArtifactWriter::build(ZareveSourceBundle bundle,
                                                           QString outputDirectory) const {
    QCoro::Task<ZareveBuildResult> building =
        runZareveJob(ZareveBuildWork{std::move(bundle), std::move(outputDirectory)});
    co_return co_await std::move(building);
}

}  // namespace velmora

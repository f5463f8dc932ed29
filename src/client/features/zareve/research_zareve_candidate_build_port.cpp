#include "client/features/zareve/research_zareve_candidate_build_port.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <stdexcept>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/practice/builder/zareve_artifact_writer.h"
#include "agent_benches/zareve/practice/zareve_csv.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_source_validator.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "client/features/zareve/zareve_host_records.h"
#include "client/features/zareve/zareve_library_imports.h"
#include "client/features/zareve/zareve_logging.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/core/utils/csv_field.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/worker_thread.h"

namespace client {

using agent_benches::ZareveAuthoringCandidateBuildArtifact;
using agent_benches::ZareveAuthoringCandidateBuildRequest;
using framework::Json;

namespace {

const QString kEpoch = QStringLiteral("1970-01-01T00:00:00Z");

[[noreturn]] void stateFailure(const char* code) {
    throw framework::StateError(QString::fromLatin1(code));
}

// One build or activation per library at a time, across every port of that library.
framework::AsyncMutex& libraryMutex(const QString& root) {
    static std::map<QString, std::unique_ptr<framework::AsyncMutex>> mutexes;
    std::unique_ptr<framework::AsyncMutex>& mutex = mutexes[QDir::cleanPath(root)];
    if (!mutex) mutex = std::make_unique<framework::AsyncMutex>();
    return *mutex;
}

QString compact(const Json& value) { return framework::json::dump(value); }

class CsvFile {
public:
    explicit CsvFile(const QStringList& columns) { row(columns); }
    void row(const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(framework::csvQuoted(field, framework::CsvQuoting::Always));
        _text += quoted.join(u',') + u'\n';
    }
    QByteArray bytes() const { return _text.toUtf8(); }

private:
    QString _text;
};

// The header of a source file, as the bundle reader's contract names it.
QStringList columnsOf(const char* fileName) {
    for (const velmora::ZareveCsvContract& contract : velmora::zareveCsvContracts())
        if (contract.fileName == QLatin1String(fileName)) return contract.headers();
    throw std::logic_error("no source file contract");
}

QString fileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw framework::IoError(QStringLiteral("cannot read ") + path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

QString revisionFolder(const QString& root, const QString& draftKey, qint64 revision) {
    return QDir(root).filePath(QStringLiteral("zareve-candidates/") + draftKey +
                               QStringLiteral("/revision-") + QString::number(revision));
}

QString referenceId(const QString& draftKey, qint64 revision, const char* what) {
    return QStringLiteral("candidate:") + draftKey + u':' + QString::number(revision) + u':' +
           QLatin1String(what);
}

Json recordOf(const ZareveAuthoringCandidateBuildArtifact& artifact) {
    Json diagnostics = Json::array();
    for (const QString& line : artifact.diagnostics) diagnostics.push_back(line.toStdString());
    Json record = Json::object();
    record["localRevision"] = artifact.localRevision;
    record["localDigest"] = artifact.localDigest.toStdString();
    record["sourceBundle"] = artifact.sourceBundle.toJson();
    record["sqlite"] = artifact.sqlite.toJson();
    record["databaseSha256"] = artifact.databaseSha256.toStdString();
    record["resourceCount"] = artifact.resourceCount;
    record["diagnostics"] = std::move(diagnostics);
    return record;
}

// Step 2 to 4 on a worker: the recorded artifact, or the ".tmp" folder holding the bundle.
struct PrepareBuild {
    QString revision;
    ZareveAuthoringCandidateBuildRequest request;

    using Result = std::variant<ZareveAuthoringCandidateBuildArtifact, QString>;
    Result operator()() const {
        const QString record = QDir(revision).filePath(QStringLiteral("candidate.json"));
        if (QFileInfo::exists(record)) {
            QFile file(record);
            if (!file.open(QIODevice::ReadOnly))
                stateFailure("zareve_authoring.candidate_revision_collision");
            if (auto cached = zareve_host_records::candidateRecord(
                    file.readAll(), request.localRevision, request.localDigest))
                return *cached;
            stateFailure("zareve_authoring.candidate_revision_collision");
        }
        const QString tmp = revision + QStringLiteral(".tmp");
        QDir(tmp).removeRecursively();
        try {
            const QString bundle = QDir(tmp).filePath(QStringLiteral("source-bundle"));
            if (!QDir().mkpath(bundle))
                throw framework::IoError(QStringLiteral("cannot create ") + bundle);
            for (const auto& [name, bytes] :
                 ResearchZareveCandidateBuildPort::sourceBundleFiles(request))
                framework::writeFileAtomically(QDir(bundle).filePath(name), bytes);
        } catch (...) {
            QDir(tmp).removeRecursively();
            throw;
        }
        return tmp;
    }
};

struct ValidateBundle {
    velmora::ZareveSourceBundle bundle;
    velmora::ZareveValidationReport operator()() const {
        return velmora::ZareveSourceValidator().validate(bundle);
    }
};

// Steps 6 (copy) to 10 on a worker.
struct FinishBuild {
    QString revision;
    QString tmp;
    QString databasePath;
    QString draftKey;
    ZareveAuthoringCandidateBuildRequest request;
    qint64 resourceCount = 0;
    QStringList diagnostics;

    ZareveAuthoringCandidateBuildArtifact operator()() const {
        const QString sqlite = QDir(tmp).filePath(QStringLiteral("zareve.sqlite"));
        framework::copyFileAtomically(databasePath, sqlite);
        ZareveAuthoringCandidateBuildArtifact artifact;
        artifact.localRevision = request.localRevision;
        artifact.localDigest = request.localDigest;
        artifact.databaseSha256 = fileSha256(sqlite);
        artifact.sourceBundle = {referenceId(draftKey, request.localRevision, "source-bundle"),
                                 ResearchZareveCandidateBuildPort::directoryDigest(
                                     QDir(tmp).filePath(QStringLiteral("source-bundle")))};
        artifact.sqlite = {referenceId(draftKey, request.localRevision, "zareve.sqlite"),
                           artifact.databaseSha256};
        artifact.resourceCount = resourceCount;
        artifact.diagnostics = diagnostics;
        framework::writeFileAtomically(QDir(tmp).filePath(QStringLiteral("candidate.json")),
                                       framework::json::dumpUtf8(recordOf(artifact)));
        const QString parent = QFileInfo(revision).path();
        if (!QDir().mkpath(parent))
            throw framework::IoError(QStringLiteral("cannot create ") + parent);
        if (!QDir().rename(tmp, revision))
            throw framework::IoError(QStringLiteral("cannot move the candidate to ") + revision);
        return artifact;
    }
};

struct RemoveFolder {
    QString folder;
    bool operator()() const { return QDir(folder).removeRecursively(); }
};

// Steps 2 to 8 of an activation on a worker.
struct Activate {
    QString root;
    QString candidate;
    QString databaseSha256;
    QString releaseId;
    qint64 resourceCount = 0;

    bool operator()() const {
        if (!QFileInfo(candidate).isFile() || fileSha256(candidate) != databaseSha256)
            stateFailure("zareve_authoring.candidate_activation_checksum_mismatch");
        bool intact = false;
        try {
            auto database = framework::openSqliteDatabase(candidate, false, true);
            SQLite::Statement check(*database, "PRAGMA integrity_check");
            intact = check.executeStep() && check.getColumn(0).getString() == "ok";
        } catch (const std::exception&) {
            intact = false;
        }
        if (!intact) stateFailure("zareve_authoring.candidate_activation_integrity_failed");

        const QDir build(QDir(root).filePath(QStringLiteral("build")));
        if (!QDir().mkpath(build.path()))
            throw framework::IoError(QStringLiteral("cannot create ") + build.path());
        const QString active = build.filePath(QStringLiteral("zareve.db"));
        const QString staged = active + QStringLiteral(".tmp");
        const QString previous = active + QStringLiteral(".previous");
        framework::copyFileAtomically(candidate, staged);
        if (QFileInfo::exists(previous) && !QFile::remove(previous))
            throw framework::IoError(QStringLiteral("cannot remove ") + previous);
        if (QFileInfo::exists(active) && !QFile::rename(active, previous))
            throw framework::IoError(QStringLiteral("cannot move ") + active);
        if (!QFile::rename(staged, active)) {
            if (QFileInfo::exists(previous)) QFile::rename(previous, active);
            throw framework::IoError(QStringLiteral("cannot move the candidate to ") + active);
        }
        if (QFileInfo::exists(previous)) QFile::remove(previous);
        const Json manifest = {
            {"profile", "development"},
            {"releaseId", releaseId.toStdString()},
            {"resourceCount", resourceCount},
            {"databaseSha256", databaseSha256.toStdString()},
            {"activatedAt",
             QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
        framework::writeFileAtomically(build.filePath(QStringLiteral("manifest.json")),
                                       framework::json::dumpUtf8(manifest));
        return true;
    }
};

}  // namespace

ResearchZareveCandidateBuildPort::ResearchZareveCandidateBuildPort(
    QString root, agent_benches::ZareveAuthoringSyncBinding binding)
    : _root(std::move(root)), _binding(std::move(binding)) {}

QString ResearchZareveCandidateBuildPort::safeId(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u':' ||
                          c == u'-';
        out += kept ? c : QChar(u'-');
    }
    out = out.toLower();
    const bool leading = !out.isEmpty() && ((out.at(0) >= u'a' && out.at(0) <= u'z') ||
                                            (out.at(0) >= u'0' && out.at(0) <= u'9'));
    if (!leading) return QStringLiteral("draft-") + out;
    return out.left(120);
}

QString ResearchZareveCandidateBuildPort::directoryDigest(const QString& directory) {
    const QString base = QDir(directory).absolutePath();
    QStringList files;
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(it.next());
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : files) {
        hash.addData(path.mid(base.size()).toUtf8());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            throw framework::IoError(QStringLiteral("cannot read ") + path);
    }
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

QList<std::pair<QString, QByteArray>> ResearchZareveCandidateBuildPort::sourceBundleFiles(
    const ZareveAuthoringCandidateBuildRequest& request) {
    const agent_benches::ZareveAuthoringDelivery& delivery = request.delivery;
    const std::string profile = delivery.specialtyProfile.toStdString();
    const QString digest = request.localDigest;

    CsvFile release(columnsOf("release.csv"));
    release.row({QStringLiteral("draft-") + digest.mid(7, 21), "1", "1",
                 compact({{"specialtyProfile", profile},
                          {"libraryId", request.binding.libraryId.toStdString()}}),
                 "1.0.0", "unavailable", QStringLiteral("local-draft-") + digest.mid(7, 13), kEpoch,
                 QString()});

    CsvFile resources(columnsOf("resources.csv"));
    CsvFile evidence(columnsOf("evidence_documents.csv"));
    for (const agent_benches::ZareveDraftResource& resource : delivery.resources) {
        Json sources = Json::array();
        for (const QString& id : resource.sourceRefs) sources.push_back(id.toStdString());
        resources.row(
            {resource.resourceId, resource.resourceType, resource.resourceType, resource.name, "[]",
             compact(Json::array(
                 {profile, agent_benches::zareveWireName(resource.origin).toStdString()})),
             compact({{"specialtyProfile", profile}}), compact(resource.payload), compact(sources),
             resource.uncertainties.join(QStringLiteral("；")), QString(), "1", "draft", "pending",
             kEpoch});
        for (const QString& sourceId : resource.sourceRefs) {
            const agent_benches::ZareveSourceRef* reference = nullptr;
            int matches = 0;
            for (const agent_benches::ZareveSourceRef& ref : delivery.evidenceRefs) {
                if (ref.sourceId != sourceId) continue;
                reference = &ref;
                ++matches;
            }
            if (matches != 1) stateFailure("zareve_authoring.candidate_evidence_ref_missing");
            const bool extracted =
                reference->availability == agent_benches::ZareveEvidenceAvailability::extractedText;
            evidence.row(
                {safeId(QStringLiteral("evidence.") + resource.resourceId + u'.' + sourceId),
                 resource.resourceId,
                 "1",
                 "literature",
                 QStringLiteral("Source ") + sourceId,
                 "[]",
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 "unknown",
                 extracted ? "complete" : "pending",
                 {},
                 reference->checksum,
                 "[]",
                 QStringLiteral("batch=") + reference->batchId + QStringLiteral("; locator=") +
                     reference->locator + QStringLiteral("; availability=") +
                     (extracted ? QStringLiteral("extractedText") : QStringLiteral("metadataOnly")),
                 "1"});
        }
    }
    CsvFile relations(columnsOf("relations.csv"));
    for (const agent_benches::ZareveDraftRelation& relation : delivery.relations)
        relations.row({relation.relationId, relation.sourceResourceId, relation.targetResourceId,
                       relation.relationType, "0", "false", QString()});
    const CsvFile rules(columnsOf("rules.csv"));
    const CsvFile sections(columnsOf("evidence_sections.csv"));
    const CsvFile bindings(columnsOf("bindings.csv"));
    return {{"release.csv", release.bytes()},
            {"resources.csv", resources.bytes()},
            {"relations.csv", relations.bytes()},
            {"rules.csv", rules.bytes()},
            {"evidence_documents.csv", evidence.bytes()},
            {"evidence_sections.csv", sections.bytes()},
            {"bindings.csv", bindings.bytes()}};
}

void ResearchZareveCandidateBuildPort::removeAbandonedBuilds(const QString& knowledgeBasesDir) {
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    QStringList leftovers;
    const QDir libraries(knowledgeBasesDir);
    for (const QString& library : libraries.entryList(folders)) {
        const QDir root(libraries.filePath(library));
        const QDir candidates(root.filePath(QStringLiteral("zareve-candidates")));
        for (const QString& draft : candidates.entryList(folders)) {
            const QDir revisions(candidates.filePath(draft));
            for (const QString& tmp :
                 revisions.entryList({QStringLiteral("revision-*.tmp")}, folders))
                leftovers.append(revisions.filePath(tmp));
        }
        const QString staged = root.filePath(QStringLiteral("build/zareve.db.tmp"));
        if (QFileInfo(staged).isFile()) leftovers.append(staged);
    }
    for (const QString& leftover : leftovers) {
        const bool removed = QFileInfo(leftover).isDir() ? QDir(leftover).removeRecursively()
                                                         : QFile::remove(leftover);
        if (!removed)
            qCWarning(lcZareveBench).noquote()
                << "Cannot remove what a killed build left: " + leftover + " (non-fatal)";
    }
}

QCoro::Task<ZareveAuthoringCandidateBuildArtifact> ResearchZareveCandidateBuildPort::build(
    ZareveAuthoringCandidateBuildRequest request) {
    if (!(request.binding == _binding)) stateFailure("zareve_authoring.candidate_binding_invalid");
    const QString root = _root;
    const framework::AsyncMutex::Guard guard = co_await libraryMutex(root).lock();
    const QString draftKey = safeId(request.delivery.draftId);
    const QString revision = revisionFolder(root, draftKey, request.localRevision);

    PrepareBuild prepare{revision, request};
    PrepareBuild::Result prepared = co_await onWorker(std::move(prepare));
    if (auto* cached = std::get_if<ZareveAuthoringCandidateBuildArtifact>(&prepared))
        co_return *cached;
    const QString tmp = std::get<QString>(prepared);

    std::exception_ptr failure;
    std::optional<ZareveAuthoringCandidateBuildArtifact> built;
    try {
        // Named: g++ 12 destroys a temporary argument of a coroutine call inside co_await twice.
        const QString bundleFolder = QDir(tmp).filePath(QStringLiteral("source-bundle"));
        velmora::ZareveSourceBundle bundle =
            co_await velmora::ZareveSourceBundle::load(bundleFolder);
        ValidateBundle validate{bundle};
        const velmora::ZareveValidationReport report = co_await onWorker(std::move(validate));
        if (report.hasErrors())
            throw agent_benches::ZareveFormatError(
                QStringLiteral("zareve_authoring.candidate_source_invalid:") +
                compact(report.toJson()));
        const QString output = QDir(tmp).filePath(QStringLiteral("build"));
        const velmora::ZareveArtifactWriter writer;
        const velmora::ZareveBuildResult result = co_await writer.build(std::move(bundle), output);
        QStringList diagnostics;
        for (const velmora::ZareveDiagnostic& d : result.report.diagnostics())
            diagnostics.append(d.code + QStringLiteral(": ") + d.message);
        FinishBuild finish{revision,   tmp,     result.databasePath,
                           draftKey,   request, result.manifest.resourceCount,
                           diagnostics};
        built = co_await onWorker(std::move(finish));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        RemoveFolder remove{tmp};
        co_await velmora::runOnWorker(std::move(remove));
        std::rethrow_exception(failure);
    }
    co_return *built;
}

QCoro::Task<void> ResearchZareveCandidateBuildPort::activate(
    ZareveAuthoringCandidateBuildArtifact artifact) {
    static const QRegularExpression idPattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(candidate:([^:]+):(\d+):zareve\.sqlite)")));
    static const QRegularExpression digestPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("sha256:[a-f0-9]{64}")));
    const QRegularExpressionMatch match = idPattern.match(artifact.sqlite.id);
    if (!match.hasMatch() || !digestPattern.match(artifact.databaseSha256).hasMatch())
        throw agent_benches::ZareveFormatError(
            QStringLiteral("zareve_authoring.candidate_activation_invalid"));
    // The key becomes a folder name: only a key that is its own safe id, and a plain name.
    const QString draftKey = match.captured(1);
    if (draftKey != safeId(draftKey) || !velmora::isSafePathComponent(draftKey))
        throw agent_benches::ZareveFormatError(
            QStringLiteral("zareve_authoring.candidate_activation_invalid"));
    bool revisionOk = false;
    const qint64 revision = match.captured(2).toLongLong(&revisionOk);
    if (!revisionOk)
        throw agent_benches::ZareveFormatError(
            QStringLiteral("zareve_authoring.candidate_activation_invalid"));

    const QString root = _root;
    const framework::AsyncMutex::Guard guard = co_await libraryMutex(root).lock();
    Activate work{
        root,
        QDir(revisionFolder(root, draftKey, revision)).filePath(QStringLiteral("zareve.sqlite")),
        artifact.databaseSha256, artifact.sqlite.id, artifact.resourceCount};
    co_await onWorker(std::move(work));
}

}  // namespace client

#include "client/features/zareve/research_zareve_bench_host.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <variant>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "client/features/zareve/research_zareve_candidate_build_port.h"
#include "client/features/zareve/zareve_host_records.h"
#include "client/features/zareve/zareve_library_files.h"
#include "client/features/zareve/zareve_library_imports.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"
#include "framework/stores/auth_store.h"
#include "velmora/core/worker_thread.h"
#include "velmora/core/workspace/workspace_manager.h"

namespace client {

using agent_benches::KnowledgeLibrary;
using agent_benches::ZareveBenchLibrary;
using framework::Json;

namespace {

// An ISO-8601 UTC text to an instant; fractions beyond milliseconds are dropped.
std::optional<QDateTime> instantOf(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(?:\.(\d{1,3})\d*)?(Z|[+-]\d\d:\d\d))")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString fraction = match.captured(2);
    const QString normalised =
        match.captured(1) +
        (fraction.isEmpty() ? QString() : u'.' + fraction.leftJustified(3, u'0')) +
        match.captured(3);
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toUTC();
}

bool listedBefore(const ZareveBenchLibrary& a, const ZareveBenchLibrary& b) {
    const auto left = instantOf(a.library.updatedAt());
    const auto right = instantOf(b.library.updatedAt());
    if (left && right && *left != *right) return *left > *right;
    return a.library.name() < b.library.name();
}

// The libraries below one account's "kbs" folder, read on a worker.
struct ListLibraries {
    QString kbs;
    QString ownerRef;

    using Result = std::variant<QList<ZareveBenchLibrary>, QString>;

    Result operator()() const {
        QList<ZareveBenchLibrary> libraries;
        try {
            if (!QFileInfo(kbs).isDir()) return libraries;
            QDirIterator entries(
                kbs, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
            QStringList folders;
            while (entries.hasNext()) folders.append(entries.next());
            folders.sort();
            for (const QString& folder : folders) {
                if (std::optional<KnowledgeLibrary> library = read(folder))
                    libraries.append(ResearchZareveBenchHost::entry(std::move(*library)));
            }
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return libraries;
    }

    // None for a folder whose record is missing or refused; IoError for an unreadable one.
    std::optional<KnowledgeLibrary> read(const QString& folder) const {
        if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable())
            throw framework::IoError(QStringLiteral("cannot read the library folder ") + folder);
        const QString recordPath = QDir(folder).filePath(QStringLiteral("kb.json"));
        if (!QFileInfo::exists(recordPath)) return std::nullopt;
        QFile file(recordPath);
        if (!file.open(QIODevice::ReadOnly))
            throw framework::IoError(QStringLiteral("cannot read ") + recordPath);
        const QByteArray text = file.readAll();
        try {
            std::optional<framework::Json> value = framework::json::tryParse(text);
            if (!value)
                throw agent_benches::ZareveFormatError(
                    QStringLiteral("zareve_bench.kb_json_invalid"));
            if (value->is_object()) value->erase("storageKind");
            KnowledgeLibrary library = KnowledgeLibrary::fromJson(*value);
            if (library.owner().subjectRef != ownerRef)
                throw agent_benches::ZareveFormatError(
                    QStringLiteral("zareve_bench.library_owner_mismatch"));
            if (QFileInfo(folder).fileName() != library.libraryId())
                throw agent_benches::ZareveFormatError(
                    QStringLiteral("zareve_bench.library_directory_mismatch"));
            return library;
        } catch (const agent_benches::ZareveFormatError&) {
        } catch (const agent_benches::ZareveArgumentError&) {
        } catch (const framework::JsonTypeError&) {
        }
        return std::nullopt;
    }
};

// Prepares one library folder on a worker; the failure's text, or none.
struct InitializeDirectory {
    QString directory;
    KnowledgeLibrary library;

    std::optional<QString> operator()() const {
        try {
            ResearchZareveBenchHost::initializeKnowledgeBaseDirectory(directory, library);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return std::nullopt;
    }
};

QCoro::Task<> initializeOnWorker(QString directory, KnowledgeLibrary library) {
    InitializeDirectory work{std::move(directory), std::move(library)};
    const std::optional<QString> failure = co_await velmora::runOnWorker(std::move(work));
    if (failure) throw framework::IoError(*failure);
}

struct ImportOne {
    QString root;
    QString path;
    agent_benches::ZareveImportedDocumentSummary operator()() const {
        return zareve_imports::importOne(root, path);
    }
};

struct ListImports {
    QString root;
    QList<agent_benches::ZareveImportedDocumentSummary> operator()() const {
        return zareve_imports::list(root);
    }
};

struct ReadImport {
    QString root;
    QString importId;
    std::optional<agent_benches::ZareveImportDetail> operator()() const {
        return zareve_imports::read(root, importId);
    }
};

struct SetImportStatus {
    QString root;
    QString importId;
    agent_benches::ZareveImportStatus status;
    agent_benches::ZareveImportedDocumentSummary operator()() const {
        return zareve_imports::setStatus(root, importId, status);
    }
};

struct LoadOverview {
    QString buildFolder;
    QString datasetVersion;
    agent_benches::ZareveLibraryOverview operator()() const {
        return zareve_library_files::overview(buildFolder, datasetVersion);
    }
};

struct ListFiles {
    QString root;
    agent_benches::ZareveLibraryFileTree operator()() const {
        return zareve_library_files::list(root);
    }
};

struct SaveFile {
    QString root;
    QString content;
    QString relativePath;
    bool operator()() const {
        zareve_library_files::save(root, content, relativePath);
        return true;
    }
};

QString sha256Of(const QByteArray& bytes) {
    return QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool validSpecialty(const QString& id) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z][a-z0-9-]{0,127}")));
    return pattern.match(id).hasMatch();
}

bool samePath(const QString& a, const QString& b) {
    if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
    const QString canonical = QFileInfo(b).canonicalFilePath();
    return !canonical.isEmpty() && QFileInfo(a).canonicalFilePath() == canonical;
}

}  // namespace

ResearchZareveBenchHost::ResearchZareveBenchHost(Services services)
    : _services(std::move(services)) {}

qint64 ResearchZareveBenchHost::_accountId() const {
    const qint64 id = _services.auth->userId();
    if (id <= 0)
        throw framework::StateError(QStringLiteral("zareve_bench.research_account_unavailable"));
    return id;
}

ZareveBenchLibrary ResearchZareveBenchHost::entry(KnowledgeLibrary library) {
    const bool available = library.lifecycle() != agent_benches::ZareveLibraryLifecycle::archived;
    return {std::move(library), available, available ? kAvailableText : kArchivedText};
}

ZareveBenchLibrary ResearchZareveBenchHost::withArchivedLifecycle(const KnowledgeLibrary& library) {
    KnowledgeLibrary archived(library.libraryId(), library.name(), library.description(),
                              library.specialtyId(), library.owner(),
                              agent_benches::ZareveLibraryLifecycle::archived, library.acl(),
                              library.datasetVersion(), library.updatedAt());
    return {std::move(archived), false, kArchivedText};
}

void ResearchZareveBenchHost::initializeKnowledgeBaseDirectory(const QString& directory,
                                                               const KnowledgeLibrary& library) {
    const QDir root(directory);
    if (!QDir().mkpath(directory))
        throw framework::IoError(QStringLiteral("cannot create ") + directory);
    for (const char* name : {"artifacts", "drafts", "working", "zareve-candidates"}) {
        const QString sub = root.filePath(QLatin1String(name));
        if (!QDir().mkpath(sub)) throw framework::IoError(QStringLiteral("cannot create ") + sub);
    }
    const QString record = root.filePath(QStringLiteral("kb.json"));
    if (QFileInfo::exists(record)) return;
    framework::writeFileAtomically(record, QByteArray::fromStdString(library.toJson().dump(2)));
}

QCoro::Task<QList<ZareveBenchLibrary>> ResearchZareveBenchHost::listLibraries() {
    const qint64 account = _accountId();
    const QString accountText = QString::number(account);
    const QStringList archived =
        _services.preferences->getStringList(kArchivedKeyPrefix + accountText)
            .value_or(QStringList());
    ListLibraries work{_services.knowledgeBasesDir(accountText),
                       QStringLiteral("user:") + accountText};
    ListLibraries::Result listed = co_await velmora::runOnWorker(std::move(work));
    if (const QString* failure = std::get_if<QString>(&listed)) throw framework::IoError(*failure);
    QList<ZareveBenchLibrary> libraries = std::get<0>(std::move(listed));
    for (ZareveBenchLibrary& library : libraries) {
        if (archived.contains(library.library.libraryId()))
            library = withArchivedLifecycle(library.library);
    }
    std::stable_sort(libraries.begin(), libraries.end(), listedBefore);
    co_return libraries;
}

QCoro::Task<ZareveBenchLibrary> ResearchZareveBenchHost::createLibrary(
    agent_benches::ZareveBenchLibraryCreationRequest request) {
    const QString accountText = QString::number(_accountId());
    const QString name = request.name.trimmed();
    const QString description = request.description.trimmed();
    if (name.isEmpty() || description.size() > 2000 || !validSpecialty(request.specialtyId))
        throw agent_benches::ZareveArgumentError(
            QStringLiteral("zareve_bench.library_creation_invalid"));
    const QString owner = QStringLiteral("user:") + accountText;
    KnowledgeLibrary library(
        QUuid::createUuid().toString(QUuid::WithoutBraces), name, description, request.specialtyId,
        {agent_benches::ZareveLibraryOwnerKind::expert, owner},
        agent_benches::ZareveLibraryLifecycle::draft,
        {{owner, agent_benches::ZareveLibraryRole::author}}, QStringLiteral("local-kb-v1"),
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    ZareveBenchLibrary created = entry(library);
    const QString directory =
        QDir(_services.knowledgeBasesDir(accountText)).filePath(library.libraryId());
    co_await initializeOnWorker(directory, library);
    co_return created;
}

QCoro::Task<agent_benches::ZareveBenchWorkspaceBinding> ResearchZareveBenchHost::resolveBinding(
    ZareveBenchLibrary library) {
    const qint64 account = _accountId();
    const QString accountText = QString::number(account);
    if (library.library.lifecycle() == agent_benches::ZareveLibraryLifecycle::archived ||
        !library.launchable)
        throw framework::StateError(QStringLiteral("zareve_bench.research_library_unavailable"));
    // Copies: the host may go while the steps wait.
    const AccountInitializer initialize = _services.initializeAccount;
    velmora::WorkspaceManager* workspaces = _services.workspaces;
    const QString directory =
        QDir(_services.knowledgeBasesDir(accountText)).filePath(library.library.libraryId());

    const velmora::AccountInitializationResult initialized = co_await initialize(accountText);
    if (!initialized.ok)
        throw framework::StateError(
            QStringLiteral("zareve_bench.research_account_runtime_initialize_failed"));
    if (workspaces->currentAccount() != accountText) {
        bool switched = true;
        const std::optional<QString> account = accountText;
        try {
            co_await workspaces->setCurrentAccount(account);
        } catch (const std::exception&) {
            switched = false;
        }
        if (!switched)
            throw framework::StateError(
                QStringLiteral("zareve_bench.research_workspace_account_initialize_failed"));
        if (workspaces->currentAccount() != accountText)
            throw framework::StateError(
                QStringLiteral("zareve_bench.research_workspace_account_mismatch"));
    }
    co_await initializeOnWorker(directory, library.library);

    const QString libraryId = library.library.libraryId();
    std::optional<velmora::Workspace> found;
    for (const velmora::Workspace& workspace : workspaces->workspaces()) {
        const auto it = workspace.metadata.find("libraryId");
        if (it != workspace.metadata.end() && it->is_string() &&
            framework::json::utf8Text(it->get<std::string>()) == libraryId &&
            samePath(workspace.physicalPath, directory)) {
            found = workspace;
            break;
        }
    }
    if (!found) {
        const framework::Json metadata = {{"domain", "zareve-bench"},
                                          {"projectId", "research-zareve-library"},
                                          {"hostId", "research-desktop"},
                                          {"libraryId", libraryId.toStdString()},
                                          {"knowledgeBasePathKind", "account-local-kb"}};
        const QString name = QStringLiteral("Zareve ") + library.library.name();
        found = co_await workspaces->createUserWorkspace(metadata, directory, name);
    }
    if (found->id.trimmed().isEmpty() || found->physicalPath.trimmed().isEmpty())
        throw framework::StateError(QStringLiteral("zareve_bench.research_workspace_unavailable"));
    co_await workspaces->switchWorkspace(found->id);
    co_return agent_benches::ZareveBenchWorkspaceBinding(
        agent_benches::ZareveAuthoringHostBinding(account, libraryId, found->id), directory);
}

QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>>
ResearchZareveBenchHost::importFiles(agent_benches::ZareveUserImportRequest request) {
    const std::shared_ptr<framework::FilePicker> picker = _services.picker;
    const QString root = request.binding.workspacePath();
    // Named: g++ 12 destroys a temporary argument of a coroutine call inside co_await twice.
    const QString title = QStringLiteral("导入文档");
    const QString filter = QStringLiteral("文档 (*.txt *.md *.pdf)");
    const QStringList paths = co_await picker->pickOpenFiles(nullptr, title, filter);
    QList<agent_benches::ZareveImportedDocumentSummary> imported;
    for (const QString& path : paths) {
        if (path.trimmed().isEmpty()) continue;
        ImportOne work{root, path};
        imported.append(co_await onWorker(std::move(work)));
    }
    co_return imported;
}

QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>>
ResearchZareveBenchHost::listImports(agent_benches::ZareveBenchWorkspaceBinding binding) {
    ListImports work{binding.workspacePath()};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<std::optional<agent_benches::ZareveImportDetail>> ResearchZareveBenchHost::readImport(
    agent_benches::ZareveBenchWorkspaceBinding binding, QString importId) {
    if (!zareve_imports::isImportId(importId))
        throw framework::StateError(QStringLiteral("zareve_import.invalid_id"));
    ReadImport work{binding.workspacePath(), importId};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<agent_benches::ZareveImportedDocumentSummary> ResearchZareveBenchHost::setStatus(
    agent_benches::ZareveBenchWorkspaceBinding binding, QString importId,
    agent_benches::ZareveImportStatus status) {
    if (!zareve_imports::isImportId(importId))
        throw framework::StateError(QStringLiteral("zareve_import.invalid_id"));
    SetImportStatus work{binding.workspacePath(), importId, status};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<QString> ResearchZareveBenchHost::approvedBuildDigest(
    agent_benches::ZareveBenchWorkspaceBinding binding) {
    const QString root = binding.workspacePath();
    agent_benches::FileZareveSourceReviewStore reviews(binding.authoring().libraryId(), root);
    const QList<agent_benches::ZareveSourceReviewBatch> batches = co_await reviews.list();
    QList<std::pair<QString, Json>> entries;
    for (const agent_benches::ZareveSourceReviewBatch& batch : batches) {
        for (const agent_benches::ZareveSourceReviewItem& item : batch.items) {
            if (item.decision != agent_benches::ZareveSourceReviewDecision::approved) continue;
            entries.append({QStringLiteral("source:") + item.source.id,
                            Json{{"kind", "source"},
                                 {"id", item.source.id.toStdString()},
                                 {"digest", item.source.digest.toStdString()}}});
        }
    }
    ListImports list{root};
    const QList<agent_benches::ZareveImportedDocumentSummary> imports =
        co_await onWorker(std::move(list));
    for (const agent_benches::ZareveImportedDocumentSummary& summary : imports) {
        if (summary.status != agent_benches::ZareveImportStatus::approved &&
            summary.status != agent_benches::ZareveImportStatus::built)
            continue;
        ReadImport read{root, summary.importId};
        const std::optional<agent_benches::ZareveImportDetail> detail =
            co_await onWorker(std::move(read));
        if (!detail) continue;
        entries.append({QStringLiteral("user-import:") + summary.importId,
                        Json{{"kind", "user-import"},
                             {"id", summary.importId.toStdString()},
                             {"sourceDigest", detail->sourceSha256.toStdString()},
                             {"contentDigest", detail->contentSha256.toStdString()}}});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Json sorted = Json::array();
    for (auto& [key, entry] : entries) sorted.push_back(std::move(entry));
    co_return sha256Of(framework::json::dumpUtf8(sorted));
}

QCoro::Task<void> ResearchZareveBenchHost::buildApproved(
    agent_benches::ZareveBenchWorkspaceBinding binding, QStringList approvedImportIds) {
    const QString root = binding.workspacePath();
    const QString libraryId = binding.authoring().libraryId();
    if (!QDir().mkpath(QDir(root).filePath(QStringLiteral("imports"))))
        throw framework::IoError(QStringLiteral("cannot create the imports folder"));

    Json items = Json::array();
    for (const QString& id : approvedImportIds) {
        ReadImport read{root, id};
        const std::optional<agent_benches::ZareveImportDetail> detail =
            co_await onWorker(std::move(read));
        if (!detail || detail->summary.status != agent_benches::ZareveImportStatus::approved)
            throw framework::StateError(QStringLiteral("zareve_import.approval_required"));
        items.push_back({{"importId", id.toStdString()},
                         {"fileName", detail->summary.fileName.toStdString()},
                         {"contentPath", detail->summary.contentPath.toStdString()},
                         {"contentSha256", detail->contentSha256.toStdString()}});
    }
    const Json manifest = {
        {"schemaVersion", "zareve-user-import-approved/v1"},
        {"libraryId", libraryId.toStdString()},
        {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
        {"items", items}};
    framework::writeFileAtomically(
        QDir(root).filePath(QStringLiteral("imports/approved-manifest.json")),
        framework::json::dumpUtf8(manifest));

    agent_benches::ZareveAuthoringDelivery delivery;
    for (const QString& id : approvedImportIds) {
        ReadImport read{root, id};
        const std::optional<agent_benches::ZareveImportDetail> detail =
            co_await onWorker(std::move(read));
        if (!detail) throw framework::StateError(QStringLiteral("zareve_import.not_found"));
        const QString sourceId = QStringLiteral("source.user-import-") + id;
        const QString resourceId = QStringLiteral("resource.user-import-") + id;
        delivery.evidenceRefs.append({sourceId, id, detail->contentSha256,
                                      detail->summary.contentPath,
                                      agent_benches::ZareveEvidenceAvailability::extractedText});
        agent_benches::ZareveDraftResource resource;
        resource.resourceId = resourceId;
        resource.resourceType = QStringLiteral("evidence");
        resource.name = detail->summary.fileName;
        resource.origin = agent_benches::ZareveDraftOrigin::imported;
        resource.sourceRefs = {sourceId};
        resource.uncertainties = {
            QStringLiteral("用户导入资料已通过本地审核；适用范围与版权仍需人工确认。")};
        Json payload = Json::object();
        payload["evidenceIds"] = Json::array(
            {(QStringLiteral("evidence.") + resourceId + u'.' + sourceId).toStdString()});
        payload["content"] = detail->content.toStdString();
        payload["summary"] = detail->content.left(4000).toStdString();
        payload["sourcePath"] = detail->summary.contentPath.toStdString();
        payload["fileType"] = agent_benches::zareveWireName(detail->summary.fileType).toStdString();
        resource.payload = std::move(payload);
        delivery.resources.append(std::move(resource));
    }

    agent_benches::FileZareveSourceReviewStore reviews(libraryId, root);
    const QList<agent_benches::ZareveSourceReviewBatch> batches = co_await reviews.list();
    for (const agent_benches::ZareveSourceReviewBatch& batch : batches) {
        for (const agent_benches::ZareveSourceReviewItem& item : batch.items) {
            if (item.decision != agent_benches::ZareveSourceReviewDecision::approved) continue;
            const QString source = item.source.id;
            const std::optional<Json> details = co_await reviews.readSourceDetails(item.source);
            Json hit = Json::object();
            if (details && details->is_object()) {
                const auto it = details->find("hit");
                if (it != details->end() && it->is_object()) hit = *it;
            }
            const auto hitText = [&hit](const char* key) -> std::optional<QString> {
                const auto it = hit.find(key);
                if (it == hit.end() || it->is_null()) return std::nullopt;
                return it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                                       : QString::fromStdString(it->dump());
            };
            QString safe = source;
            for (QChar& c : safe) {
                const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                  (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
                if (!kept) c = u'-';
            }
            const QString resourceId = QStringLiteral("resource.") + safe;
            const QString locator = hitText("locator").value_or(source);
            delivery.evidenceRefs.append({source, source, item.source.digest, locator,
                                          agent_benches::ZareveEvidenceAvailability::metadataOnly});
            agent_benches::ZareveDraftResource resource;
            resource.resourceId = resourceId;
            resource.resourceType = QStringLiteral("evidence");
            resource.name = hitText("title").value_or(source);
            resource.origin = agent_benches::ZareveDraftOrigin::imported;
            resource.sourceRefs = {source};
            resource.uncertainties = {QStringLiteral(
                "来源检索资料已通过人工来源审核；全文、许可证和临床适用性仍需单独确认。")};
            Json payload = Json::object();
            payload["evidenceIds"] = Json::array(
                {(QStringLiteral("evidence.") + resourceId + u'.' + safe).toStdString()});
            payload["summary"] = hitText("summary").value_or(QString()).toStdString();
            payload["sourceType"] =
                hitText("sourceType").value_or(QStringLiteral("literature")).toStdString();
            payload["locator"] = locator.toStdString();
            payload["availability"] =
                hitText("availability").value_or(QStringLiteral("metadata_only")).toStdString();
            resource.payload = std::move(payload);
            delivery.resources.append(std::move(resource));
        }
    }
    if (delivery.resources.isEmpty())
        throw framework::StateError(QStringLiteral("zareve_import.no_approved_items"));
    const QString inputDigest = sha256Of(framework::json::dumpUtf8(items));

    const QList<ZareveBenchLibrary> libraries = co_await listLibraries();
    const ZareveBenchLibrary* library = nullptr;
    int matches = 0;
    for (const ZareveBenchLibrary& entry : libraries) {
        if (entry.library.libraryId() != libraryId) continue;
        library = &entry;
        ++matches;
    }
    if (matches != 1) throw framework::StateError(QStringLiteral("zareve_bench.library_not_found"));

    const agent_benches::ZareveAuthoringSyncBinding sync{
        QString::number(binding.authoring().subject().profileId), libraryId,
        agent_benches::ZareveAuthoringHostBinding::kProjectId, binding.authoring().workspaceId()};
    delivery.draftId = QStringLiteral("user-import-") + libraryId;
    delivery.baseRevision = 0;
    delivery.inputDigest = inputDigest;
    delivery.specialtyProfile = library->library.specialtyId();
    delivery.diagnostics = {
        QStringLiteral("用户导入资料生成的本地 development candidate；尚未发布为官方知识库。")};

    ResearchZareveCandidateBuildPort port(root, sync);
    // Named: g++ 12 destroys a temporary argument of a coroutine call inside co_await twice.
    const agent_benches::ZareveAuthoringCandidateBuildRequest request{
        delivery, QDateTime::currentMSecsSinceEpoch(), inputDigest, sync};
    const agent_benches::ZareveAuthoringCandidateBuildArtifact artifact =
        co_await port.build(request);
    co_await port.activate(artifact);

    const QString buildDigest = co_await approvedBuildDigest(binding);
    const Json state = {
        {"schemaVersion", "zareve-build-state/v1"},
        {"inputDigest", buildDigest.toStdString()},
        {"resourceCount", artifact.resourceCount},
        {"updatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
    framework::writeFileAtomically(
        QDir(root).filePath(QStringLiteral("build/zareve-build-state.json")),
        framework::json::dumpUtf8(state));
    for (const QString& id : approvedImportIds) {
        SetImportStatus mark{root, id, agent_benches::ZareveImportStatus::built};
        co_await onWorker(std::move(mark));
    }
}

QCoro::Task<bool> ResearchZareveBenchHost::isDatabaseCurrent(
    agent_benches::ZareveBenchWorkspaceBinding binding) {
    const QDir build(QDir(binding.workspacePath()).filePath(QStringLiteral("build")));
    if (!QFileInfo::exists(build.filePath(QStringLiteral("zareve.db")))) co_return false;
    QFile file(build.filePath(QStringLiteral("zareve-build-state.json")));
    if (!file.open(QIODevice::ReadOnly)) co_return false;
    const std::optional<QString> recorded = zareve_host_records::buildStateDigest(file.readAll());
    if (!recorded) co_return false;
    std::optional<QString> current;
    try {
        current = co_await approvedBuildDigest(binding);
    } catch (const std::exception&) {
        current.reset();
    }
    const bool same = current.has_value() && *current == *recorded;
    co_return same;
}

QCoro::Task<agent_benches::ZareveLibraryOverview> ResearchZareveBenchHost::loadOverview(
    ZareveBenchLibrary library) {
    const QString accountText = QString::number(_accountId());
    LoadOverview work{QDir(_services.knowledgeBasesDir(accountText))
                          .filePath(library.library.libraryId() + QStringLiteral("/build")),
                      library.library.datasetVersion()};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<agent_benches::ZareveLibraryFileTree> ResearchZareveBenchHost::listFiles(
    agent_benches::ZareveBenchWorkspaceBinding binding) {
    ListFiles work{binding.workspacePath()};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<void> ResearchZareveBenchHost::saveFile(
    agent_benches::ZareveBenchWorkspaceBinding binding, QString content, QString relativePath) {
    SaveFile work{binding.workspacePath(), std::move(content), std::move(relativePath)};
    co_await onWorker(std::move(work));
}

}  // namespace client

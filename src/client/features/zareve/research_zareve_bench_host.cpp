#include "client/features/zareve/research_zareve_bench_host.h"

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

#include "client/features/zareve/zareve_library_imports.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"
#include "framework/stores/auth_store.h"
#include "scenario/zareve/zareve_bench_errors.h"
#include "velmora/core/worker_thread.h"
#include "velmora/core/workspace/workspace_manager.h"

namespace client {

using scenario::KnowledgeLibrary;
using scenario::ZareveBenchLibrary;

namespace {

const QString kUnavailable = QStringLiteral("zareve_bench.local_build_unavailable");

// The pieces of the bench whose building is still to come.
QCoro::Task<> failUnavailable() {
    throw framework::StateError(kUnavailable);
    co_return;
}

template <class T>
QCoro::Task<T> unavailable() {
    co_await failUnavailable();
    throw std::logic_error("unreachable");
}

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
                throw scenario::ZareveFormatError(QStringLiteral("zareve_bench.kb_json_invalid"));
            if (value->is_object()) value->erase("storageKind");
            KnowledgeLibrary library = KnowledgeLibrary::fromJson(*value);
            if (library.owner().subjectRef != ownerRef)
                throw scenario::ZareveFormatError(
                    QStringLiteral("zareve_bench.library_owner_mismatch"));
            if (QFileInfo(folder).fileName() != library.libraryId())
                throw scenario::ZareveFormatError(
                    QStringLiteral("zareve_bench.library_directory_mismatch"));
            return library;
        } catch (const scenario::ZareveFormatError&) {
        } catch (const scenario::ZareveArgumentError&) {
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
    scenario::ZareveImportedDocumentSummary operator()() const {
        return zareve_imports::importOne(root, path);
    }
};

struct ListImports {
    QString root;
    QList<scenario::ZareveImportedDocumentSummary> operator()() const {
        return zareve_imports::list(root);
    }
};

struct ReadImport {
    QString root;
    QString importId;
    std::optional<scenario::ZareveImportDetail> operator()() const {
        return zareve_imports::read(root, importId);
    }
};

struct SetImportStatus {
    QString root;
    QString importId;
    scenario::ZareveImportStatus status;
    scenario::ZareveImportedDocumentSummary operator()() const {
        return zareve_imports::setStatus(root, importId, status);
    }
};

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
    const bool available = library.lifecycle() != scenario::ZareveLibraryLifecycle::archived;
    return {std::move(library), available, available ? kAvailableText : kArchivedText};
}

ZareveBenchLibrary ResearchZareveBenchHost::withArchivedLifecycle(const KnowledgeLibrary& library) {
    KnowledgeLibrary archived(library.libraryId(), library.name(), library.description(),
                              library.specialtyId(), library.owner(),
                              scenario::ZareveLibraryLifecycle::archived, library.acl(),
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
    scenario::ZareveBenchLibraryCreationRequest request) {
    const QString accountText = QString::number(_accountId());
    const QString name = request.name.trimmed();
    const QString description = request.description.trimmed();
    if (name.isEmpty() || description.size() > 2000 || !validSpecialty(request.specialtyId))
        throw scenario::ZareveArgumentError(
            QStringLiteral("zareve_bench.library_creation_invalid"));
    const QString owner = QStringLiteral("user:") + accountText;
    KnowledgeLibrary library(
        QUuid::createUuid().toString(QUuid::WithoutBraces), name, description, request.specialtyId,
        {scenario::ZareveLibraryOwnerKind::expert, owner}, scenario::ZareveLibraryLifecycle::draft,
        {{owner, scenario::ZareveLibraryRole::author}}, QStringLiteral("local-kb-v1"),
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    ZareveBenchLibrary created = entry(library);
    co_await initializeOnWorker(
        QDir(_services.knowledgeBasesDir(accountText)).filePath(library.libraryId()), library);
    co_return created;
}

QCoro::Task<scenario::ZareveBenchWorkspaceBinding> ResearchZareveBenchHost::resolveBinding(
    ZareveBenchLibrary library) {
    const qint64 account = _accountId();
    const QString accountText = QString::number(account);
    if (library.library.lifecycle() == scenario::ZareveLibraryLifecycle::archived ||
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
        try {
            co_await workspaces->setCurrentAccount(accountText);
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
            QString::fromStdString(it->get<std::string>()) == libraryId &&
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
        found = co_await workspaces->createUserWorkspace(
            metadata, directory, QStringLiteral("Zareve ") + library.library.name());
    }
    if (found->id.trimmed().isEmpty() || found->physicalPath.trimmed().isEmpty())
        throw framework::StateError(QStringLiteral("zareve_bench.research_workspace_unavailable"));
    co_await workspaces->switchWorkspace(found->id);
    co_return scenario::ZareveBenchWorkspaceBinding(
        scenario::ZareveAuthoringHostBinding(account, libraryId, found->id), directory);
}

QCoro::Task<scenario::ZareveBenchToolset> ResearchZareveBenchHost::createToolset(
    scenario::ZareveBenchWorkspaceBinding, scenario::ZareveAuthoringHostBinding, QString) {
    return unavailable<scenario::ZareveBenchToolset>();
}

QCoro::Task<QList<scenario::ZareveImportedDocumentSummary>> ResearchZareveBenchHost::importFiles(
    scenario::ZareveUserImportRequest request) {
    const std::shared_ptr<framework::FilePicker> picker = _services.picker;
    const QString root = request.binding.workspacePath();
    const QStringList paths = co_await picker->pickOpenFiles(
        nullptr, QStringLiteral("导入文档"), QStringLiteral("文档 (*.txt *.md *.pdf)"));
    QList<scenario::ZareveImportedDocumentSummary> imported;
    for (const QString& path : paths) {
        if (path.trimmed().isEmpty()) continue;
        ImportOne work{root, path};
        imported.append(co_await onWorker(std::move(work)));
    }
    co_return imported;
}

QCoro::Task<QList<scenario::ZareveImportedDocumentSummary>> ResearchZareveBenchHost::listImports(
    scenario::ZareveBenchWorkspaceBinding binding) {
    ListImports work{binding.workspacePath()};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<std::optional<scenario::ZareveImportDetail>> ResearchZareveBenchHost::readImport(
    scenario::ZareveBenchWorkspaceBinding binding, QString importId) {
    if (!zareve_imports::isImportId(importId))
        throw framework::StateError(QStringLiteral("zareve_import.invalid_id"));
    ReadImport work{binding.workspacePath(), importId};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<scenario::ZareveImportedDocumentSummary> ResearchZareveBenchHost::setStatus(
    scenario::ZareveBenchWorkspaceBinding binding, QString importId,
    scenario::ZareveImportStatus status) {
    if (!zareve_imports::isImportId(importId))
        throw framework::StateError(QStringLiteral("zareve_import.invalid_id"));
    SetImportStatus work{binding.workspacePath(), importId, status};
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<void> ResearchZareveBenchHost::buildApproved(scenario::ZareveBenchWorkspaceBinding,
                                                         QStringList) {
    return failUnavailable();
}

QCoro::Task<bool> ResearchZareveBenchHost::isDatabaseCurrent(
    scenario::ZareveBenchWorkspaceBinding) {
    return unavailable<bool>();
}

QCoro::Task<scenario::ZareveLibraryOverview> ResearchZareveBenchHost::loadOverview(
    ZareveBenchLibrary) {
    return unavailable<scenario::ZareveLibraryOverview>();
}

QCoro::Task<scenario::ZareveLibraryFileTree> ResearchZareveBenchHost::listFiles(
    scenario::ZareveBenchWorkspaceBinding) {
    return unavailable<scenario::ZareveLibraryFileTree>();
}

QCoro::Task<void> ResearchZareveBenchHost::saveFile(scenario::ZareveBenchWorkspaceBinding, QString,
                                                    QString) {
    return failUnavailable();
}

}  // namespace client

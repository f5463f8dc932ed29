#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <stdexcept>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

struct ZareveAuthoringDelivery;
class FileZareveAuthoringSyncLedgerStore;

// Where a draft belongs; equal when all four fields are.
struct ZareveAuthoringSyncBinding {
    QString accountId;
    QString libraryId;
    QString projectId;
    QString workspaceId;

    Json toJson() const;
    // Throws ZareveFormatError "invalid Zareve authoring sync binding".
    static ZareveAuthoringSyncBinding fromJson(const Json& value);
    bool operator==(const ZareveAuthoringSyncBinding&) const = default;
};

// "sha256:" and the SHA-256 of the value's canonical JSON (keys sorted by UTF-16 code units at
// every level, compact).
QString zareveRequestDigest(const Json& value);

enum class ZareveAuthoringSyncOperation { create, update };
QString zareveWireName(ZareveAuthoringSyncOperation value);

// One resource to write to the server. Immutable: its request digest is taken once, as every
// save of the ledger writes it.
class ZareveAuthoringSyncCommand {
public:
    ZareveAuthoringSyncCommand(QString clientRequestId, QString libraryId,
                               ZareveAuthoringSyncOperation operation, QString resourceId,
                               std::optional<qint64> expectedVersion, qint64 localRevision,
                               QString localDigest, Json resource);

    const QString& clientRequestId() const { return _clientRequestId; }
    const QString& libraryId() const { return _libraryId; }
    ZareveAuthoringSyncOperation operation() const { return _operation; }
    const QString& resourceId() const { return _resourceId; }
    const std::optional<qint64>& expectedVersion() const { return _expectedVersion; }
    qint64 localRevision() const { return _localRevision; }
    const QString& localDigest() const { return _localDigest; }
    const Json& resource() const { return _resource; }
    // The request digest of the wire object without its digest.
    const QString& requestDigest() const { return _requestDigest; }

    // The request body; "expectedVersion" only when there is one.
    Json toWireJson() const;
    Json toJson() const;
    // Throws ZareveFormatError, "Zareve sync command digest mismatch" for an edited command.
    static ZareveAuthoringSyncCommand fromJson(const Json& value);
    bool operator==(const ZareveAuthoringSyncCommand&) const = default;

private:
    Json unsignedWireJson() const;

    QString _clientRequestId;
    QString _libraryId;
    ZareveAuthoringSyncOperation _operation;
    QString _resourceId;
    std::optional<qint64> _expectedVersion;
    qint64 _localRevision;
    QString _localDigest;
    Json _resource;
    QString _requestDigest;
};

// A draft at one revision and digest, cut into one command per resource.
struct ZareveAuthoringSyncPlan {
    QString draftId;
    qint64 localRevision = 0;
    QString localDigest;
    ZareveAuthoringSyncBinding binding;
    QList<ZareveAuthoringSyncCommand> commands;

    // `versions` maps resource ids to the server's versions; a resource without one is created.
    static ZareveAuthoringSyncPlan freeze(const QMap<QString, qint64>& versions,
                                          const ZareveAuthoringSyncBinding& binding,
                                          const ZareveAuthoringDelivery& delivery,
                                          const QString& digest, qint64 revision);
    Json toJson() const;
    static ZareveAuthoringSyncPlan fromJson(const Json& value);
    bool operator==(const ZareveAuthoringSyncPlan&) const = default;
};

// The server's answer to one command; only "succeeded" and "conflict" are not failures.
struct ZareveAuthoringSyncReceipt {
    QString clientRequestId;
    QString status;
    QString requestDigest;
    std::optional<qint64> resourceVersion;
    std::optional<QString> errorCode;
    std::optional<Json> remoteResource;

    Json toJson() const;
    bool operator==(const ZareveAuthoringSyncReceipt&) const = default;
};

// A receipt as the server or a ledger wrote it: "clientRequestId", "status" and "requestDigest"
// texts, "resourceVersion" a whole number and "errorCode" a text when present and not null,
// "remoteResource" kept when it is an object. Throws ZareveFormatError `invalidMessage`.
ZareveAuthoringSyncReceipt zareveSyncReceiptFromJson(const Json& value, const char* invalidMessage);

enum class ZareveAuthoringSyncStatus {
    planned,
    awaitingConfirmation,
    inFlight,
    unknown,
    succeeded,
    conflict,
    failed
};
QString zareveWireName(ZareveAuthoringSyncStatus value);

struct ZareveAuthoringSyncLedgerEntry {
    ZareveAuthoringSyncCommand command;
    ZareveAuthoringSyncStatus status = ZareveAuthoringSyncStatus::planned;
    std::optional<ZareveAuthoringSyncReceipt> receipt;
    std::optional<QString> errorCode;

    // In flight or unknown: the command may have landed on the server.
    bool unresolved() const;
    Json toJson() const;
    bool operator==(const ZareveAuthoringSyncLedgerEntry&) const = default;
};

// No answer came: a connection, send or receive time-out, or a connection error.
class ZareveSyncTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends commands to the server and asks for lost receipts.
class ZareveAuthoringRemoteSyncPort {
public:
    virtual ~ZareveAuthoringRemoteSyncPort() = default;
    // Throws ZareveSyncTimeoutError when no answer came.
    virtual QCoro::Task<ZareveAuthoringSyncReceipt> execute(ZareveAuthoringSyncCommand command) = 0;
    // None when the server never took the command; ZareveSyncTimeoutError when no answer came.
    virtual QCoro::Task<std::optional<ZareveAuthoringSyncReceipt>> queryReceipt(
        ZareveAuthoringSyncCommand command) = 0;
};

// A frozen plan with the state of each of its commands. Every change is saved.
struct ZareveAuthoringSyncLedger {
    ZareveAuthoringSyncPlan plan;
    QList<ZareveAuthoringSyncLedgerEntry> entries;
    bool confirmed = false;

    // Every entry planned, not confirmed.
    static ZareveAuthoringSyncLedger create(ZareveAuthoringSyncPlan plan);
    bool hasUnresolvedEntries() const;
    // The entry of the command; throws framework::StateError unless exactly one.
    const ZareveAuthoringSyncLedgerEntry& entry(const QString& clientRequestId) const;
    // Confirms and turns planned entries into awaitingConfirmation, then saves.
    QCoro::Task<void> confirm(FileZareveAuthoringSyncLedgerStore& store);
    // One step of the entry: resolves an unknown one through its receipt first, else sends it.
    // Throws framework::StateError "zareve_authoring.sync_confirmation_required" unconfirmed.
    QCoro::Task<ZareveAuthoringSyncLedgerEntry> continueEntry(
        QString clientRequestId, ZareveAuthoringRemoteSyncPort& port,
        FileZareveAuthoringSyncLedgerStore& store);

    Json toJson() const;
    // The same with `writtenPlan` in place of the plan's written form.
    Json toJson(Json writtenPlan) const;
    // Throws ZareveFormatError with the ledger's fixed messages.
    static ZareveAuthoringSyncLedger fromJson(const Json& value);
    bool operator==(const ZareveAuthoringSyncLedger&) const = default;

private:
    qsizetype indexOf(const QString& clientRequestId) const;
};

}  // namespace agent_benches

#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"

#include <QHash>
#include <array>

#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "framework/core/errors.h"
#include "velmora/core/utils/compact_json.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 2> kOperationNames = {"create", "update"};
constexpr std::array<const char*, 7> kSyncStatusNames = {
    "planned", "awaitingConfirmation", "inFlight", "unknown", "succeeded", "conflict", "failed"};
constexpr auto kPlanSchema = "zareve-authoring-sync-plan/v1";
constexpr auto kLedgerSchema = "zareve-authoring-sync-ledger/v1";
constexpr qsizetype kSyncDigestPrefixLength = 7;  // "sha256:"
constexpr qsizetype kRequestIdDigits = 25;

ZareveFormatError syncError(const char* message) {
    return ZareveFormatError(QLatin1String(message));
}

// Text of the key, or nullopt when absent or of another type.
std::optional<QString> textAt(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return framework::json::utf8Text(it->get<std::string>());
}

std::optional<qint64> integerAt(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) {
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

// Null or absent gives none; a value of another type refuses with `message`.
template <class T>
std::optional<T> nullable(const Json& o, const char* key,
                          std::optional<T> (*read)(const Json&, const char*), const char* message) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    auto value = read(o, key);
    if (!value) throw syncError(message);
    return value;
}

Json optionalJson(const std::optional<QString>& v) { return v ? Json(*v) : Json(nullptr); }
Json optionalJson(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

ZareveAuthoringSyncReceipt zareveSyncReceiptFromJson(const Json& o, const char* invalid) {
    if (!o.is_object()) throw syncError(invalid);
    ZareveAuthoringSyncReceipt receipt;
    const auto id = textAt(o, "clientRequestId");
    const auto status = textAt(o, "status");
    const auto digest = textAt(o, "requestDigest");
    if (!id || !status || !digest) throw syncError(invalid);
    receipt.clientRequestId = *id;
    receipt.status = *status;
    receipt.requestDigest = *digest;
    receipt.resourceVersion = nullable<qint64>(o, "resourceVersion", &integerAt, invalid);
    receipt.errorCode = nullable<QString>(o, "errorCode", &textAt, invalid);
    const auto remote = o.find("remoteResource");
    if (remote != o.end() && remote->is_object()) receipt.remoteResource = *remote;
    return receipt;
}

namespace {

// Stores a receipt that answers this very command; any other is dropped as a mismatch.
void applyReceipt(ZareveAuthoringSyncLedgerEntry& entry, ZareveAuthoringSyncReceipt receipt) {
    if (receipt.clientRequestId != entry.command.clientRequestId() ||
        receipt.requestDigest != entry.command.requestDigest()) {
        // The receipt held before stays: this one answers another request.
        entry.status = ZareveAuthoringSyncStatus::failed;
        entry.errorCode = QStringLiteral("zareve_authoring.sync_receipt_mismatch");
        return;
    }
    entry.errorCode = receipt.errorCode;
    if (receipt.status == QLatin1String("succeeded")) {
        entry.status = ZareveAuthoringSyncStatus::succeeded;
    } else if (receipt.status == QLatin1String("conflict")) {
        entry.status = ZareveAuthoringSyncStatus::conflict;
    } else {
        entry.status = ZareveAuthoringSyncStatus::failed;
    }
    entry.receipt = std::move(receipt);
}

}  // namespace

Json ZareveAuthoringSyncBinding::toJson() const {
    Json j = Json::object();
    j["accountId"] = accountId;
    j["libraryId"] = libraryId;
    j["projectId"] = projectId;
    j["workspaceId"] = workspaceId;
    return j;
}

ZareveAuthoringSyncBinding ZareveAuthoringSyncBinding::fromJson(const Json& value) {
    constexpr auto invalid = "invalid Zareve authoring sync binding";
    if (!value.is_object() || value.size() != 4) throw syncError(invalid);
    ZareveAuthoringSyncBinding binding;
    for (auto [key, member] :
         {std::pair{"accountId", &binding.accountId}, std::pair{"libraryId", &binding.libraryId},
          std::pair{"projectId", &binding.projectId},
          std::pair{"workspaceId", &binding.workspaceId}}) {
        const auto text = textAt(value, key);
        if (!text || text->isEmpty()) throw syncError(invalid);
        *member = *text;
    }
    return binding;
}

QString zareveRequestDigest(const Json& value) {
    return QStringLiteral("sha256:") +
           velmora::compactJsonSha256(value, velmora::JsonKeyOrder::SortedUtf16);
}

QString zareveWireName(ZareveAuthoringSyncOperation value) {
    return zareveNameOf(kOperationNames, value);
}

QString zareveWireName(ZareveAuthoringSyncStatus value) {
    return zareveNameOf(kSyncStatusNames, value);
}

ZareveAuthoringSyncCommand::ZareveAuthoringSyncCommand(QString clientRequestId, QString libraryId,
                                                       ZareveAuthoringSyncOperation operation,
                                                       QString resourceId,
                                                       std::optional<qint64> expectedVersion,
                                                       qint64 localRevision, QString localDigest,
                                                       Json resource)
    : _clientRequestId(std::move(clientRequestId)),
      _libraryId(std::move(libraryId)),
      _operation(operation),
      _resourceId(std::move(resourceId)),
      _expectedVersion(expectedVersion),
      _localRevision(localRevision),
      _localDigest(std::move(localDigest)),
      _resource(std::move(resource)),
      _requestDigest(zareveRequestDigest(unsignedWireJson())) {}

Json ZareveAuthoringSyncCommand::unsignedWireJson() const {
    Json j = Json::object();
    j["clientRequestId"] = _clientRequestId;
    j["libraryId"] = _libraryId;
    j["operation"] = zareveWireName(_operation);
    if (_expectedVersion) j["expectedVersion"] = *_expectedVersion;
    j["resource"] = _resource;
    return j;
}

Json ZareveAuthoringSyncCommand::toWireJson() const {
    Json j = unsignedWireJson();
    j["requestDigest"] = _requestDigest;
    return j;
}

Json ZareveAuthoringSyncCommand::toJson() const {
    Json j = Json::object();
    j["clientRequestId"] = _clientRequestId;
    j["libraryId"] = _libraryId;
    j["operation"] = zareveWireName(_operation);
    j["resourceId"] = _resourceId;
    j["expectedVersion"] = optionalJson(_expectedVersion);
    j["localRevision"] = _localRevision;
    j["localDigest"] = _localDigest;
    j["resource"] = _resource;
    j["requestDigest"] = _requestDigest;
    return j;
}

ZareveAuthoringSyncCommand ZareveAuthoringSyncCommand::fromJson(const Json& value) {
    constexpr auto invalid = "invalid Zareve sync command";
    if (!value.is_object()) throw syncError(invalid);
    const auto id = textAt(value, "clientRequestId");
    const auto library = textAt(value, "libraryId");
    const auto resourceId = textAt(value, "resourceId");
    const auto digest = textAt(value, "localDigest");
    const auto revision = integerAt(value, "localRevision");
    const auto resource = value.find("resource");
    if (!id || !library || !resourceId || !digest || !revision || resource == value.end() ||
        !resource->is_object()) {
        throw syncError(invalid);
    }
    const auto expectedVersion = nullable<qint64>(value, "expectedVersion", &integerAt, invalid);
    const auto operation = textAt(value, "operation");
    const auto named =
        operation ? zareveValueNamed<ZareveAuthoringSyncOperation>(kOperationNames, *operation)
                  : std::nullopt;
    if (!named) throw syncError("invalid Zareve sync operation");
    std::optional<ZareveAuthoringSyncCommand> command;
    try {
        command.emplace(*id, *library, *named, *resourceId, expectedVersion, *revision, *digest,
                        *resource);
    } catch (const framework::JsonFormatError&) {
        // Nested too deeply to digest.
        throw syncError(invalid);
    }
    if (textAt(value, "requestDigest") != command->requestDigest()) {
        throw syncError("Zareve sync command digest mismatch");
    }
    return std::move(*command);
}

ZareveAuthoringSyncPlan ZareveAuthoringSyncPlan::freeze(const QMap<QString, qint64>& versions,
                                                        const ZareveAuthoringSyncBinding& binding,
                                                        const ZareveAuthoringDelivery& delivery,
                                                        const QString& digest, qint64 revision) {
    QHash<QString, Json> evidence;
    for (const auto& ref : delivery.evidenceRefs) evidence.insert(ref.sourceId, ref.toJson());
    ZareveAuthoringSyncPlan plan{delivery.draftId, revision, digest, binding, {}};
    for (const auto& r : delivery.resources) {
        Json idInput = Json::object();
        idInput["draftId"] = delivery.draftId;
        idInput["localRevision"] = revision;
        idInput["localDigest"] = digest;
        idInput["resourceId"] = r.resourceId;
        Json refs = Json::array();
        for (const QString& sourceId : r.sourceRefs) refs.push_back(evidence.value(sourceId));
        Json tags = Json::object();
        tags["specialtyProfile"] = delivery.specialtyProfile;
        tags["origin"] = zareveWireName(r.origin);
        Json scope = Json::object();
        scope["specialtyProfile"] = delivery.specialtyProfile;
        Json evidenceJson = Json::object();
        evidenceJson["sourceRefs"] = std::move(refs);
        evidenceJson["uncertainties"] = r.uncertainties;
        Json resource = Json::object();
        resource["resourceId"] = r.resourceId;
        resource["resourceType"] = r.resourceType;
        resource["resourceSubtype"] = r.resourceType;
        resource["name"] = r.name;
        resource["aliases"] = Json::object();
        resource["tags"] = std::move(tags);
        resource["scope"] = std::move(scope);
        resource["payload"] = r.payload;
        resource["evidence"] = std::move(evidenceJson);
        resource["changeSummary"] = QStringLiteral("Authoring draft ") + delivery.draftId +
                                    QStringLiteral(" revision ") +
                                    QString::number(delivery.baseRevision);

        const bool known = versions.contains(r.resourceId);
        ZareveAuthoringSyncCommand command(
            QStringLiteral("zareve-sync-") +
                zareveRequestDigest(idInput).mid(kSyncDigestPrefixLength, kRequestIdDigits),
            binding.libraryId,
            known ? ZareveAuthoringSyncOperation::update : ZareveAuthoringSyncOperation::create,
            r.resourceId,
            known ? std::optional<qint64>(versions.value(r.resourceId)) : std::nullopt, revision,
            digest, std::move(resource));
        plan.commands.append(std::move(command));
    }
    return plan;
}

Json ZareveAuthoringSyncPlan::toJson() const {
    Json list = Json::array();
    for (const auto& command : commands) list.push_back(command.toJson());
    Json j = Json::object();
    j["schemaVersion"] = kPlanSchema;
    j["draftId"] = draftId;
    j["localRevision"] = localRevision;
    j["localDigest"] = localDigest;
    j["binding"] = binding.toJson();
    j["commands"] = std::move(list);
    return j;
}

ZareveAuthoringSyncPlan ZareveAuthoringSyncPlan::fromJson(const Json& value) {
    constexpr auto invalid = "invalid Zareve sync plan";
    if (!value.is_object() || textAt(value, "schemaVersion") != QLatin1String(kPlanSchema)) {
        throw syncError(invalid);
    }
    const auto draftId = textAt(value, "draftId");
    const auto revision = integerAt(value, "localRevision");
    const auto digest = textAt(value, "localDigest");
    const auto commands = value.find("commands");
    if (!draftId || !revision || !digest || commands == value.end() || !commands->is_array()) {
        throw syncError(invalid);
    }
    ZareveAuthoringSyncPlan plan{*draftId, *revision, *digest, {}, {}};
    for (const Json& command : *commands) {
        plan.commands.append(ZareveAuthoringSyncCommand::fromJson(command));
    }
    const auto binding = value.find("binding");
    plan.binding = ZareveAuthoringSyncBinding::fromJson(binding == value.end() ? Json() : *binding);
    return plan;
}

Json ZareveAuthoringSyncReceipt::toJson() const {
    Json j = Json::object();
    j["clientRequestId"] = clientRequestId;
    j["status"] = status;
    j["requestDigest"] = requestDigest;
    j["resourceVersion"] = optionalJson(resourceVersion);
    j["errorCode"] = optionalJson(errorCode);
    j["remoteResource"] = remoteResource ? *remoteResource : Json(nullptr);
    return j;
}

bool ZareveAuthoringSyncLedgerEntry::unresolved() const {
    return status == ZareveAuthoringSyncStatus::inFlight ||
           status == ZareveAuthoringSyncStatus::unknown;
}

Json ZareveAuthoringSyncLedgerEntry::toJson() const {
    Json j = Json::object();
    j["clientRequestId"] = command.clientRequestId();
    j["status"] = zareveWireName(status);
    j["errorCode"] = optionalJson(errorCode);
    if (receipt) j["receipt"] = receipt->toJson();
    return j;
}

ZareveAuthoringSyncLedger ZareveAuthoringSyncLedger::create(ZareveAuthoringSyncPlan plan) {
    ZareveAuthoringSyncLedger ledger;
    for (const auto& command : plan.commands) {
        ledger.entries.append({command, ZareveAuthoringSyncStatus::planned, {}, {}});
    }
    ledger.plan = std::move(plan);
    return ledger;
}

bool ZareveAuthoringSyncLedger::hasUnresolvedEntries() const {
    return std::any_of(entries.begin(), entries.end(),
                       [](const auto& entry) { return entry.unresolved(); });
}

qsizetype ZareveAuthoringSyncLedger::indexOf(const QString& clientRequestId) const {
    qsizetype found = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].command.clientRequestId() != clientRequestId) continue;
        if (found >= 0) {
            throw framework::StateError(QStringLiteral("zareve_authoring.sync_entry_ambiguous"));
        }
        found = i;
    }
    if (found < 0)
        throw framework::StateError(QStringLiteral("zareve_authoring.sync_entry_missing"));
    return found;
}

const ZareveAuthoringSyncLedgerEntry& ZareveAuthoringSyncLedger::entry(
    const QString& clientRequestId) const {
    return entries[indexOf(clientRequestId)];
}

QCoro::Task<void> ZareveAuthoringSyncLedger::confirm(FileZareveAuthoringSyncLedgerStore& store) {
    confirmed = true;
    for (auto& e : entries) {
        if (e.status == ZareveAuthoringSyncStatus::planned) {
            e.status = ZareveAuthoringSyncStatus::awaitingConfirmation;
        }
    }
    QCoro::Task<void> saving = store.save(*this);
    co_await std::move(saving);
}

// The entry is taken afresh after every wait: a saved copy shares the list until it detaches.
QCoro::Task<ZareveAuthoringSyncLedgerEntry> ZareveAuthoringSyncLedger::continueEntry(
    QString clientRequestId, ZareveAuthoringRemoteSyncPort& port,
    FileZareveAuthoringSyncLedgerStore& store) {
    const qsizetype i = indexOf(clientRequestId);
    if (!confirmed) {
        throw framework::StateError(QStringLiteral("zareve_authoring.sync_confirmation_required"));
    }
    const ZareveAuthoringSyncStatus status = entries[i].status;
    if (status == ZareveAuthoringSyncStatus::succeeded ||
        status == ZareveAuthoringSyncStatus::conflict) {
        co_return ZareveAuthoringSyncLedgerEntry(entries[i]);
    }
    const ZareveAuthoringSyncCommand command = entries[i].command;
    if (status == ZareveAuthoringSyncStatus::unknown) {
        // The command may have landed: ask before sending it again.
        std::optional<ZareveAuthoringSyncReceipt> receipt;
        bool answered = true;
        try {
            QCoro::Task<std::optional<ZareveAuthoringSyncReceipt>> asking =
                port.queryReceipt(command);
            receipt = co_await std::move(asking);
        } catch (const ZareveSyncTimeoutError&) {
            answered = false;
        }
        if (!answered || receipt) {
            if (receipt) applyReceipt(entries[i], std::move(*receipt));
            QCoro::Task<void> saving = store.save(*this);
            co_await std::move(saving);
            co_return ZareveAuthoringSyncLedgerEntry(entries[i]);
        }
    }
    entries[i].status = ZareveAuthoringSyncStatus::inFlight;
    entries[i].errorCode.reset();
    QCoro::Task<void> savingInFlight = store.save(*this);
    co_await std::move(savingInFlight);
    std::optional<ZareveAuthoringSyncReceipt> answer;
    try {
        QCoro::Task<ZareveAuthoringSyncReceipt> sending = port.execute(command);
        answer = co_await std::move(sending);
    } catch (const ZareveSyncTimeoutError&) {
        entries[i].status = ZareveAuthoringSyncStatus::unknown;
        entries[i].errorCode = QStringLiteral("zareve_authoring.sync_response_unknown");
    } catch (const std::exception&) {
        entries[i].status = ZareveAuthoringSyncStatus::failed;
        entries[i].errorCode = QStringLiteral("zareve_authoring.sync_request_failed");
    }
    if (answer) applyReceipt(entries[i], std::move(*answer));
    QCoro::Task<void> saving = store.save(*this);
    co_await std::move(saving);
    co_return ZareveAuthoringSyncLedgerEntry(entries[i]);
}

Json ZareveAuthoringSyncLedger::toJson() const { return toJson(plan.toJson()); }

Json ZareveAuthoringSyncLedger::toJson(Json writtenPlan) const {
    Json list = Json::array();
    for (const auto& e : entries) list.push_back(e.toJson());
    Json j = Json::object();
    j["schemaVersion"] = kLedgerSchema;
    j["plan"] = std::move(writtenPlan);
    j["confirmed"] = confirmed;
    j["entries"] = std::move(list);
    return j;
}

ZareveAuthoringSyncLedger ZareveAuthoringSyncLedger::fromJson(const Json& value) {
    constexpr auto invalid = "invalid Zareve sync ledger";
    if (!value.is_object() || textAt(value, "schemaVersion") != QLatin1String(kLedgerSchema)) {
        throw syncError(invalid);
    }
    const auto plan = value.find("plan");
    const auto confirmed = value.find("confirmed");
    const auto entries = value.find("entries");
    if (plan == value.end() || !plan->is_object() || confirmed == value.end() ||
        !confirmed->is_boolean() || entries == value.end() || !entries->is_array()) {
        throw syncError(invalid);
    }
    ZareveAuthoringSyncLedger ledger = create(ZareveAuthoringSyncPlan::fromJson(*plan));
    if (entries->size() != std::size_t(ledger.entries.size())) {
        throw syncError("Zareve sync ledger entry count changed");
    }
    constexpr auto invalidEntry = "invalid Zareve sync ledger entry";
    for (qsizetype i = 0; i < ledger.entries.size(); ++i) {
        const Json& stored = (*entries)[std::size_t(i)];
        auto& e = ledger.entries[i];
        if (!stored.is_object() ||
            textAt(stored, "clientRequestId") != e.command.clientRequestId()) {
            throw syncError(invalidEntry);
        }
        const auto status = textAt(stored, "status");
        const auto named =
            status ? zareveValueNamed<ZareveAuthoringSyncStatus>(kSyncStatusNames, *status)
                   : std::nullopt;
        if (!named) throw syncError(invalidEntry);
        e.status = *named;
        e.errorCode = nullable<QString>(stored, "errorCode", &textAt, invalidEntry);
        const auto receipt = stored.find("receipt");
        if (receipt != stored.end() && receipt->is_object())
            e.receipt = zareveSyncReceiptFromJson(*receipt, "invalid Zareve sync ledger entry");
    }
    ledger.confirmed = confirmed->get<bool>();
    return ledger;
}

}  // namespace agent_benches

#include "agent_benches/zareve/production/zareve_production_batch.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <limits>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "agent_benches/zareve/production/zareve_pipeline_job.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 9> kBatchStatusNames = {
    "planning",       "searching", "readyForDelivery", "normalizing", "awaitingReview",
    "candidateReady", "activated", "failed",           "cancelled"};
constexpr std::array<const char*, 2> kStopReasonNames = {"targetSatisfied", "pageBudgetExhausted"};
constexpr std::array<const char*, 5> kJobStatusNames = {"queued", "running", "succeeded", "failed",
                                                        "cancelled"};
constexpr std::array<const char*, 5> kNextActionNames = {
    "nextPage", "switchQuery", "switchProvider", "stopSatisfied", "stopPageBudget"};
constexpr auto kBatchSchema = "zareve-production-batch/v4";
constexpr qint64 kMaxPageBudget = 10;
constexpr qint64 kLegacyPageBudget = 5;

ZareveFormatError batchError(const char* code) {
    return ZareveFormatError(QStringLiteral("zareve_production.") + QLatin1String(code));
}

// Strict readers of one stored batch field; every failure is "batch_field_invalid".
QString batchText(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) {
        throw batchError("batch_field_invalid");
    }
    return framework::json::utf8Text(it->get<std::string>());
}

std::optional<QString> batchOptionalText(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (!it->is_string() || it->get<std::string>().empty()) {
        throw batchError("batch_field_invalid");
    }
    return framework::json::utf8Text(it->get<std::string>());
}

qint64 batchCount(const Json& value) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            throw batchError("batch_field_invalid");
        }
        return static_cast<qint64>(value.get<std::uint64_t>());
    }
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0) {
        throw batchError("batch_field_invalid");
    }
    return value.get<std::int64_t>();
}

qint64 batchInteger(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end()) throw batchError("batch_field_invalid");
    return batchCount(*it);
}

template <class E, std::size_t N>
std::optional<E> batchOptionalEnum(const Json& o, const char* key,
                                   const std::array<const char*, N>& names) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw batchError("batch_field_invalid");
    const auto value =
        zareveValueNamed<E>(names, framework::json::utf8Text(it->get<std::string>()));
    if (!value) throw batchError("batch_field_invalid");
    return value;
}

template <class E, std::size_t N>
E batchEnum(const Json& o, const char* key, const std::array<const char*, N>& names) {
    if (!o.contains(key)) throw batchError("batch_field_invalid");
    const auto value = batchOptionalEnum<E>(o, key, names);
    if (!value) throw batchError("batch_field_invalid");
    return *value;
}

constexpr std::array<const char*, 9> kRunKeys = {"queryKey",
                                                 "providerId",
                                                 "page",
                                                 "discovered",
                                                 "accepted",
                                                 "rejected",
                                                 "modelRelevanceSummary",
                                                 "acceptedSourceRefs",
                                                 "duplicateSourceRefCount"};

ZareveProductionQueryRun readRun(const Json& value) {
    if (!value.is_object()) throw batchError("batch_run_invalid");
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        if (std::none_of(kRunKeys.begin(), kRunKeys.end(),
                         [&](const char* k) { return key == k; })) {
            throw batchError("batch_run_invalid");
        }
    }
    const bool withDuplicates = value.contains("duplicateSourceRefCount");
    if (value.size() != (withDuplicates ? 9u : 8u)) throw batchError("batch_run_invalid");
    const auto refs = value.find("acceptedSourceRefs");
    if (refs == value.end() || !refs->is_array()) throw batchError("batch_run_invalid");

    ZareveProductionQueryRun run;
    run.queryKey = batchText(value, "queryKey");
    run.providerId = batchText(value, "providerId");
    run.modelRelevanceSummary = batchText(value, "modelRelevanceSummary");
    run.page = batchInteger(value, "page");
    run.discovered = batchInteger(value, "discovered");
    run.accepted = batchInteger(value, "accepted");
    run.rejected = batchInteger(value, "rejected");
    for (const Json& ref : *refs) run.acceptedSourceRefs.append(ZareveArtifactRef::fromJson(ref));
    if (const auto it = value.find("duplicateSourceRefCount");
        it != value.end() && !it->is_null()) {
        run.duplicateSourceRefCount = batchCount(*it);
    }
    return run;
}

// The keys each stored version may hold.
QList<QString> batchKeysOf(int version) {
    QList<QString> keys = {
        "schemaVersion", "batchId",        "libraryId",        "goal",
        "createdAt",     "targetAccepted", "maxPagesPerQuery", "maxConsecutiveEmptyPages",
        "status",        "runs",           "normalizeJobId"};
    if (version >= 2) {
        keys << "normalizeLatestSequence"
             << "normalizeStatus"
             << "normalizeErrorCode"
             << "normalizedArtifactRef";
    }
    if (version >= 3)
        keys << "maxTotalPages"
             << "sourceStopReason";
    return keys;
}

template <class T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

QString zareveWireName(ZareveProductionBatchStatus value) {
    return zareveNameOf(kBatchStatusNames, value);
}
QString zareveWireName(ZareveProductionSourceStopReason value) {
    return zareveNameOf(kStopReasonNames, value);
}
QString zareveWireName(ZarevePipelineJobStatus value) {
    return zareveNameOf(kJobStatusNames, value);
}
QString zareveWireName(ZareveProductionNextAction value) {
    return zareveNameOf(kNextActionNames, value);
}

Json ZareveArtifactRef::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["digest"] = digest;
    return j;
}

ZareveArtifactRef ZareveArtifactRef::fromJson(const Json& value) {
    if (!value.is_object()) throw ZareveFormatError(QStringLiteral("object required"));
    if (value.size() != 2 || !value.contains("id") || !value.contains("digest")) {
        throw ZareveFormatError(QStringLiteral("unknown or missing fields"));
    }
    const auto nonEmpty = [&](const char* key) {
        const Json& v = value.at(key);
        const QString text =
            v.is_string() ? framework::json::utf8Text(v.get<std::string>()) : QString();
        if (text.trimmed().isEmpty()) {
            throw ZareveFormatError(QLatin1String(key) + QStringLiteral(" must be non-empty text"));
        }
        return text;
    };
    ZareveArtifactRef ref;
    ref.id = nonEmpty("id");
    if (ref.id.contains('/') || ref.id.contains('\\') || ref.id.contains(QStringLiteral(".."))) {
        throw ZareveFormatError(QStringLiteral("artifact reference must be opaque"));
    }
    ref.digest = nonEmpty("digest");
    static const QRegularExpression digestPattern(QStringLiteral("^sha256:[a-f0-9]{64}$"));
    if (!digestPattern.match(ref.digest).hasMatch()) {
        throw ZareveFormatError(QStringLiteral("digest must be a SHA-256 digest"));
    }
    return ref;
}

qint64 ZareveProductionQueryRun::effectiveAcceptedCount() const {
    if (acceptedSourceRefs.isEmpty()) return accepted;
    QSet<QString> ids;
    for (const auto& ref : acceptedSourceRefs) ids.insert(ref.id);
    return ids.size();
}

ZareveProductionQueryRun ZareveProductionQueryRun::excludingKnownSourceRefs(
    const QSet<QString>& knownIds) const {
    if (acceptedSourceRefs.isEmpty()) return *this;
    ZareveProductionQueryRun result = *this;
    result.acceptedSourceRefs.clear();
    QSet<QString> seen;
    for (const auto& ref : acceptedSourceRefs) {
        if (seen.contains(ref.id) || knownIds.contains(ref.id)) continue;
        seen.insert(ref.id);
        result.acceptedSourceRefs.append(ref);
    }
    const qint64 dropped = acceptedSourceRefs.size() - result.acceptedSourceRefs.size();
    result.accepted = result.acceptedSourceRefs.size();
    result.duplicateSourceRefCount = duplicateSourceRefCount + dropped;
    return result;
}

Json ZareveProductionQueryRun::toJson() const {
    Json refs = Json::array();
    for (const auto& ref : acceptedSourceRefs) refs.push_back(ref.toJson());
    Json j = Json::object();
    j["queryKey"] = queryKey;
    j["providerId"] = providerId;
    j["page"] = page;
    j["discovered"] = discovered;
    j["accepted"] = accepted;
    j["rejected"] = rejected;
    j["modelRelevanceSummary"] = modelRelevanceSummary;
    j["acceptedSourceRefs"] = std::move(refs);
    j["duplicateSourceRefCount"] = duplicateSourceRefCount;
    return j;
}

ZareveProductionBatchInvariantException::ZareveProductionBatchInvariantException(
    const QString& code, qint64 acceptedCount, qint64 targetAccepted,
    std::optional<qint64> pageAcceptedCount)
    : std::runtime_error(code.toStdString()),
      _acceptedCount(acceptedCount),
      _targetAccepted(targetAccepted),
      _pageAcceptedCount(pageAcceptedCount) {}

ZareveProductionBatch::ZareveProductionBatch(ZareveProductionBatchFields fields)
    : _f(std::move(fields)) {
    static const QRegularExpression idPattern(QStringLiteral("^[a-zA-Z0-9][a-zA-Z0-9._:-]*$"));
    const bool valid =
        idPattern.match(_f.batchId).hasMatch() && !_f.libraryId.isEmpty() &&
        !_f.goal.trimmed().isEmpty() && _f.targetAccepted >= 1 && _f.maxPagesPerQuery >= 1 &&
        _f.maxConsecutiveEmptyPages >= 1 && _f.maxTotalPages >= 1 &&
        _f.maxTotalPages <= kMaxPageBudget && _f.normalizeLatestSequence >= 0 &&
        (_f.normalizeJobId || (_f.normalizeLatestSequence == 0 && !_f.normalizeStatus));
    if (!valid) throw ZareveArgumentError(QStringLiteral("zareve_production.batch_invalid"));
}

qint64 ZareveProductionBatch::acceptedCount() const {
    qint64 total = 0;
    for (const auto& run : _f.runs) total += run.effectiveAcceptedCount();
    return total;
}

QList<ZareveArtifactRef> ZareveProductionBatch::acceptedSourceRefs() const {
    QList<ZareveArtifactRef> refs;
    QSet<QString> seen;
    for (const auto& run : _f.runs) {
        for (const auto& ref : run.acceptedSourceRefs) {
            if (seen.contains(ref.id)) continue;
            seen.insert(ref.id);
            refs.append(ref);
        }
    }
    return refs;
}

bool ZareveProductionBatch::sourceCollectionComplete() const {
    return _f.status == ZareveProductionBatchStatus::readyForDelivery ||
           acceptedCount() >= _f.targetAccepted || pageCount() >= _f.maxTotalPages;
}

bool ZareveProductionBatch::hasCoverageGap() const {
    return sourceCollectionComplete() && acceptedCount() < _f.targetAccepted;
}

std::optional<QString> ZareveProductionBatch::invariantViolation() const {
    if (pageCount() > _f.maxTotalPages) {
        return QStringLiteral("zareve_production.page_budget_exceeded");
    }
    if (acceptedCount() > _f.targetAccepted || acceptedSourceRefs().size() > _f.targetAccepted) {
        return QStringLiteral("zareve_production.target_exceeded");
    }
    return std::nullopt;
}

bool ZareveProductionBatch::canNormalize() const {
    return sourceCollectionComplete() && !acceptedSourceRefs().isEmpty() && !invariantViolation();
}

ZareveProductionBatch ZareveProductionBatch::copy(const Changes& c) const {
    ZareveProductionBatchFields f = _f;
    if (c.maxTotalPages) f.maxTotalPages = *c.maxTotalPages;
    if (c.status) f.status = *c.status;
    if (c.runs) f.runs = *c.runs;
    if (c.normalizeJobId) f.normalizeJobId = c.normalizeJobId;
    if (c.normalizeLatestSequence) f.normalizeLatestSequence = *c.normalizeLatestSequence;
    if (c.normalizeStatus) f.normalizeStatus = c.normalizeStatus;
    if (c.normalizeErrorCode) f.normalizeErrorCode = c.normalizeErrorCode;
    if (c.normalizedArtifactRef) f.normalizedArtifactRef = c.normalizedArtifactRef;
    if (c.sourceStopReason) f.sourceStopReason = c.sourceStopReason;
    if (c.clearNormalizeStatus) f.normalizeStatus.reset();
    if (c.clearNormalizeError) f.normalizeErrorCode.reset();
    if (c.clearNormalizedArtifact) f.normalizedArtifactRef.reset();
    if (c.clearSourceStopReason) f.sourceStopReason.reset();
    return ZareveProductionBatch(std::move(f));
}

ZareveProductionBatch ZareveProductionBatch::completeSourceCollection(
    ZareveProductionSourceStopReason reason) const {
    return copy(
        {.status = ZareveProductionBatchStatus::readyForDelivery, .sourceStopReason = reason});
}

ZareveProductionBatch ZareveProductionBatch::withNormalizeJob(const QString& jobId) const {
    return copy({.status = ZareveProductionBatchStatus::normalizing,
                 .normalizeJobId = jobId,
                 .normalizeLatestSequence = 0,
                 .clearNormalizeStatus = true,
                 .clearNormalizeError = true,
                 .clearNormalizedArtifact = true});
}

ZareveProductionBatch ZareveProductionBatch::withMaxTotalPages(qint64 pages) const {
    if (pages < 1 || pages > kMaxPageBudget) {
        throw ZareveArgumentError(QStringLiteral("zareve_production.page_budget_invalid"));
    }
    if (pages == _f.maxTotalPages) return *this;
    if (acceptedCount() < _f.targetAccepted) {
        if (pageCount() >= pages) {
            return copy(
                {.maxTotalPages = pages,
                 .status = ZareveProductionBatchStatus::readyForDelivery,
                 .sourceStopReason = ZareveProductionSourceStopReason::pageBudgetExhausted});
        }
        if (_f.status == ZareveProductionBatchStatus::readyForDelivery &&
            _f.sourceStopReason == ZareveProductionSourceStopReason::pageBudgetExhausted) {
            return copy({.maxTotalPages = pages,
                         .status = ZareveProductionBatchStatus::searching,
                         .clearSourceStopReason = true});
        }
    }
    return copy({.maxTotalPages = pages});
}

ZareveProductionBatch ZareveProductionBatch::applyNormalizeEvent(
    const PipelineJobEvent& event) const {
    if (event.jobId != _f.normalizeJobId || event.sequence <= _f.normalizeLatestSequence) {
        return *this;
    }
    if (event.stage != QLatin1String("normalize")) {
        throw framework::StateError(QStringLiteral("zareve_production.normalize_stage_invalid"));
    }
    Changes c{.normalizeLatestSequence = event.sequence,
              .normalizeStatus = event.status,
              .normalizeErrorCode = event.errorCode,
              .clearNormalizeError = !event.errorCode};
    switch (event.status) {
        case ZarevePipelineJobStatus::queued:
        case ZarevePipelineJobStatus::running:
            c.status = ZareveProductionBatchStatus::normalizing;
            break;
        case ZarevePipelineJobStatus::succeeded:
            c.status = ZareveProductionBatchStatus::awaitingReview;
            break;
        case ZarevePipelineJobStatus::failed:
            c.status = ZareveProductionBatchStatus::failed;
            break;
        case ZarevePipelineJobStatus::cancelled:
            c.status = ZareveProductionBatchStatus::cancelled;
            break;
    }
    if (event.status == ZarevePipelineJobStatus::succeeded) {
        const auto normalized =
            std::find_if(event.artifactRefs.begin(), event.artifactRefs.end(),
                         [](const auto& ref) { return ref.id.startsWith("normalized."); });
        if (normalized == event.artifactRefs.end()) {
            throw framework::StateError(
                QStringLiteral("zareve_production.normalized_artifact_missing"));
        }
        c.normalizedArtifactRef = *normalized;
    } else {
        c.clearNormalizedArtifact = true;
    }
    return copy(c);
}

ZareveProductionBatch ZareveProductionBatch::addRun(const ZareveProductionQueryRun& run) const {
    QList<ZareveProductionQueryRun> runs = _f.runs;
    runs.append(run);
    return copy({.status = ZareveProductionBatchStatus::searching, .runs = std::move(runs)});
}

ZareveProductionNextAction ZareveProductionBatch::decideNext(bool hasNextPage) const {
    if (acceptedCount() >= _f.targetAccepted) return ZareveProductionNextAction::stopSatisfied;
    if (pageCount() >= _f.maxTotalPages) return ZareveProductionNextAction::stopPageBudget;
    QList<const ZareveProductionQueryRun*> sameQuery;
    if (!_f.runs.isEmpty()) {
        for (const auto& run : _f.runs) {
            if (run.queryKey == _f.runs.last().queryKey) sameQuery.append(&run);
        }
    }
    if (sameQuery.isEmpty()) {
        return hasNextPage ? ZareveProductionNextAction::nextPage
                           : ZareveProductionNextAction::switchProvider;
    }
    if (sameQuery.size() >= _f.maxPagesPerQuery) return ZareveProductionNextAction::switchQuery;
    if (sameQuery.size() >= _f.maxConsecutiveEmptyPages &&
        std::all_of(sameQuery.end() - _f.maxConsecutiveEmptyPages, sameQuery.end(),
                    [](const auto* run) { return run->accepted == 0; })) {
        return ZareveProductionNextAction::switchQuery;
    }
    return hasNextPage ? ZareveProductionNextAction::nextPage
                       : ZareveProductionNextAction::switchProvider;
}

Json ZareveProductionBatch::toJson() const {
    // An empty optional text would not read back, so it is written as null.
    const auto optionalText = [](const std::optional<QString>& text) {
        return text && !text->isEmpty() ? Json(*text) : Json(nullptr);
    };
    Json runs = Json::array();
    for (const auto& run : _f.runs) runs.push_back(run.toJson());
    Json j = Json::object();
    j["schemaVersion"] = kBatchSchema;
    j["batchId"] = _f.batchId;
    j["libraryId"] = _f.libraryId;
    j["goal"] = _f.goal;
    j["targetAccepted"] = _f.targetAccepted;
    j["maxPagesPerQuery"] = _f.maxPagesPerQuery;
    j["maxTotalPages"] = _f.maxTotalPages;
    j["maxConsecutiveEmptyPages"] = _f.maxConsecutiveEmptyPages;
    j["createdAt"] = _f.createdAt;
    j["status"] = zareveWireName(_f.status);
    j["runs"] = std::move(runs);
    j["normalizeJobId"] = optionalText(_f.normalizeJobId);
    j["normalizeLatestSequence"] = _f.normalizeLatestSequence;
    j["normalizeStatus"] =
        _f.normalizeStatus ? Json(zareveWireName(*_f.normalizeStatus)) : Json(nullptr);
    j["normalizeErrorCode"] = optionalText(_f.normalizeErrorCode);
    j["normalizedArtifactRef"] = orNull(_f.normalizedArtifactRef);
    j["sourceStopReason"] =
        _f.sourceStopReason ? Json(zareveWireName(*_f.sourceStopReason)) : Json(nullptr);
    return j;
}

ZareveProductionBatch ZareveProductionBatch::fromJson(const Json& value) {
    if (!value.is_object() || !value.contains("runs") || !value.at("runs").is_array()) {
        throw batchError("batch_decode_invalid");
    }
    int version = 0;
    if (const Json& schema = value.value("schemaVersion", Json()); schema.is_string()) {
        static const QRegularExpression versionPattern(
            QStringLiteral("^zareve-production-batch/v([1-4])$"));
        const auto match =
            versionPattern.match(framework::json::utf8Text(schema.get<std::string>()));
        if (match.hasMatch()) version = match.captured(1).toInt();
    }
    if (version == 0) throw batchError("batch_version_invalid");
    const QList<QString> allowed = batchKeysOf(version);
    for (const auto& [key, _] : value.items()) {
        if (!allowed.contains(QString::fromStdString(key))) throw batchError("batch_unknown_field");
    }
    ZareveProductionBatchFields f;
    for (const Json& run : value.at("runs")) f.runs.append(readRun(run));
    f.batchId = batchText(value, "batchId");
    f.libraryId = batchText(value, "libraryId");
    f.goal = batchText(value, "goal");
    f.createdAt = batchText(value, "createdAt");
    f.targetAccepted = batchInteger(value, "targetAccepted");
    f.maxPagesPerQuery = batchInteger(value, "maxPagesPerQuery");
    f.maxConsecutiveEmptyPages = batchInteger(value, "maxConsecutiveEmptyPages");
    f.status = batchEnum<ZareveProductionBatchStatus>(value, "status", kBatchStatusNames);
    f.normalizeJobId = batchOptionalText(value, "normalizeJobId");
    if (version >= 2) {
        f.normalizeLatestSequence = batchInteger(value, "normalizeLatestSequence");
        f.normalizeStatus =
            batchOptionalEnum<ZarevePipelineJobStatus>(value, "normalizeStatus", kJobStatusNames);
        f.normalizeErrorCode = batchOptionalText(value, "normalizeErrorCode");
        if (const auto it = value.find("normalizedArtifactRef");
            it != value.end() && !it->is_null()) {
            f.normalizedArtifactRef = ZareveArtifactRef::fromJson(*it);
        }
    }
    f.maxTotalPages = kLegacyPageBudget;
    if (version >= 3) {
        const qint64 stored = batchInteger(value, "maxTotalPages");
        f.maxTotalPages = stored > kMaxPageBudget ? kLegacyPageBudget : std::max<qint64>(stored, 1);
        f.sourceStopReason = batchOptionalEnum<ZareveProductionSourceStopReason>(
            value, "sourceStopReason", kStopReasonNames);
    }
    return ZareveProductionBatch(std::move(f));
}

}  // namespace agent_benches

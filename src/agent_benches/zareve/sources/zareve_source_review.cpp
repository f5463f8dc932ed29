#include "agent_benches/zareve/sources/zareve_source_review.h"

#include <algorithm>
#include <array>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 5> kDecisionNames = {"pending", "approved", "rejected",
                                                       "duplicate", "alreadyIncluded"};

ZareveFormatError reviewError(const char* what) {
    return ZareveFormatError(QStringLiteral("zareve_source_review.invalid_") + QLatin1String(what));
}

QString reviewText(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) throw reviewError(key);
    return framework::json::utf8Text(it->get<std::string>());
}

}  // namespace

QString zareveWireName(ZareveSourceReviewDecision value) {
    return zareveNameOf(kDecisionNames, value);
}

ZareveSourceReviewItem ZareveSourceReviewItem::decide(ZareveSourceReviewDecision newDecision,
                                                      std::optional<QString> newNote) const {
    return {source, newDecision, std::move(newNote)};
}

Json ZareveSourceReviewItem::toJson() const {
    Json j = Json::object();
    j["source"] = source.toJson();
    j["decision"] = zareveWireName(decision);
    j["note"] = framework::json::orNull(note);
    return j;
}

ZareveSourceReviewItem ZareveSourceReviewItem::fromJson(const Json& value) {
    if (!value.is_object()) throw reviewError("item");
    const auto source = value.find("source");
    if (source == value.end()) throw reviewError("item");
    ZareveSourceReviewItem item;
    item.source = ZareveArtifactRef::fromJson(*source);
    const auto decision =
        zareveValueNamed<ZareveSourceReviewDecision>(kDecisionNames, reviewText(value, "decision"));
    if (!decision) throw reviewError("decision");
    item.decision = *decision;
    const auto note = value.find("note");
    if (note != value.end() && !note->is_null()) item.note = reviewText(value, "note");
    return item;
}

qint64 ZareveSourceReviewBatch::approvedCount() const {
    return std::count_if(items.begin(), items.end(), [](const auto& item) {
        return item.decision == ZareveSourceReviewDecision::approved;
    });
}

qint64 ZareveSourceReviewBatch::pendingCount() const {
    return std::count_if(items.begin(), items.end(), [](const auto& item) {
        return item.decision == ZareveSourceReviewDecision::pending;
    });
}

ZareveSourceReviewBatch ZareveSourceReviewBatch::replace(const ZareveSourceReviewItem& item) const {
    ZareveSourceReviewBatch next = *this;
    for (auto& existing : next.items) {
        if (existing.source.id == item.source.id) existing = item;
    }
    next.approvedArtifact.reset();
    return next;
}

Json ZareveSourceReviewBatch::toJson() const {
    Json list = Json::array();
    for (const auto& item : items) list.push_back(item.toJson());
    Json j = Json::object();
    j["schemaVersion"] = "zareve-source-review/v1";
    j["batchId"] = batchId;
    j["libraryId"] = libraryId;
    j["goal"] = goal;
    j["createdAt"] = createdAt;
    j["approvedArtifact"] = approvedArtifact ? approvedArtifact->toJson() : Json(nullptr);
    j["items"] = std::move(list);
    return j;
}

ZareveSourceReviewBatch ZareveSourceReviewBatch::fromJson(const Json& value) {
    if (!value.is_object()) throw reviewError("review");
    ZareveSourceReviewBatch batch;
    batch.batchId = reviewText(value, "batchId");
    // The id becomes a file and folder name.
    if (!isZareveStableId(batch.batchId)) throw reviewError("batchId");
    batch.libraryId = reviewText(value, "libraryId");
    batch.goal = reviewText(value, "goal");
    batch.createdAt = reviewText(value, "createdAt");
    const auto approved = value.find("approvedArtifact");
    if (approved != value.end() && !approved->is_null()) {
        batch.approvedArtifact = ZareveArtifactRef::fromJson(*approved);
    }
    const auto items = value.find("items");
    if (items == value.end() || !items->is_array()) throw reviewError("items");
    for (const Json& item : *items) batch.items.append(ZareveSourceReviewItem::fromJson(item));
    return batch;
}

}  // namespace agent_benches

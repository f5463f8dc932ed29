#include "solution/data/solution_queries.h"

namespace solution {

namespace {

void putIfSet(Json& body, const char* key, const std::optional<qint64>& value) {
    if (value) body[key] = *value;
}

// A text goes out trimmed, and only when something is left.
void putIfNonBlank(Json& body, const char* key, const std::optional<QString>& value) {
    if (!value) return;
    const QString trimmed = value->trimmed();
    if (!trimmed.isEmpty()) body[key] = trimmed;
}

Json idList(const QList<qint64>& ids) {
    Json out = Json::array();
    for (qint64 id : ids) out.push_back(id);
    return out;
}

}  // namespace

Json SolutionQuery::toJson() const {
    Json body = Json::object();
    body["current"] = current;
    body["size"] = size;
    putIfNonBlank(body, "keyword", keyword);
    putIfNonBlank(body, "scene", scene);
    return body;
}

Json SolutionDetailQuery::toJson() const {
    Json body = Json::object();
    body["solutionId"] = solutionId.trimmed();
    putIfNonBlank(body, "version", version);
    return body;
}

Json CreateSnapshotRequest::toJson() const {
    Json body = Json::object();
    body["solutionVersionId"] = solutionVersionId;
    body["scope"] = toWire(scope);
    putIfSet(body, "projectId", projectId);
    putIfSet(body, "groupId", groupId);
    if (!memberIds.isEmpty()) body["memberIds"] = idList(memberIds);
    body["timepoint"] = toWire(timepoint);
    body["normStrategy"] = toWire(normStrategy);
    return body;
}

Json CreateBindingRequest::toJson() const {
    Json body = Json::object();
    body["snapshotId"] = snapshotId;
    putIfSet(body, "projectId", projectId);
    putIfSet(body, "groupId", groupId);
    body["memberIds"] = idList(memberIds);
    body["timepoint"] = toWire(timepoint);
    body["normStrategy"] = toWire(normStrategy);
    putIfNonBlank(body, "normProfileId", normProfileId);
    if (onlyUnassigned) body["onlyUnassigned"] = true;
    body["auditReason"] = auditReason;
    return body;
}

Json PagedRuntimeQuery::toJson() const {
    Json body = Json::object();
    putIfSet(body, "projectId", projectId);
    putIfSet(body, "groupId", groupId);
    putIfNonBlank(body, "snapshotId", snapshotId);
    body["current"] = current;
    body["size"] = size;
    return body;
}

Json ReportQuery::toJson() const {
    Json body = PagedRuntimeQuery::toJson();
    putIfNonBlank(body, "sessionId", sessionId);
    if (status && *status != ReportStatus::unknown) body["status"] = toWire(*status);
    putIfNonBlank(body, "keyword", keyword);
    return body;
}

Json QualityQuery::toJson() const {
    Json body = Json::object();
    body["scope"] = toWire(scope);
    putIfSet(body, "projectId", projectId);
    putIfSet(body, "groupId", groupId);
    putIfNonBlank(body, "sessionId", sessionId);
    return body;
}

Json LongitudinalQuery::toJson() const {
    Json body = Json::object();
    putIfSet(body, "projectId", projectId);
    putIfSet(body, "groupId", groupId);
    putIfNonBlank(body, "solutionId", solutionId);
    Json points = Json::array();
    for (AssessmentTimepoint point : timepoints) {
        if (point != AssessmentTimepoint::unknown) points.push_back(toWire(point));
    }
    if (!points.empty()) body["timepoints"] = points;
    return body;
}

}  // namespace solution

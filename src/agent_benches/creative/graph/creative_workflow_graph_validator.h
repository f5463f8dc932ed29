#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

// One broken rule of a flow graph; callers only test whether there is any.
struct CreativeWorkflowValidationIssue {
    QString code;
    QString path;
    std::optional<qint64> nodeId;

    bool operator==(const CreativeWorkflowValidationIssue&) const = default;
};

// A node of a valid graph: a view of its record, valid while the graph lives unchanged.
struct CreativeWorkflowNode {
    qint64 id = 0;
    qint64 nodeType = 0;
    const Json* record = nullptr;

    // The record's "data" object, which validation found to be an object.
    const Json& data() const { return (*record)["data"]; }
};

struct CreativeWorkflowGraphValidation {
    QList<CreativeWorkflowValidationIssue> issues;
    // From the start node to the end node, viewing the validated graph; empty when there are
    // issues.
    QList<CreativeWorkflowNode> orderedNodes;
    // 64 lower-case hexadecimal digits of the SHA-256 of the key-sorted compact graph; absent
    // when there are issues.
    std::optional<QString> digest;

    bool isValid() const { return issues.isEmpty(); }
};

// Whether a flow graph is one straight chain of well-formed nodes the local preview can walk.
// Judges structure only. Never throws: every defect, a value nested too deep to digest included,
// is an issue. Stateless.
class CreativeWorkflowGraphValidator {
public:
    CreativeWorkflowGraphValidation validate(const Json& graph) const;
    // The same judgement without the digest, for callers that only walk the chain: nesting the
    // digest refuses is still an issue, a non-finite number (no parsed text holds one) is not.
    CreativeWorkflowGraphValidation validateChain(const Json& graph) const;

    // The digest of any graph; throws framework::JsonFormatError for nesting deeper than
    // framework::json::kMaxNesting.
    static QString _workflowDigest(const Json& graph);
    // Compact JSON with every object's keys sorted by UTF-16 code units.
    static QByteArray _canonicalJson(const Json& value);

private:
    static CreativeWorkflowGraphValidation _validate(const Json& graph, bool withDigest);
    // The rules of one interactive node's data, by its node type.
    static void _validateInteractiveData(QList<CreativeWorkflowValidationIssue>& issues,
                                         qint64 nodeId, qint64 nodeType, const Json& data);
};

}  // namespace agent_benches

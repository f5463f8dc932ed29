#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"
#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

class LocalCreativeWorkflowSession;

struct CreativeWorkflowSessionOpenResult {
    // Absent when the graph is invalid.
    std::unique_ptr<LocalCreativeWorkflowSession> session;
    QList<CreativeWorkflowValidationIssue> issues;
};

// What a card produced: a text, a number or a list of texts.
struct CreativeWorkflowAnswer {
    QString dataKey;
    Json value;
};

struct CreativeWorkflowSnapshot {
    qint64 nodeId = 0;
    QMap<QString, Json> answers;
    bool completed = false;
};

struct CreativeWorkflowActiveNode {
    qint64 id = 0;
    qint64 nodeType = 0;
    Json data;
};

// Runs a compiled flow graph card by card on the author's machine: a cursor on the chain, the
// checked answers of the interactive nodes, and whether the form is complete. Nothing is sent or
// stored. Operations complete at once and throw CreativeWorkflowStateError,
// CreativeWorkflowArgumentError or CreativeWorkflowTypeError, leaving the state as it was.
// UI thread only.
class LocalCreativeWorkflowSession {
public:
    // Runs the graph validator; no session for an invalid graph.
    static CreativeWorkflowSessionOpenResult open(const Json& graph);

    void start();
    void next();
    // Records the answer of the node at the cursor; does not move the cursor.
    void answer(const CreativeWorkflowAnswer& answer);
    void back();
    void reset();
    // May be called more than once.
    void dispose();

    // These work in every state, disposed included.
    CreativeWorkflowSnapshot snapshot() const;
    CreativeWorkflowActiveNode activeNode() const;
    // The node after the cursor on the chain; none at its end.
    std::optional<CreativeWorkflowActiveNode> followingNode() const;
    const QString& digest() const { return _digest; }

    LocalCreativeWorkflowSession(const LocalCreativeWorkflowSession&) = delete;
    LocalCreativeWorkflowSession& operator=(const LocalCreativeWorkflowSession&) = delete;

private:
    // Keeps its own copy of the graph; the nodes of `validation` are re-pointed into it.
    LocalCreativeWorkflowSession(const Json& graph, CreativeWorkflowGraphValidation validation);

    void _ensureUsable() const;
    void _ensureStarted() const;
    void _ensureRequiredAnswer(const CreativeWorkflowNode& node) const;
    static Json _normalizeAnswer(const CreativeWorkflowNode& node, const Json& value);

    // The nodes view _graph.
    Json _graph;
    QList<CreativeWorkflowNode> _nodes;
    QString _digest;
    QMap<QString, Json> _answers;
    qsizetype _cursor = 0;
    bool _started = false;
    bool _completed = false;
    bool _disposed = false;
};

}  // namespace agent_benches

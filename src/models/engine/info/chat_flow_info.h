#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "models/engine/info/flow_nodes.h"

namespace models::engine {

// A questionnaire flow graph with the local engine's cursor. Walks follow the first `chatNext`
// connection and stop at the first node they meet again, so a cycle never hangs them. Decoding
// throws framework::JsonDecodeError for a missing or ill-typed key; `first` and the walks that
// start there throw std::runtime_error when every node has an input. UI thread only.
class ChatFlowInfo {
public:
    QString id;
    FlowNodes nodes;
    qint64 chatFlowType = 7;

    // The cursor; nullptr when there is none.
    const ChatNodeInfo* current() const;
    std::optional<qint64> currentId() const { return _currentId; }
    // Makes the node with that id current; false (cursor unchanged) when there is none.
    bool setCurrent(qint64 nodeId);
    void clearCurrent() { _currentId.reset(); }

    const ChatNodeInfo& first() const { return nodes.first(); }
    // Moves the cursor one step: to `first` without a cursor, else along the first `chatNext`
    // connection. Returns the new current node, or nullptr (cursor unchanged) at the end of a
    // chain or when the connection names a missing node (logged with its id).
    const ChatNodeInfo* nextChatNode();

    // Whether the engine offers a back step on that question: it is on the main chain after
    // the first question.
    bool isReturnable(qint64 nodeId) const;
    // The question before that one on the main chain, or nullptr.
    const ChatNodeInfo* getBackExecutedNode(qint64 nodeId) const;
    // The question nodes of the whole flow, on any branch.
    qsizetype currentBranchNodesCount() const;
    // Whether every node can run in the local engine, or is of one of the `alsoRunnable` types
    // the caller takes care of; false on any failure to read a node.
    bool checkAllNodesSupported(std::initializer_list<qint64> alsoRunnable = {}) const;

    // The ids of the question nodes on the main chain, in walking order; walked once, so a chain
    // without questions is not walked again for every question the engine shows.
    const QList<qint64>& executedNodeIdList() const;

    static ChatFlowInfo fromJson(const framework::Json& j);
    // The same, moving the nodes' data out of `j` instead of copying it.
    static ChatFlowInfo fromJson(framework::Json&& j);
    // The same read from simdjson's tree (a flow that arrives as text: json::DomDocument), so
    // that only the nodes' data is built as Json.
    static ChatFlowInfo fromDom(const framework::json::DomValue& j);
    framework::Json toJson() const;

private:
    std::optional<qint64> _currentId;
    mutable std::optional<QList<qint64>> _executedNodeIdList;
};

// Node types the walks know.
bool isQuestionNodeType(qint64 nodeType);
bool isLocallyRunnableNodeType(qint64 nodeType);

}  // namespace models::engine

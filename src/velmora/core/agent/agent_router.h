#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

class AgentRegistry;

// Picks the agent for a user's input by scoring it against each candidate's keywords (0.5),
// description (0.3) and system prompt (0.2).
class AgentRouter {
public:
    explicit AgentRouter(const AgentRegistry& registry);

    // None for no candidates, the candidate itself for one. Otherwise the registry's agent of
    // the best-scoring visible candidate (the earlier on a tie) when its score reaches 0.05,
    // else the registry's "general" agent; none when the registry lacks the chosen id.
    std::optional<VelmicAgent> selectAgent(const QString& input,
                                           const QList<VelmicAgent>& candidates) const;

    // The partial scores over the lower-cased input.
    static double _matchKeywords(const QString& input, const VelmicAgent& agent);
    static double _matchDescription(const QString& input, const VelmicAgent& agent);
    static double _matchSystemPrompt(const QString& input, const VelmicAgent& agent);
    // Cuts at white space and around each CJK ideograph (U+4E00 to U+9FA5), which becomes a
    // token of its own; empty pieces are dropped.
    static QList<QString> tokenize(const QString& input);

private:
    const AgentRegistry& _registry;
};

}  // namespace velmora

#include "velmora/core/agent/agent_router.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "velmora/core/agent/agent_logging.h"
#include "velmora/core/agent/agent_registry.h"

namespace velmora {

namespace {

constexpr double kKeywordWeight = 0.5;
constexpr double kDescriptionWeight = 0.3;
constexpr double kPromptWeight = 0.2;
constexpr double kConfidenceFloor = 0.05;
const char* const kFallbackAgentId = "general";

// The share of the input's tokens of at least `minLength` characters found in `text`.
double tokenShare(const QString& input, const QString& text, int minLength) {
    const QString haystack = text.toLower();
    int considered = 0;
    int found = 0;
    for (const QString& token : AgentRouter::tokenize(input)) {
        if (token.size() < minLength) continue;
        ++considered;
        if (haystack.contains(token.toLower())) ++found;
    }
    return considered == 0 ? 0.0 : double(found) / considered;
}

}  // namespace

AgentRouter::AgentRouter(const AgentRegistry& registry) : _registry(registry) {}

QList<QString> AgentRouter::tokenize(const QString& input) {
    static const QRegularExpression cut(
        QStringLiteral("\\s+|(?<=[\\x{4e00}-\\x{9fa5}])|(?=[\\x{4e00}-\\x{9fa5}])"));
    return input.split(cut, Qt::SkipEmptyParts);
}

double AgentRouter::_matchKeywords(const QString& input, const VelmicAgent& agent) {
    if (agent.keywords.isEmpty()) return 0.0;
    double sum = 0.0;
    for (const QString& keyword : agent.keywords) {
        const QString lower = keyword.toLower();
        if (input.contains(lower)) sum += input == lower ? 3.0 : 1.0;
    }
    return sum / agent.keywords.size();
}

double AgentRouter::_matchDescription(const QString& input, const VelmicAgent& agent) {
    return tokenShare(input, agent.description, 2);
}

double AgentRouter::_matchSystemPrompt(const QString& input, const VelmicAgent& agent) {
    return tokenShare(input, agent.systemPrompt, 3);
}

std::optional<VelmicAgent> AgentRouter::selectAgent(const QString& input,
                                                    const QList<VelmicAgent>& candidates) const {
    if (candidates.isEmpty()) return std::nullopt;
    if (candidates.size() == 1) return candidates.first();
    qCInfo(lcVelmoraAgent) << "🤖 AgentRouter: Analyzing user input for agent selection...";

    QList<std::pair<QString, double>> scores;  // by id, in first-insertion order
    const QString lower = input.toLower();
    for (const VelmicAgent& agent : candidates) {
        if (agent.hidden) continue;
        const double score = _matchKeywords(lower, agent) * kKeywordWeight +
                             _matchDescription(lower, agent) * kDescriptionWeight +
                             _matchSystemPrompt(lower, agent) * kPromptWeight;
        auto it = std::find_if(scores.begin(), scores.end(),
                               [&](const auto& entry) { return entry.first == agent.id; });
        if (it != scores.end()) {
            it->second = score;
        } else {
            scores.append({agent.id, score});
        }
    }

    std::optional<QString> bestId;
    double bestScore = 0.0;
    for (const auto& [id, score] : scores) {
        qCDebug(lcVelmoraAgent).noquote()
            << QStringLiteral("  Agent \"%1\" score: %2").arg(id, QString::number(score, 'f', 3));
        if (score > bestScore) {
            bestScore = score;
            bestId = id;
        }
    }
    qCInfo(lcVelmoraAgent).noquote()
        << QStringLiteral("  Best match: %1 with score %2")
               .arg(bestId ? QLatin1Char('"') + *bestId + QLatin1Char('"') : QStringLiteral("null"),
                    QString::number(bestScore, 'f', 3));
    if (bestId && bestScore >= kConfidenceFloor) return _registry.getAgent(*bestId);
    qCInfo(lcVelmoraAgent) << "  No confident match, falling back to default agent (clinical)";
    return _registry.getAgent(QString::fromLatin1(kFallbackAgentId));
}

}  // namespace velmora

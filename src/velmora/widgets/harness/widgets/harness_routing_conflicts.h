#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/harness/harness_policy_records.h"
#include "velmora/widgets/harness/widgets/harness_routing_condition.h"
#include "velmora/widgets/harness/widgets/harness_routing_expression_cache.h"

// Conflicts between routing rules of one priority, the replay contexts that show them, and the
// hit simulation over loaded rules. Pure functions over the condition language; nothing is sent.
namespace velmora::harness_routing {

struct HarnessRoutingConflictIssue {
    QString type;  // "overlap" or "cover"
    QString leftRouteKey;
    QString rightRouteKey;
    QString leftExpr;
    QString rightExpr;
    qint64 priority = 0;
    QString message;
    RouteContext replayContext;
    bool operator==(const HarnessRoutingConflictIssue&) const = default;
};

struct HarnessRouteSimulationResult {
    QList<HarnessRouteEvalTrace> traces;
    std::optional<HarnessRouteEvalTrace> hit;
    std::optional<HarnessRoutingConflictIssue> activeConflict;
    QList<QString> insights;
};

// What a simulation context is built from: the page's context and the simulation fields.
struct HarnessSimulationInputs {
    int product = 1;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    int languageType = 0;
    QString channel;  // the page's channel
    QString channelField;
    QString appVersionField;
    QString deviceTagsField;
};

// Split at ",", each piece trimmed, empty pieces dropped.
QList<QString> splitCsv(const QString& text);

// The ten keys of a simulation. The channel is the field's trimmed text, else the page's; with
// `pageChannel` always the page's (the replay's base).
RouteContext buildSimulationContext(const HarnessSimulationInputs& inputs,
                                    bool pageChannel = false);

// A copy ordered by priority, highest first (none counts as 0), equal ones in loaded order.
QList<models::HarnessRoutingRule> sortRulesByPriority(QList<models::HarnessRoutingRule> rules);

// Every rule evaluated in priority order against `context`; the first match is the hit. With an
// active conflict the insights explain it.
HarnessRouteSimulationResult runRouteSimulation(
    const QList<models::HarnessRoutingRule>& rules, const RouteContext& context,
    const std::optional<HarnessRoutingConflictIssue>& activeConflict, RouteExpressionCache& cache);

// Pairs of one priority that may both hold ("overlap") and, among them, one at least as wide as
// the other ("cover", each way that holds), in sorted pair order. `base` is the replay base; only
// the first `replayLimit` issues get their replay context (all when negative), since only the
// issues a screen lists can be replayed.
QList<HarnessRoutingConflictIssue> collectRoutingConflicts(
    const QList<models::HarnessRoutingRule>& rules, const RouteContext& base,
    RouteExpressionCache& cache, int replayLimit = -1);

// One pair's answers, as the analysis gives them.
bool rulesMayOverlap(const std::optional<QString>& a, const std::optional<QString>& b,
                     RouteExpressionCache& cache);
bool ruleCovers(const std::optional<QString>& wider, const std::optional<QString>& narrower,
                RouteExpressionCache& cache);
std::optional<SimpleConstraint> intersectConstraint(const std::optional<SimpleConstraint>& a,
                                                    const std::optional<SimpleConstraint>& b);
// `base` with the values both rules' constraints pick for their keys.
RouteContext buildConflictReplayContext(const models::HarnessRoutingRule& first,
                                        const models::HarnessRoutingRule& second,
                                        const RouteContext& base, RouteExpressionCache& cache);
std::optional<RouteValue> pickReplayValue(const QString& key,
                                          const std::optional<SimpleConstraint>& a,
                                          const std::optional<SimpleConstraint>& b);
// The last dotted part plus one; unreadable parts count as 0. None when the last part is the
// largest 64-bit number, which has no next one.
std::optional<QString> incrementVersion(const QString& version);
// type|left|right|priority
QString conflictSignature(const HarnessRoutingConflictIssue& issue);
QList<QString> buildConflictInsights(const HarnessRoutingConflictIssue& issue,
                                     const RouteContext& context,
                                     const QList<HarnessRouteEvalTrace>& traces,
                                     RouteExpressionCache& cache);

}  // namespace velmora::harness_routing

#include "velmora/widgets/harness/widgets/harness_routing_expression_cache.h"

namespace velmora::harness_routing {

RouteExpressionCache::Entry& RouteExpressionCache::entryOf(
    const std::optional<QString>& expression) {
    static const QString kNone;
    return _entries[expression ? *expression : kNone];
}

const RouteCondition& RouteExpressionCache::condition(const std::optional<QString>& expression) {
    Entry& entry = entryOf(expression);
    if (!entry.condition) entry.condition.emplace(expression);
    return *entry.condition;
}

const SimpleConstraintSet& RouteExpressionCache::constraints(
    const std::optional<QString>& expression) {
    Entry& entry = entryOf(expression);
    if (!entry.constraints) entry.constraints = parseSimpleConstraints(expression);
    return *entry.constraints;
}

}  // namespace velmora::harness_routing

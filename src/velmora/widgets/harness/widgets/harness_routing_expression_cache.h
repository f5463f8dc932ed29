#pragma once

#include <QString>
#include <optional>
#include <unordered_map>

#include "velmora/widgets/harness/widgets/harness_routing_condition.h"

namespace velmora::harness_routing {

// What routing expression texts read as, each read once while the cache lives: the condition a
// simulation evaluates and the constraint set the conflict analysis compares, each made on its
// first request. A returned reference stays valid as long as the cache, whatever is looked up
// after it.
class RouteExpressionCache {
public:
    const RouteCondition& condition(const std::optional<QString>& expression);
    const SimpleConstraintSet& constraints(const std::optional<QString>& expression);

private:
    struct Entry {
        std::optional<RouteCondition> condition;
        std::optional<SimpleConstraintSet> constraints;
    };
    Entry& entryOf(const std::optional<QString>& expression);

    std::unordered_map<QString, Entry> _entries;
};

}  // namespace velmora::harness_routing

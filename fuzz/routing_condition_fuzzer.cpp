// Routing conditions over arbitrary bytes: the input's first line is the expression, every
// further line a context entry "key=value" (a value "[a,b]" a list, digits an integer). Evaluating
// never throws and gives the same trace twice; the analysis gives the same constraints twice and
// at most one of its two flags. An expression holding "|" is two rules of one priority: their
// conflicts come out the same twice, each "cover" after its pair's "overlap", and there is an
// overlap exactly when the pair alone shows one. The number rule agrees with its regular
// expression.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/widgets/harness/widgets/harness_routing_condition.h"
#include "velmora/widgets/harness/widgets/harness_routing_conflicts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace routing = velmora::harness_routing;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QString> lines = text.split(u'\n');
    const QString expression = lines.takeFirst();
    routing::RouteContext context;
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(u'=');
        if (at < 0) continue;
        const QString key = line.left(at);
        const QString value = line.mid(at + 1);
        bool integer = false;
        const qint64 number = value.toLongLong(&integer);
        if (value.startsWith(u'[') && value.endsWith(u']')) {
            context.insert(key, value.mid(1, value.size() - 2).split(u','));
        } else if (integer) {
            context.insert(key, number);
        } else {
            context.insert(key, value);
        }
    }
    models::HarnessRoutingRule rule;
    rule.conditionExpr = expression;
    const routing::HarnessRouteEvalTrace first = routing::evaluateRouteRule(rule, context);
    fuzzing::check(routing::evaluateRouteRule(rule, context) == first,
                   "the same input gives the same trace");
    fuzzing::check(first.matched || !first.reason.isEmpty(), "a miss names its reason");
    const routing::SimpleConstraintSet set = routing::parseSimpleConstraints(expression);
    fuzzing::check(routing::parseSimpleConstraints(expression) == set,
                   "the same expression gives the same constraints");
    fuzzing::check(!(set.matchesAll && set.unsupported), "at most one flag");
    for (const auto& [key, constraint] : set.constraints) {
        routing::compareComparableValues(key, constraint.text);
        if (constraint.lower && constraint.upper) {
            routing::compareComparableValues(constraint.lower->value, constraint.upper->value);
        }
    }
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?[0-9]+(\.[0-9]+)?$)"));
    fuzzing::check(
        routing::readsAsNumber(expression) == number.match(expression.trimmed()).hasMatch(),
        "the number rule is the regular expression's");
    const qsizetype bar = expression.indexOf(u'|');
    if (bar >= 0) {
        models::HarnessRoutingRule left = rule;
        left.routeKey = QStringLiteral("left");
        left.conditionExpr = expression.left(bar);
        models::HarnessRoutingRule right = rule;
        right.routeKey = QStringLiteral("right");
        right.conditionExpr = expression.mid(bar + 1);
        routing::RouteExpressionCache cache;
        const auto issues = routing::collectRoutingConflicts({left, right}, context, cache);
        routing::RouteExpressionCache again;
        fuzzing::check(routing::collectRoutingConflicts({left, right}, context, again) == issues,
                       "the same rules give the same conflicts");
        fuzzing::check(issues.size() <= 3, "one pair gives at most three issues");
        fuzzing::check(issues.isEmpty() !=
                           routing::rulesMayOverlap(left.conditionExpr, right.conditionExpr, cache),
                       "the analysis finds the overlap the pair alone shows");
        fuzzing::check(issues.isEmpty() || issues.first().type == QLatin1String("overlap"),
                       "a pair's first issue is its overlap");
        if (!issues.isEmpty()) {
            routing::runRouteSimulation({left, right}, issues.first().replayContext, issues.first(),
                                        cache);
        }
    }
    return 0;
}

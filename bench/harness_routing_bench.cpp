// The detail page's routing conditions: evaluating 100 rules of mixed clauses against one
// simulated context (goal: at most 0.1 ms), and parsing the same 100 expressions into constraint
// sets, the analysis the conflict card repeats on every change of the rules; and the conflict
// analysis with replay contexts over 100 rules of one priority (goal: 2 ms) and 500 (goal: 50 ms),
// which the routing section repeats on every simulation field edit.
#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include "velmora/widgets/harness/widgets/harness_routing_condition.h"
#include "velmora/widgets/harness/widgets/harness_routing_conflicts.h"

namespace {

namespace routing = velmora::harness_routing;

QList<models::HarnessRoutingRule> mixedRules(int count) {
    const QString forms[] = {
        QStringLiteral("channel in (beta, stable) && appVersion >= %1.0"),
        QStringLiteral("deviceTags contains pad and languageType == %1"),
        QStringLiteral("appVersion >= 2.%1 && appVersion < 9.0 && channel == 'stable'"),
        QStringLiteral("layer == velmora && product <= %1 && region != cn"),
        QStringLiteral("(clientPlatform == desktop) AND executionProfile in [full, lite]"),
    };
    QList<models::HarnessRoutingRule> rules;
    for (int i = 0; i < count; ++i) {
        models::HarnessRoutingRule rule;
        rule.routeKey = QStringLiteral("route-%1").arg(i);
        rule.targetPolicyKey = QStringLiteral("policy-%1").arg(i % 7);
        rule.priority = 100;
        const QString& form = forms[i % 5];
        rule.conditionExpr = form.contains(u"%1") ? form.arg(i % 10) : form;
        rules.append(rule);
    }
    return rules;
}

routing::RouteContext simulatedContext() {
    return {{QStringLiteral("product"), qint64(1)},
            {QStringLiteral("layer"), QStringLiteral("velmora")},
            {QStringLiteral("clientPlatform"), QStringLiteral("desktop")},
            {QStringLiteral("platform"), QStringLiteral("desktop")},
            {QStringLiteral("executionProfile"), QStringLiteral("full")},
            {QStringLiteral("profile"), QStringLiteral("full")},
            {QStringLiteral("languageType"), qint64(9)},
            {QStringLiteral("channel"), QStringLiteral("stable")},
            {QStringLiteral("appVersion"), QStringLiteral("2.10.0")},
            {QStringLiteral("deviceTags"),
             QList<QString>{QStringLiteral("ios"), QStringLiteral("pad")}}};
}

// Through the page's expression cache, which has read the conditions at the first simulation.
void BM_EvaluateHundredRules(benchmark::State& state) {
    const auto rules = mixedRules(100);
    const auto context = simulatedContext();
    routing::RouteExpressionCache cache;
    for (const auto& rule : rules) cache.condition(rule.conditionExpr);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& rule : rules) {
            hits += routing::evaluateRouteRule(rule, cache.condition(rule.conditionExpr), context)
                        .matched;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_EvaluateHundredRules)->Unit(benchmark::kMicrosecond);

void BM_ParseHundredExpressions(benchmark::State& state) {
    const auto rules = mixedRules(100);
    for (auto _ : state) {
        for (const auto& rule : rules) {
            benchmark::DoNotOptimize(routing::parseSimpleConstraints(rule.conditionExpr));
        }
    }
}
BENCHMARK(BM_ParseHundredExpressions)->Unit(benchmark::kMicrosecond);

// A fresh cache per run: the first analysis after a load parses every expression once.
void BM_ConflictAnalysis(benchmark::State& state) {
    const auto rules = mixedRules(int(state.range(0)));
    const auto context = simulatedContext();
    qsizetype issues = 0;
    for (auto _ : state) {
        routing::RouteExpressionCache cache;
        issues = routing::collectRoutingConflicts(rules, context, cache, 12).size();
        benchmark::DoNotOptimize(issues);
    }
    state.counters["issues"] = double(issues);
}
BENCHMARK(BM_ConflictAnalysis)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

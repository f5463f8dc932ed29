#include "velmora/widgets/harness/widgets/harness_routing_conflicts.h"

#include <gtest/gtest.h>

#include <QHash>

#include "support/print_to.h"

namespace {

namespace routing = velmora::harness_routing;
using models::HarnessRoutingRule;
using routing::RouteContext;
using routing::RouteExpressionCache;
using routing::RouteValue;

HarnessRoutingRule rule(const char* key, std::optional<QString> expr,
                        std::optional<qint64> priority = 100) {
    HarnessRoutingRule r;
    r.routeKey = QString::fromLatin1(key);
    r.conditionExpr = std::move(expr);
    r.priority = priority;
    r.targetPolicyKey = QStringLiteral("p-") + QString::fromLatin1(key);
    return r;
}

routing::HarnessSimulationInputs inputs() {
    return {1, "velmora", "desktop", "full", 9, "stable", "", "", ""};
}

QStringList issueTexts(const QList<routing::HarnessRoutingConflictIssue>& issues) {
    QStringList texts;
    for (const auto& i : issues) texts << routing::conflictSignature(i);
    return texts;
}

TEST(HarnessRoutingConflictsTest, IssuesBetweenRulesOfOnePriority) {
    const struct {
        QList<HarnessRoutingRule> rules;
        QStringList expected;
    } cases[] = {
        {{rule("a", ""), rule("b", std::nullopt)},
         {"overlap|a|b|100", "cover|a|b|100", "cover|b|a|100"}},
        {{rule("a", ""), rule("b", "", 90)}, {}},
        {{rule("a", "channel == beta"), rule("b", "channel == stable")}, {}},
        {{rule("a", "channel in (beta, stable)"), rule("b", "channel == beta")},
         {"overlap|a|b|100"}},
        {{rule("a", "appVersion >= 2.0", 50), rule("b", "appVersion >= 3.0", 50)},
         {"overlap|a|b|50", "cover|a|b|50"}},
        {{rule("a", "region ~= east"), rule("b", "channel == beta")}, {"overlap|a|b|100"}},
        {{rule("a", "channel in (a, b)"), rule("b", "channel in (c)")}, {}},
        {{rule("a", "x > 5"), rule("b", "x < 5")}, {}},
        {{rule("a", "x >= 5"), rule("b", "x <= 5")}, {"overlap|a|b|100"}},
    };
    RouteExpressionCache cache;
    const RouteContext base = routing::buildSimulationContext(inputs(), true);
    for (const auto& c : cases) {
        EXPECT_EQ(issueTexts(routing::collectRoutingConflicts(c.rules, base, cache)), c.expected)
            << c.rules[0].conditionExpr.value_or("<none>").toStdString();
    }
}

// The analysis against every pair checked on its own, over mixed rules of two priorities: in,
// contains and range clauses of one key and of several, texts, numbers and versions, unreadable
// and empty conditions, and enough distinct keys that the analysis's key mask runs out of bits.
TEST(HarnessRoutingConflictsTest, TheAnalysisGivesWhatEachPairGivesAlone) {
    const char* forms[] = {
        "channel in (beta, stable) && appVersion >= %1.0",
        "deviceTags contains pad and languageType == %1",
        "appVersion >= 2.%1 && appVersion < 9.0 && channel == 'stable'",
        "layer == velmora && product <= %1 && region != cn",
        "channel in (%1, beta) && product > %1",
        "region contains e%1 && appVersion <= 3.%1.1",
        "letter >= %1 && letter < m",
        "k%1 == %2 && j%3 > 0 && g%3 < 9 && f%3 >= 0 && e%3 != 1",
        "",
        "nothing to read %1",
    };
    QList<HarnessRoutingRule> rules;
    for (int i = 0; i < 300; ++i) {
        const QString form = QString::fromLatin1(forms[i % 10]);
        // The "k" form: pairs of rules share a key, each rule has four of its own.
        const QString expr = form.contains(u"%3")   ? form.arg(i / 20).arg(i % 3).arg(i)
                             : form.contains(u"%1") ? form.arg(i % 4)
                                                    : form;
        rules.append(rule(QByteArray::number(i).constData(), expr, i % 3 == 0 ? 50 : 100));
    }
    const RouteContext base = routing::buildSimulationContext(inputs(), true);
    RouteExpressionCache cache;
    const auto issues = routing::collectRoutingConflicts(rules, base, cache, 20);

    QStringList expected;
    const auto sorted = routing::sortRulesByPriority(rules);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        for (qsizetype j = i + 1; j < sorted.size(); ++j) {
            const auto& a = sorted[i];
            const auto& b = sorted[j];
            if (a.priority != b.priority) continue;
            if (!routing::rulesMayOverlap(a.conditionExpr, b.conditionExpr, cache)) continue;
            const QString tail = u'|' + QString::number(*a.priority);
            expected << QStringLiteral("overlap|") + *a.routeKey + u'|' + *b.routeKey + tail;
            if (routing::ruleCovers(a.conditionExpr, b.conditionExpr, cache)) {
                expected << QStringLiteral("cover|") + *a.routeKey + u'|' + *b.routeKey + tail;
            }
            if (routing::ruleCovers(b.conditionExpr, a.conditionExpr, cache)) {
                expected << QStringLiteral("cover|") + *b.routeKey + u'|' + *a.routeKey + tail;
            }
        }
    }
    EXPECT_EQ(issueTexts(issues), expected);
    ASSERT_GT(issues.size(), 20);
    QHash<QString, HarnessRoutingRule> byKey;
    for (const auto& r : rules) byKey.insert(*r.routeKey, r);
    for (qsizetype n = 0; n < issues.size(); ++n) {
        const auto& issue = issues[n];
        const HarnessRoutingRule left = byKey.value(issue.leftRouteKey);
        const HarnessRoutingRule right = byKey.value(issue.rightRouteKey);
        EXPECT_EQ(issue.leftExpr, left.conditionExpr.value_or(QString()));
        EXPECT_EQ(issue.rightExpr, right.conditionExpr.value_or(QString()));
        EXPECT_EQ(
            issue.replayContext,
            n < 20 ? routing::buildConflictReplayContext(left, right, base, cache) : RouteContext())
            << n;
    }
}

TEST(HarnessRoutingConflictsTest, ThreeEmptyRulesGiveNineIssues) {
    RouteExpressionCache cache;
    const auto issues =
        routing::collectRoutingConflicts({rule("a", ""), rule("b", ""), rule("c", "")}, {}, cache);
    EXPECT_EQ(issues.size(), 9);
    EXPECT_EQ(issues[0].message, QStringLiteral("同优先级条件可能重叠，命中顺序将依赖返回顺序。"));
    EXPECT_EQ(issues[1].message, QStringLiteral("左规则条件更宽，可能覆盖右规则。"));
}

TEST(HarnessRoutingConflictsTest, ReplayValuesPickAContextBothRulesHold) {
    const struct {
        const char* key;
        const char* a;
        const char* b;
        std::optional<RouteValue> expected;
    } cases[] = {
        {"x", "x > 5", "x > 3", RouteValue(QStringLiteral("6"))},
        {"x", "x > 2.5", "x > 1", RouteValue(QStringLiteral("3.5"))},
        {"x", "x < 5", "x < 9", RouteValue(QStringLiteral("5"))},
        {"appVersion", "appVersion >= 2.0", "appVersion >= 3.0", RouteValue(QStringLiteral("3.0"))},
        {"appVersion", "appVersion > 1.2.3", "", RouteValue(QStringLiteral("1.2.4"))},
        // No version follows the largest last part: no replay value rather than a wrap.
        {"appVersion", "appVersion > 1.9223372036854775807", "", std::nullopt},
        {"deviceTags", "deviceTags contains ios", "deviceTags contains ios",
         RouteValue(QList<QString>{QStringLiteral("ios")})},
        {"channel", "channel in (beta, stable)", "channel == beta",
         RouteValue(QStringLiteral("beta"))},
        {"channel", "channel in (a)", "channel in (b)", std::nullopt},
        {"x", "x contains ab", "x contains abc", RouteValue(QStringLiteral("abc"))},
    };
    RouteExpressionCache cache;
    for (const auto& c : cases) {
        const auto& a = cache.constraints(QString::fromUtf8(c.a));
        const auto& b = cache.constraints(QString::fromUtf8(c.b));
        const QString key = QString::fromLatin1(c.key);
        const auto* ca = a.constraintOf(key);
        const auto* cb = b.constraintOf(key);
        EXPECT_EQ(routing::pickReplayValue(key, ca ? std::optional(*ca) : std::nullopt,
                                           cb ? std::optional(*cb) : std::nullopt),
                  c.expected)
            << c.a << " / " << c.b;
    }
}

// Looking up the second expression may grow the cache; the first one's set must stay readable.
TEST(HarnessRoutingConflictsTest, ASetStaysValidWhileTheCacheGrows) {
    for (int filled = 0; filled < 300; filled += 7) {
        RouteExpressionCache cache;
        for (int n = 0; n < filled; ++n) cache.constraints(QStringLiteral("product == %1").arg(n));
        EXPECT_FALSE(routing::rulesMayOverlap(QStringLiteral("channel == alpha"),
                                              QStringLiteral("channel == beta"), cache));
        EXPECT_TRUE(routing::ruleCovers(QStringLiteral("layer in (a, b, c)"),
                                        QStringLiteral("layer in (b, c)"), cache));
    }
}

TEST(HarnessRoutingConflictsTest, IncrementingVersions) {
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"1.2.3", "1.2.4"},
        {"2", "3"},
        {"2.x", "2.1"},
        {"", "1"},
        {"9223372036854775806", "9223372036854775807"},
        {"1.9223372036854775807", std::nullopt},
        {"9223372036854775807.1", "9223372036854775807.2"},
        {"1.9223372036854775808", "1.1"},  // beyond 64 bits: not a number, so 0
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(routing::incrementVersion(QString::fromLatin1(in)), out) << in;
    }
}

TEST(HarnessRoutingConflictsTest, ASimulationInPriorityOrderWithItsContext) {
    const auto context = routing::buildSimulationContext(
        {2, "velmora", "mobile", "lite", 9, "stable", "  ", " 3.1 ", " ios, , pad "});
    EXPECT_EQ(std::get<QString>(context[QStringLiteral("channel")]), QStringLiteral("stable"));
    EXPECT_EQ(std::get<QString>(context[QStringLiteral("platform")]), QStringLiteral("mobile"));
    EXPECT_EQ(std::get<QString>(context[QStringLiteral("appVersion")]), QStringLiteral("3.1"));
    EXPECT_EQ(std::get<QList<QString>>(context[QStringLiteral("deviceTags")]),
              (QList<QString>{"ios", "pad"}));
    EXPECT_TRUE(std::get<QList<QString>>(
                    routing::buildSimulationContext(inputs())[QStringLiteral("deviceTags")])
                    .isEmpty());

    RouteExpressionCache cache;
    const auto result = routing::runRouteSimulation(
        {rule("five", "appVersion >= 9.0", 5), rule("none", "", std::nullopt),
         rule("ten", "channel == beta", 10)},
        context, std::nullopt, cache);
    QStringList order;
    for (const auto& t : result.traces) order << t.routeKey;
    EXPECT_EQ(order, (QStringList{"ten", "five", "none"}));
    ASSERT_TRUE(result.hit);
    EXPECT_EQ(result.hit->routeKey, QStringLiteral("none"));
    EXPECT_TRUE(result.insights.isEmpty());
}

TEST(HarnessRoutingConflictsTest, InsightsExplainAReplayedConflict) {
    RouteExpressionCache cache;
    const QList<HarnessRoutingRule> rules{rule("v2", "appVersion >= 2.0", 50),
                                          rule("v3", "appVersion >= 3.0", 50)};
    const auto base = routing::buildSimulationContext(inputs(), true);
    const auto issues = routing::collectRoutingConflicts(rules, base, cache);
    ASSERT_EQ(issues.size(), 2);
    const auto& cover = issues[1];
    EXPECT_EQ(std::get<QString>(cover.replayContext[QStringLiteral("appVersion")]),
              QStringLiteral("3.0"));
    const auto result = routing::runRouteSimulation(rules, cover.replayContext, cover, cache);
    EXPECT_EQ(result.insights,
              (QList<QString>{"冲突对：v2 vs v3", "表达式A: appVersion >= 2.0",
                              "表达式B: appVersion >= 3.0", "复现上下文字段: appVersion=3.0",
                              "v2: hit (条件全部命中)", "v3: hit (条件全部命中)"}));
}

}  // namespace

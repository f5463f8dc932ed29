#include "velmora/widgets/harness/widgets/harness_routing_condition.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/print_to.h"

namespace {

namespace routing = velmora::harness_routing;
using routing::Bound;
using routing::SimpleConstraint;
using routing::SimpleConstraintSet;

routing::RouteContext demoContext() {
    return {
        {QStringLiteral("channel"), QStringLiteral("stable")},
        {QStringLiteral("deviceTags"),
         QList<QString>{QStringLiteral("ios"), QStringLiteral("pad")}},
        {QStringLiteral("appVersion"), QStringLiteral("2.10.0")},
        {QStringLiteral("languageType"), qint64(1)},
        {QStringLiteral("layer"), QStringLiteral("9")},
        {QStringLiteral("letter"), QStringLiteral("a")},
        {QStringLiteral("tag"), QStringLiteral("Xbox")},
        {QStringLiteral("app version"), QStringLiteral("2")},
        {QStringLiteral("big"), std::numeric_limits<qint64>::min()},
    };
}

TEST(HarnessRoutingConditionTest, ClausesEvaluateWithTheirDetail) {
    const struct {
        const char* clause;
        bool matched;
        const char* detail;
    } cases[] = {
        {"channel in (beta, stable)", true, "channel in 命中"},
        {"channel in ('beta', 'stable')", true, "channel in 命中"},
        {"channel in [beta,stable]", true, "channel in 命中"},
        {"channel in (beta)", false, "channel in 未命中"},
        {"region in (cn)", false, "region in 未命中"},
        {"channel IN (beta, stable)", false, "不支持的表达式子句"},
        {"deviceTags in (ios)", false, "deviceTags in 未命中"},
        {"deviceTags contains pad", true, "deviceTags contains 命中"},
        {"deviceTags contains pa", false, "deviceTags contains 未命中"},
        {"tag CONTAINS 'bo'", true, "tag contains 命中"},
        {"tag contains X", true, "tag contains 命中"},
        {"tag contains B", false, "tag contains 未命中"},
        {"deviceTags == ios", true, "deviceTags == ios 命中"},
        {"deviceTags >= ios", true, "deviceTags >= ios 命中"},
        {"deviceTags != ios", false, "deviceTags != ios 未命中"},
        {"deviceTags < zzz", false, "deviceTags < zzz 未命中"},
        {"appVersion >= 2.9", true, "appVersion >= 2.9 命中"},
        {"languageType == 1", true, "languageType == 1 命中"},
        {"layer == 10", false, "layer == 10 未命中"},
        {"layer < 10", true, "layer < 10 命中"},
        {"letter < b", true, "letter < b 命中"},
        {"region == cn", false, "region == cn 未命中"},
        {"region != cn", true, "region != cn 命中"},
        {"channel == 'stable'", true, "channel == stable 命中"},
        {"channel == \"stable\"", true, "channel == stable 命中"},
        {"region == ''", true, "region ==  命中"},
        {"region == '", false, "region == ' 未命中"},
        {">= 5", false, "不支持的表达式子句"},
        {"app version >= 1", true, "app version >= 1 命中"},
        {"(channel == stable)", true, "channel == stable 命中"},
        {"channel == stable or layer == 2", false, "channel == stable or layer == 2 未命中"},
        {"nothing here", false, "不支持的表达式子句"},
        // Integers compare, list and contain as their decimal text.
        {"languageType in (2, 1)", true, "languageType in 命中"},
        {"big in (-9223372036854775808)", true, "big in 命中"},
        {"big contains 9223372036854775808", true, "big contains 命中"},
        {"languageType contains 2", false, "languageType contains 未命中"},
        {"big < a", true, "big < a 命中"},
        {"big <= -9223372036854775807", true, "big <= -9223372036854775807 命中"},
        {"deviceTags in ([ios, pad])", false, "deviceTags in 未命中"},
        {"appVersion < 2.10.0.1", true, "appVersion < 2.10.0.1 命中"},
        {"appVersion > 2.10.", false, "appVersion > 2.10. 未命中"},
    };
    const routing::RouteContext context = demoContext();
    for (const auto& c : cases) {
        const routing::HarnessClauseEval eval =
            routing::evaluateRouteClause(QString::fromUtf8(c.clause), context);
        EXPECT_EQ(eval.matched, c.matched) << c.clause;
        EXPECT_EQ(eval.detail, QString::fromUtf8(c.detail)) << c.clause;
    }
    routing::RouteContext empty;
    empty.insert(QStringLiteral("appVersion"), QString());
    EXPECT_TRUE(routing::evaluateRouteClause(QStringLiteral("appVersion >= 0"), empty).matched);
    EXPECT_FALSE(routing::evaluateRouteClause(QStringLiteral("appVersion > 0"), empty).matched);
}

models::HarnessRoutingRule rule(std::optional<QString> expression) {
    models::HarnessRoutingRule r;
    r.conditionExpr = std::move(expression);
    return r;
}

TEST(HarnessRoutingConditionTest, RulesStopAtTheFirstFailingClause) {
    const struct {
        std::optional<QString> expression;
        bool matched;
        const char* reason;
    } cases[] = {
        {std::nullopt, true, "空条件默认命中"},
        {QStringLiteral("  \t "), true, "空条件默认命中"},
        {QStringLiteral("&&"), true, "条件全部命中"},
        {QStringLiteral("channel == stable && layer == 9 AND languageType >= 1"), true,
         "条件全部命中"},
        {QStringLiteral("channel == stable and layer == 8 && region == x"), false,
         "layer == 8 未命中"},
        {QStringLiteral("channel == stable\u3000and\u3000layer == 9"), true, "条件全部命中"},
        {QStringLiteral("brand == x"), false, "brand == x 未命中"},
    };
    for (const auto& c : cases) {
        const routing::HarnessRouteEvalTrace trace =
            routing::evaluateRouteRule(rule(c.expression), demoContext());
        EXPECT_EQ(trace.matched, c.matched) << c.expression.value_or("(none)").toStdString();
        EXPECT_EQ(trace.reason, QString::fromUtf8(c.reason))
            << c.expression.value_or("(none)").toStdString();
    }
    models::HarnessRoutingRule full = rule(QStringLiteral("  channel == stable "));
    full.routeKey = QStringLiteral("r1");
    full.targetPolicyKey = QStringLiteral("p1");
    full.priority = 100;
    const routing::HarnessRouteEvalTrace trace = routing::evaluateRouteRule(full, demoContext());
    EXPECT_EQ(trace, (routing::HarnessRouteEvalTrace{"r1", QStringLiteral("p1"), 100,
                                                     "channel == stable", true, "条件全部命中"}));
    const routing::HarnessRouteEvalTrace bare = routing::evaluateRouteRule(rule({}), {});
    EXPECT_EQ(bare.routeKey, u"-");
    EXPECT_EQ(bare.targetPolicyKey, std::nullopt);
    EXPECT_EQ(bare.priority, 0);
}

TEST(HarnessRoutingConditionTest, ExpressionsParseIntoConstraints) {
    using Constraints = QList<std::pair<QString, SimpleConstraint>>;
    const Bound in5{"5", true};
    const Bound ex5{"5", false};
    const Bound ex3{"3", false};
    const Bound in1{"1", true};
    const struct {
        const char* expression;
        SimpleConstraintSet set;
    } cases[] = {
        {"", SimpleConstraintSet::empty()},
        {"&&", {}},
        {"channel IN (beta)", SimpleConstraintSet::unsupportedSet()},
        {">= 5", SimpleConstraintSet::unsupportedSet()},
        {"app version >= 1", SimpleConstraintSet::unsupportedSet()},
        {"x == 1 && nothing && y == 2", SimpleConstraintSet::unsupportedSet()},
        {"x ==", SimpleConstraintSet::unsupportedSet()},
        {"channel in ('beta', stable, beta, '')",
         {false, false, Constraints{{"channel", SimpleConstraint::inSet({"beta", "stable"})}}}},
        {"tag CONTAINS \"pa\"",
         {false, false, Constraints{{"tag", SimpleConstraint::contains("pa")}}}},
        {"x >= 5 && x < 3", {false, false, Constraints{{"x", SimpleConstraint::range(in5, ex3)}}}},
        {"x > 5 && x >= 5", {false, false, Constraints{{"x", SimpleConstraint::range(ex5, {})}}}},
        {"x >= 5 && x > 5", {false, false, Constraints{{"x", SimpleConstraint::range(ex5, {})}}}},
        {"x == 1 && x in (1,2)",
         {false, false, Constraints{{"x", SimpleConstraint::inSet({"1", "2"})}}}},
        {"x in (1,2) && x == 1",
         {false, false, Constraints{{"x", SimpleConstraint::range(in1, in1)}}}},
        {"x != 1", {false, false, Constraints{{"x", SimpleConstraint::contains("")}}}},
        {"x == a >= b",
         {false, false,
          Constraints{
              {"x", SimpleConstraint::range(Bound{"a >= b", true}, Bound{"a >= b", true})}}}},
        {"b == 1 and a <= 'z' && b <= 0",
         {false, false,
          Constraints{{"b", SimpleConstraint::range(in1, Bound{"0", true})},
                      {"a", SimpleConstraint::range({}, Bound{"z", true})}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routing::parseSimpleConstraints(QString::fromUtf8(c.expression)), c.set)
            << c.expression;
    }
    EXPECT_EQ(routing::parseSimpleConstraints(std::nullopt), SimpleConstraintSet::empty());
}

TEST(HarnessRoutingConditionTest, VersionsNumbersAndTextsOrder) {
    const struct {
        const char* a;
        const char* b;
        int version;
        int comparable;
    } cases[] = {
        {"1.2", "1.2.0", 0, -1},  {"2.10", "2.9", 1, -1}, {"1.10", "1.9", 1, -1},
        {"1.2.3", "1.5", -1, -1}, {"1.5", "1.2.3", 1, 1}, {"1.0-rc1", "1.0", 0, 0},
        {"10", "9", 1, 1},        {"-1", "+2", -1, -1},   {"b", "a", 0, 1},
        {"1e3", "2", -1, -1},     {"0x10", "2", -1, -1},  {" 3 ", "3", 0, 0},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(routing::compareVersion(a, b), c.version) << c.a << " vs " << c.b;
        EXPECT_EQ(routing::compareComparableValues(a, b) < 0   ? -1
                  : routing::compareComparableValues(a, b) > 0 ? 1
                                                               : 0,
                  c.comparable)
            << c.a << " vs " << c.b;
    }
    EXPECT_EQ(routing::stripQuote(QStringLiteral("''")), QString());
    EXPECT_EQ(routing::stripQuote(QStringLiteral("'")), QStringLiteral("'"));
    EXPECT_EQ(routing::stripQuote(QStringLiteral("'\"a\"'")), QStringLiteral("\"a\""));
    EXPECT_EQ(routing::stripQuote(QStringLiteral("'a\"")), QStringLiteral("'a\""));
    EXPECT_EQ(routing::maxLowerBound(std::nullopt, Bound{"1", true}), (Bound{"1", true}));
    EXPECT_EQ(routing::minUpperBound(Bound{"3", false}, Bound{"3", true}), (Bound{"3", false}));
    EXPECT_EQ(routing::minUpperBound(Bound{"3", true}, Bound{"2", true}), (Bound{"2", true}));
}

}  // namespace

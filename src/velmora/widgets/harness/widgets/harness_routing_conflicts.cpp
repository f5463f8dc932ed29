#include "velmora/widgets/harness/widgets/harness_routing_conflicts.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace velmora::harness_routing {

namespace {

using models::HarnessRoutingRule;

const QString kInKind = QStringLiteral("in");
const QString kContainsKind = QStringLiteral("contains");
const QString kCompareKind = QStringLiteral("compare");

// The keys of both sets: the first set's, then the second's new ones.
QList<QString> unionKeys(const SimpleConstraintSet& a, const SimpleConstraintSet& b) {
    QList<QString> keys;
    for (const auto& [key, c] : a.constraints) keys.append(key);
    for (const auto& [key, c] : b.constraints) {
        if (!keys.contains(key)) keys.append(key);
    }
    return keys;
}

std::optional<SimpleConstraint> constraintIn(const SimpleConstraintSet& set, const QString& key) {
    const SimpleConstraint* c = set.constraintOf(key);
    return c ? std::optional<SimpleConstraint>(*c) : std::nullopt;
}

QString replayNumber(const QString& text, bool exclusive) {
    const QString trimmed = text.trimmed();
    const int dot = int(trimmed.indexOf(u'.'));
    const double value = trimmed.toDouble() + (exclusive ? 1 : 0);
    // Fixed notation keeps huge values defined, where an integer cast would not be.
    return QString::number(value, 'f', dot < 0 ? 0 : int(trimmed.size()) - dot - 1);
}

QString hitText(const QList<HarnessRouteEvalTrace>& traces, const QString& routeKey) {
    for (const HarnessRouteEvalTrace& trace : traces) {
        if (trace.routeKey != routeKey) continue;
        return routeKey + QStringLiteral(": ") +
               (trace.matched ? QStringLiteral("hit") : QStringLiteral("miss")) +
               QStringLiteral(" (") + trace.reason + u')';
    }
    return {};
}

bool setsMayOverlap(const SimpleConstraintSet& left, const SimpleConstraintSet& right) {
    if (left.unsupported || right.unsupported || left.matchesAll || right.matchesAll) return true;
    // Only keys both sides constrain can refuse; their order does not change the answer.
    for (const auto& [key, l] : left.constraints) {
        const SimpleConstraint* r = right.constraintOf(key);
        if (r && !constraintOverlap(l, *r)) return false;
    }
    return true;
}

bool setCovers(const SimpleConstraintSet& a, const SimpleConstraintSet& b) {
    if (a.unsupported || b.unsupported) return false;
    if (a.matchesAll) return true;
    if (b.matchesAll) return false;
    for (const auto& [key, constraint] : a.constraints) {
        const SimpleConstraint* other = b.constraintOf(key);
        if (!other || !constraintCovers(constraint, *other)) return false;
    }
    return true;
}

}  // namespace

const SimpleConstraintSet& ConstraintSetCache::of(const std::optional<QString>& expression) {
    const QString key = expression.value_or(QString());
    auto it = _sets.find(key);
    if (it == _sets.end()) it = _sets.emplace(key, parseSimpleConstraints(expression)).first;
    return it->second;
}

QList<QString> splitCsv(const QString& text) {
    QList<QString> pieces;
    for (const QString& piece : text.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) pieces.append(trimmed);
    }
    return pieces;
}

RouteContext buildSimulationContext(const HarnessSimulationInputs& in, bool pageChannel) {
    RouteContext context;
    context.insert(QStringLiteral("product"), qint64(in.product));
    context.insert(QStringLiteral("layer"), in.layer);
    context.insert(QStringLiteral("clientPlatform"), in.clientPlatform);
    context.insert(QStringLiteral("platform"), in.clientPlatform);
    context.insert(QStringLiteral("executionProfile"), in.executionProfile);
    context.insert(QStringLiteral("profile"), in.executionProfile);
    context.insert(QStringLiteral("languageType"), qint64(in.languageType));
    const QString field = in.channelField.trimmed();
    context.insert(QStringLiteral("channel"), pageChannel || field.isEmpty() ? in.channel : field);
    context.insert(QStringLiteral("appVersion"), in.appVersionField.trimmed());
    context.insert(QStringLiteral("deviceTags"), splitCsv(in.deviceTagsField));
    return context;
}

QList<HarnessRoutingRule> sortRulesByPriority(QList<HarnessRoutingRule> rules) {
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
        return a.priority.value_or(0) > b.priority.value_or(0);
    });
    return rules;
}

HarnessRouteSimulationResult runRouteSimulation(
    const QList<HarnessRoutingRule>& rules, const RouteContext& context,
    const std::optional<HarnessRoutingConflictIssue>& activeConflict, ConstraintSetCache& cache) {
    HarnessRouteSimulationResult result;
    result.activeConflict = activeConflict;
    for (const HarnessRoutingRule& rule : sortRulesByPriority(rules)) {
        HarnessRouteEvalTrace trace = evaluateRouteRule(rule, context);
        if (trace.matched && !result.hit) result.hit = trace;
        result.traces.append(std::move(trace));
    }
    if (activeConflict) {
        result.insights = buildConflictInsights(*activeConflict, context, result.traces, cache);
    }
    return result;
}

QList<HarnessRoutingConflictIssue> collectRoutingConflicts(const QList<HarnessRoutingRule>& rules,
                                                           const RouteContext& base,
                                                           ConstraintSetCache& cache,
                                                           int replayLimit) {
    const QList<HarnessRoutingRule> sorted = sortRulesByPriority(rules);
    // Each rule's parts once, not once per pair: its set, keys, expression and priority.
    struct Side {
        const HarnessRoutingRule* rule;
        const SimpleConstraintSet* set;
        QString key;
        QString expr;
        qint64 priority;
    };
    std::vector<Side> sides;
    sides.reserve(size_t(sorted.size()));
    for (const HarnessRoutingRule& rule : sorted) {
        sides.push_back({&rule, &cache.of(rule.conditionExpr),
                         rule.routeKey.value_or(QStringLiteral("-")),
                         rule.conditionExpr.value_or(QString()), rule.priority.value_or(0)});
    }
    static const QString kOverlap = QStringLiteral("overlap");
    static const QString kCover = QStringLiteral("cover");
    const QString overlap = QStringLiteral("同优先级条件可能重叠，命中顺序将依赖返回顺序。");
    const QString cover = QStringLiteral("左规则条件更宽，可能覆盖右规则。");
    QList<HarnessRoutingConflictIssue> issues;
    const auto issue = [&](const QString& type, const Side& left, const Side& right,
                           const QString& message) {
        HarnessRoutingConflictIssue& i = issues.emplace_back();
        i.type = type;
        i.leftRouteKey = left.key;
        i.rightRouteKey = right.key;
        i.leftExpr = left.expr;
        i.rightExpr = right.expr;
        i.priority = left.priority;
        i.message = message;
        if (replayLimit < 0 || issues.size() <= replayLimit) {
            i.replayContext = buildConflictReplayContext(*left.rule, *right.rule, base, cache);
        }
    };
    // Sorted by priority, so a rule meets only the rest of its own priority's run.
    for (size_t i = 0; i < sides.size(); ++i) {
        const Side& a = sides[i];
        for (size_t j = i + 1; j < sides.size() && sides[j].priority == a.priority; ++j) {
            const Side& b = sides[j];
            if (!setsMayOverlap(*a.set, *b.set)) continue;
            issue(kOverlap, a, b, overlap);
            if (setCovers(*a.set, *b.set)) issue(kCover, a, b, cover);
            if (setCovers(*b.set, *a.set)) issue(kCover, b, a, cover);
        }
    }
    return issues;
}

bool rulesMayOverlap(const std::optional<QString>& a, const std::optional<QString>& b,
                     ConstraintSetCache& cache) {
    return setsMayOverlap(cache.of(a), cache.of(b));
}

bool constraintOverlap(const SimpleConstraint& a, const SimpleConstraint& b) {
    if (a.kind == kContainsKind || b.kind == kContainsKind) return true;
    if (a.kind == kInKind && b.kind == kInKind) {
        return std::any_of(a.values.cbegin(), a.values.cend(),
                           [&b](const QString& v) { return b.values.contains(v); });
    }
    if (a.kind == kCompareKind && b.kind == kCompareKind) return !rangesDisjoint(a, b);
    if (a.kind == kInKind && b.kind == kCompareKind) {
        return std::any_of(a.values.cbegin(), a.values.cend(),
                           [&b](const QString& v) { return valueInRange(v, b); });
    }
    if (a.kind == kCompareKind && b.kind == kInKind) {
        return std::any_of(b.values.cbegin(), b.values.cend(),
                           [&a](const QString& v) { return valueInRange(v, a); });
    }
    return true;
}

bool rangesDisjoint(const SimpleConstraint& a, const SimpleConstraint& b) {
    const auto apart = [](const std::optional<Bound>& upper, const std::optional<Bound>& lower) {
        if (!upper || !lower) return false;
        const int c = compareComparableValues(upper->value, lower->value);
        return c < 0 || (c == 0 && (!upper->inclusive || !lower->inclusive));
    };
    return apart(a.upper, b.lower) || apart(b.upper, a.lower);
}

bool valueInRange(const QString& value, const SimpleConstraint& c) {
    if (c.kind != kCompareKind) return false;
    if (c.lower) {
        const int cmp = compareComparableValues(value, c.lower->value);
        if (cmp < 0 || (cmp == 0 && !c.lower->inclusive)) return false;
    }
    if (c.upper) {
        const int cmp = compareComparableValues(value, c.upper->value);
        if (cmp > 0 || (cmp == 0 && !c.upper->inclusive)) return false;
    }
    return true;
}

bool ruleCovers(const std::optional<QString>& wider, const std::optional<QString>& narrower,
                ConstraintSetCache& cache) {
    return setCovers(cache.of(wider), cache.of(narrower));
}

bool constraintCovers(const SimpleConstraint& a, const SimpleConstraint& b) {
    if (a.kind == kInKind && b.kind == kInKind) {
        return std::all_of(b.values.cbegin(), b.values.cend(),
                           [&a](const QString& v) { return a.values.contains(v); });
    }
    if (a.kind == kContainsKind && b.kind == kContainsKind) return b.text.contains(a.text);
    if (a.kind == kCompareKind && b.kind == kCompareKind) return rangeContains(a, b);
    if (a.kind == kCompareKind && b.kind == kInKind) {
        return std::all_of(b.values.cbegin(), b.values.cend(),
                           [&a](const QString& v) { return valueInRange(v, a); });
    }
    return false;
}

bool rangeContains(const SimpleConstraint& outer, const SimpleConstraint& inner) {
    if (outer.lower) {
        if (!inner.lower) return false;
        const int c = compareComparableValues(outer.lower->value, inner.lower->value);
        if (c > 0 || (c == 0 && !outer.lower->inclusive && inner.lower->inclusive)) return false;
    }
    if (outer.upper) {
        if (!inner.upper) return false;
        const int c = compareComparableValues(outer.upper->value, inner.upper->value);
        if (c < 0 || (c == 0 && !outer.upper->inclusive && inner.upper->inclusive)) return false;
    }
    return true;
}

std::optional<SimpleConstraint> intersectConstraint(const std::optional<SimpleConstraint>& a,
                                                    const std::optional<SimpleConstraint>& b) {
    if (!a) return b;
    if (!b) return a;
    const auto valuesWhere = [](const QList<QString>& values, auto keep) {
        QList<QString> kept;
        for (const QString& v : values) {
            if (keep(v)) kept.append(v);
        }
        return SimpleConstraint::inSet(kept);
    };
    if (a->kind == kInKind && b->kind == kInKind) {
        return valuesWhere(a->values, [&b](const QString& v) { return b->values.contains(v); });
    }
    if (a->kind == kCompareKind && b->kind == kCompareKind) {
        return SimpleConstraint::range(maxLowerBound(a->lower, b->lower),
                                       minUpperBound(a->upper, b->upper));
    }
    if (a->kind == kInKind && b->kind == kCompareKind) {
        return valuesWhere(a->values, [&b](const QString& v) { return valueInRange(v, *b); });
    }
    if (a->kind == kCompareKind && b->kind == kInKind) {
        return valuesWhere(b->values, [&a](const QString& v) { return valueInRange(v, *a); });
    }
    if (a->kind == kContainsKind && b->kind == kContainsKind) {
        if (a->text.contains(b->text)) return a;
        if (b->text.contains(a->text)) return b;
    }
    return a;
}

RouteContext buildConflictReplayContext(const HarnessRoutingRule& first,
                                        const HarnessRoutingRule& second, const RouteContext& base,
                                        ConstraintSetCache& cache) {
    RouteContext context = base;
    const SimpleConstraintSet& a = cache.of(first.conditionExpr);
    const SimpleConstraintSet& b = cache.of(second.conditionExpr);
    for (const QString& key : unionKeys(a, b)) {
        if (auto value = pickReplayValue(key, constraintIn(a, key), constraintIn(b, key))) {
            context.insert(key, *value);
        }
    }
    return context;
}

std::optional<RouteValue> pickReplayValue(const QString& key,
                                          const std::optional<SimpleConstraint>& a,
                                          const std::optional<SimpleConstraint>& b) {
    const std::optional<SimpleConstraint> c = intersectConstraint(a, b);
    if (!c) return std::nullopt;
    if (c->kind == kInKind) {
        if (c->values.isEmpty()) return std::nullopt;
        return RouteValue(c->values.first());
    }
    if (c->kind == kCompareKind) {
        if (!c->lower) {
            if (!c->upper) return std::nullopt;
            return RouteValue(c->upper->value);
        }
        const Bound& lower = *c->lower;
        if (key == QLatin1String("appVersion")) {
            if (lower.inclusive) return RouteValue(lower.value);
            const std::optional<QString> next = incrementVersion(lower.value);
            if (!next) return std::nullopt;
            return RouteValue(*next);
        }
        if (readsAsNumber(lower.value))
            return RouteValue(replayNumber(lower.value, !lower.inclusive));
        return RouteValue(lower.value);
    }
    if (c->kind == kContainsKind && !c->text.isEmpty()) {
        if (key == QLatin1String("deviceTags")) return RouteValue(QList<QString>{c->text});
        return RouteValue(c->text);
    }
    return std::nullopt;
}

std::optional<QString> incrementVersion(const QString& version) {
    QList<QString> parts = version.split(u'.');
    QList<qint64> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        numbers.append(ok ? n : 0);
    }
    if (numbers.last() == std::numeric_limits<qint64>::max()) return std::nullopt;
    numbers.last() += 1;
    QStringList texts;
    for (qint64 n : numbers) texts.append(QString::number(n));
    return texts.join(u'.');
}

QString conflictSignature(const HarnessRoutingConflictIssue& issue) {
    return issue.type + u'|' + issue.leftRouteKey + u'|' + issue.rightRouteKey + u'|' +
           QString::number(issue.priority);
}

QList<QString> buildConflictInsights(const HarnessRoutingConflictIssue& issue,
                                     const RouteContext& context,
                                     const QList<HarnessRouteEvalTrace>& traces,
                                     ConstraintSetCache& cache) {
    QList<QString> lines;
    lines.append(QStringLiteral("冲突对：") + issue.leftRouteKey + QStringLiteral(" vs ") +
                 issue.rightRouteKey);
    const auto exprText = [](const QString& e) {
        return e.isEmpty() ? QStringLiteral("<empty>") : e;
    };
    lines.append(QStringLiteral("表达式A: ") + exprText(issue.leftExpr));
    lines.append(QStringLiteral("表达式B: ") + exprText(issue.rightExpr));
    const QList<QString> keys = unionKeys(cache.of(issue.leftExpr), cache.of(issue.rightExpr));
    if (!keys.isEmpty()) {
        QStringList items;
        for (const QString& key : keys) {
            const auto it = context.constFind(key);
            items.append(key + u'=' +
                         (it == context.constEnd() ? QStringLiteral("-") : routeValueText(*it)));
        }
        lines.append(QStringLiteral("复现上下文字段: ") + items.join(QStringLiteral(", ")));
    }
    for (const QString& key : {issue.leftRouteKey, issue.rightRouteKey}) {
        const QString line = hitText(traces, key);
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

}  // namespace velmora::harness_routing

#include "velmora/widgets/harness/widgets/harness_routing_conflicts.h"

#include <QHash>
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

enum class ConstraintKind : quint8 { in, contains, compare, other };

ConstraintKind constraintKindOf(const SimpleConstraint& c) {
    if (c.kind == kInKind) return ConstraintKind::in;
    if (c.kind == kContainsKind) return ConstraintKind::contains;
    if (c.kind == kCompareKind) return ConstraintKind::compare;
    return ConstraintKind::other;
}

struct PreparedBound {
    ComparableReading value;
    bool inclusive = false;
};

std::optional<PreparedBound> preparedBound(const std::optional<Bound>& bound) {
    if (!bound) return std::nullopt;
    return PreparedBound{ComparableReading::of(bound->value), bound->inclusive};
}

// A constraint with its kind as a code and every value read for ordering once; it views the
// constraint's texts, so the constraint must outlive it.
struct PreparedConstraint {
    int key = 0;
    ConstraintKind kind = ConstraintKind::other;
    const QString* text = nullptr;
    std::vector<ComparableReading> values;
    std::optional<PreparedBound> lower;
    std::optional<PreparedBound> upper;

    PreparedConstraint(int keyId, const SimpleConstraint& c)
        : key(keyId),
          kind(constraintKindOf(c)),
          text(&c.text),
          lower(preparedBound(c.lower)),
          upper(preparedBound(c.upper)) {
        values.reserve(size_t(c.values.size()));
        for (const QString& v : c.values) values.push_back(ComparableReading::of(v));
    }
};

// Keys as small numbers, one analysis long.
class RoutingKeyIds {
public:
    int of(const QString& key) {
        const auto found = _ids.constFind(key);
        if (found != _ids.constEnd()) return *found;
        const int id = int(_ids.size());
        _ids.insert(key, id);
        return id;
    }

private:
    QHash<QString, int> _ids;
};

// A set prepared for comparing: its constraints and a mask of its keys, one bit per key id up
// to 62 and bit 63 for all later ones, so that two masks without a common bit share no key.
struct PreparedSet {
    bool matchesAll = false;
    bool unsupported = false;
    quint64 keyMask = 0;
    std::vector<PreparedConstraint> constraints;

    PreparedSet(const SimpleConstraintSet& set, RoutingKeyIds& ids)
        : matchesAll(set.matchesAll), unsupported(set.unsupported) {
        constraints.reserve(size_t(set.constraints.size()));
        for (const auto& [key, c] : set.constraints) {
            const int id = ids.of(key);
            keyMask |= quint64(1) << std::min(id, 63);
            constraints.emplace_back(id, c);
        }
    }

    const PreparedConstraint* constraintOf(int key) const {
        for (const PreparedConstraint& c : constraints) {
            if (c.key == key) return &c;
        }
        return nullptr;
    }
};

bool valueInRange(const ComparableReading& value, const PreparedConstraint& c) {
    if (c.kind != ConstraintKind::compare) return false;
    if (c.lower) {
        const int cmp = compareReadings(value, c.lower->value);
        if (cmp < 0 || (cmp == 0 && !c.lower->inclusive)) return false;
    }
    if (c.upper) {
        const int cmp = compareReadings(value, c.upper->value);
        if (cmp > 0 || (cmp == 0 && !c.upper->inclusive)) return false;
    }
    return true;
}

bool anyValueInRange(const PreparedConstraint& list, const PreparedConstraint& range) {
    return std::any_of(list.values.cbegin(), list.values.cend(),
                       [&range](const ComparableReading& v) { return valueInRange(v, range); });
}

bool inListHolds(const PreparedConstraint& c, QStringView value) {
    return std::any_of(c.values.cbegin(), c.values.cend(),
                       [value](const ComparableReading& v) { return v.text == value; });
}

bool rangesDisjoint(const PreparedConstraint& a, const PreparedConstraint& b) {
    const auto apart = [](const std::optional<PreparedBound>& upper,
                          const std::optional<PreparedBound>& lower) {
        if (!upper || !lower) return false;
        const int c = compareReadings(upper->value, lower->value);
        return c < 0 || (c == 0 && (!upper->inclusive || !lower->inclusive));
    };
    return apart(a.upper, b.lower) || apart(b.upper, a.lower);
}

bool constraintOverlap(const PreparedConstraint& a, const PreparedConstraint& b) {
    if (a.kind == ConstraintKind::contains || b.kind == ConstraintKind::contains) return true;
    if (a.kind == ConstraintKind::in && b.kind == ConstraintKind::in) {
        return std::any_of(a.values.cbegin(), a.values.cend(),
                           [&b](const ComparableReading& v) { return inListHolds(b, v.text); });
    }
    if (a.kind == ConstraintKind::compare && b.kind == ConstraintKind::compare)
        return !rangesDisjoint(a, b);
    if (a.kind == ConstraintKind::in && b.kind == ConstraintKind::compare)
        return anyValueInRange(a, b);
    if (a.kind == ConstraintKind::compare && b.kind == ConstraintKind::in)
        return anyValueInRange(b, a);
    return true;
}

bool rangeContains(const PreparedConstraint& outer, const PreparedConstraint& inner) {
    if (outer.lower) {
        if (!inner.lower) return false;
        const int c = compareReadings(outer.lower->value, inner.lower->value);
        if (c > 0 || (c == 0 && !outer.lower->inclusive && inner.lower->inclusive)) return false;
    }
    if (outer.upper) {
        if (!inner.upper) return false;
        const int c = compareReadings(outer.upper->value, inner.upper->value);
        if (c < 0 || (c == 0 && !outer.upper->inclusive && inner.upper->inclusive)) return false;
    }
    return true;
}

bool constraintCovers(const PreparedConstraint& a, const PreparedConstraint& b) {
    if (a.kind == ConstraintKind::in && b.kind == ConstraintKind::in) {
        return std::all_of(b.values.cbegin(), b.values.cend(),
                           [&a](const ComparableReading& v) { return inListHolds(a, v.text); });
    }
    if (a.kind == ConstraintKind::contains && b.kind == ConstraintKind::contains)
        return b.text->contains(*a.text);
    if (a.kind == ConstraintKind::compare && b.kind == ConstraintKind::compare)
        return rangeContains(a, b);
    if (a.kind == ConstraintKind::compare && b.kind == ConstraintKind::in) {
        return std::all_of(b.values.cbegin(), b.values.cend(),
                           [&a](const ComparableReading& v) { return valueInRange(v, a); });
    }
    return false;
}

bool setsMayOverlap(const PreparedSet& left, const PreparedSet& right) {
    if (left.unsupported || right.unsupported || left.matchesAll || right.matchesAll) return true;
    // Only keys both sides constrain can refuse; their order does not change the answer.
    if ((left.keyMask & right.keyMask) == 0) return true;
    for (const PreparedConstraint& l : left.constraints) {
        const PreparedConstraint* r = right.constraintOf(l.key);
        if (r && !constraintOverlap(l, *r)) return false;
    }
    return true;
}

bool setCovers(const PreparedSet& a, const PreparedSet& b) {
    if (a.unsupported || b.unsupported) return false;
    if (a.matchesAll) return true;
    if (b.matchesAll) return false;
    // A key of `a` that `b` lacks fails the cover.
    if ((a.keyMask & ~b.keyMask) != 0) return false;
    for (const PreparedConstraint& constraint : a.constraints) {
        const PreparedConstraint* other = b.constraintOf(constraint.key);
        if (!other || !constraintCovers(constraint, *other)) return false;
    }
    return true;
}

}  // namespace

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
    const std::optional<HarnessRoutingConflictIssue>& activeConflict, RouteExpressionCache& cache) {
    HarnessRouteSimulationResult result;
    result.activeConflict = activeConflict;
    result.traces.reserve(rules.size());
    for (const HarnessRoutingRule& rule : sortRulesByPriority(rules)) {
        HarnessRouteEvalTrace trace =
            evaluateRouteRule(rule, cache.condition(rule.conditionExpr), context);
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
                                                           RouteExpressionCache& cache,
                                                           int replayLimit) {
    const QList<HarnessRoutingRule> sorted = sortRulesByPriority(rules);
    // Each rule's parts once, not once per pair: its prepared set (one per distinct set), keys,
    // expression and priority.
    struct Side {
        const HarnessRoutingRule* rule;
        int set;
        QString key;
        QString expr;
        qint64 priority;
    };
    RoutingKeyIds ids;
    std::vector<PreparedSet> sets;
    QHash<const SimpleConstraintSet*, int> setIndex;
    std::vector<Side> sides;
    sides.reserve(size_t(sorted.size()));
    for (const HarnessRoutingRule& rule : sorted) {
        const SimpleConstraintSet& set = cache.constraints(rule.conditionExpr);
        const auto found = setIndex.constFind(&set);
        int index = 0;
        if (found != setIndex.constEnd()) {
            index = *found;
        } else {
            index = int(sets.size());
            sets.emplace_back(set, ids);
            setIndex.insert(&set, index);
        }
        sides.push_back({&rule, index, rule.routeKey.value_or(QStringLiteral("-")),
                         rule.conditionExpr.value_or(QString()), rule.priority.value_or(0)});
    }
    // The pairs first, so that the issue list is allocated once at its final size.
    enum : quint8 { kCoversRight = 1, kCoversLeft = 2 };
    struct Hit {
        quint32 left;
        quint32 right;
        quint8 covers;
    };
    std::vector<Hit> hits;
    qsizetype issueCount = 0;
    // Sorted by priority, so a rule meets only the rest of its own priority's run.
    for (size_t i = 0; i < sides.size(); ++i) {
        const PreparedSet& a = sets[size_t(sides[i].set)];
        for (size_t j = i + 1; j < sides.size() && sides[j].priority == sides[i].priority; ++j) {
            const PreparedSet& b = sets[size_t(sides[j].set)];
            if (!setsMayOverlap(a, b)) continue;
            const quint8 covers =
                quint8((setCovers(a, b) ? kCoversRight : 0) | (setCovers(b, a) ? kCoversLeft : 0));
            hits.push_back({quint32(i), quint32(j), covers});
            issueCount += 1 + (covers & kCoversRight ? 1 : 0) + (covers & kCoversLeft ? 1 : 0);
        }
    }
    static const QString kOverlap = QStringLiteral("overlap");
    static const QString kCover = QStringLiteral("cover");
    static const QString overlap = QStringLiteral("同优先级条件可能重叠，命中顺序将依赖返回顺序。");
    static const QString cover = QStringLiteral("左规则条件更宽，可能覆盖右规则。");
    QList<HarnessRoutingConflictIssue> issues;
    issues.reserve(issueCount);
    const auto issue = [&](const QString& type, const Side& left, const Side& right,
                           const QString& message) {
        RouteContext replay;
        if (replayLimit < 0 || issues.size() < replayLimit) {
            replay = buildConflictReplayContext(*left.rule, *right.rule, base, cache);
        }
        issues.append({type, left.key, right.key, left.expr, right.expr, left.priority, message,
                       std::move(replay)});
    };
    for (const Hit& hit : hits) {
        const Side& a = sides[hit.left];
        const Side& b = sides[hit.right];
        issue(kOverlap, a, b, overlap);
        if (hit.covers & kCoversRight) issue(kCover, a, b, cover);
        if (hit.covers & kCoversLeft) issue(kCover, b, a, cover);
    }
    return issues;
}

bool rulesMayOverlap(const std::optional<QString>& a, const std::optional<QString>& b,
                     RouteExpressionCache& cache) {
    RoutingKeyIds ids;
    return setsMayOverlap(PreparedSet(cache.constraints(a), ids),
                          PreparedSet(cache.constraints(b), ids));
}

bool ruleCovers(const std::optional<QString>& wider, const std::optional<QString>& narrower,
                RouteExpressionCache& cache) {
    RoutingKeyIds ids;
    return setCovers(PreparedSet(cache.constraints(wider), ids),
                     PreparedSet(cache.constraints(narrower), ids));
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
    const auto inRange = [](const QString& value, const SimpleConstraint& range) {
        return valueInRange(ComparableReading::of(value), PreparedConstraint(0, range));
    };
    if (a->kind == kInKind && b->kind == kCompareKind) {
        return valuesWhere(a->values, [&](const QString& v) { return inRange(v, *b); });
    }
    if (a->kind == kCompareKind && b->kind == kInKind) {
        return valuesWhere(b->values, [&](const QString& v) { return inRange(v, *a); });
    }
    if (a->kind == kContainsKind && b->kind == kContainsKind) {
        if (a->text.contains(b->text)) return a;
        if (b->text.contains(a->text)) return b;
    }
    return a;
}

RouteContext buildConflictReplayContext(const HarnessRoutingRule& first,
                                        const HarnessRoutingRule& second, const RouteContext& base,
                                        RouteExpressionCache& cache) {
    RouteContext context = base;
    const SimpleConstraintSet& a = cache.constraints(first.conditionExpr);
    const SimpleConstraintSet& b = cache.constraints(second.conditionExpr);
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
                                     RouteExpressionCache& cache) {
    QList<QString> lines;
    lines.append(QStringLiteral("冲突对：") + issue.leftRouteKey + QStringLiteral(" vs ") +
                 issue.rightRouteKey);
    const auto exprText = [](const QString& e) {
        return e.isEmpty() ? QStringLiteral("<empty>") : e;
    };
    lines.append(QStringLiteral("表达式A: ") + exprText(issue.leftExpr));
    lines.append(QStringLiteral("表达式B: ") + exprText(issue.rightExpr));
    const QList<QString> keys =
        unionKeys(cache.constraints(issue.leftExpr), cache.constraints(issue.rightExpr));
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

#include "velmora/widgets/harness/widgets/harness_routing_condition.h"

#include <QRegularExpression>

namespace velmora::harness_routing {

namespace {

constexpr auto kRouteUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kRouteNoCase = QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& clauseSplitter() {
    static const QRegularExpression re(QStringLiteral(R"(\s*&&\s*|\s+and\s+)"),
                                       kRouteUnicode | kRouteNoCase);
    return re;
}

const QRegularExpression& inForm() {
    static const QRegularExpression re(QStringLiteral(R"(^([a-zA-Z_][A-Za-z0-9_]*)\s+in\s+(.+)$)"),
                                       kRouteUnicode);
    return re;
}

const QRegularExpression& containsForm() {
    static const QRegularExpression re(
        QStringLiteral(R"(^([a-zA-Z_][A-Za-z0-9_]*)\s+contains\s+(.+)$)"),
        kRouteUnicode | kRouteNoCase);
    return re;
}

const QRegularExpression& comparisonForm() {
    static const QRegularExpression re(
        QStringLiteral(R"(^([a-zA-Z_][A-Za-z0-9_]*)\s*(==|!=|>=|<=|>|<)\s*(.+)$)"), kRouteUnicode);
    return re;
}

// The forms' regular expressions run only where their keyword occurs, so that a plain comparison
// costs a substring scan.
QRegularExpressionMatch inFormMatch(const QString& text) {
    return text.contains(u"in") ? inForm().match(text) : QRegularExpressionMatch();
}

QRegularExpressionMatch containsFormMatch(const QString& text) {
    return text.contains(u"contains", Qt::CaseInsensitive) ? containsForm().match(text)
                                                           : QRegularExpressionMatch();
}

QString withoutParentheses(QString clause) {
    clause.remove(u'(');
    clause.remove(u')');
    return clause.trimmed();
}

// The in-form's list: brackets dropped, split at commas, items trimmed and unquoted, empty
// items dropped; duplicates collapse when `distinct`.
QList<QString> inListItems(QString list, bool distinct) {
    for (QChar c : {u'[', u']', u'(', u')'}) list.remove(c);
    QList<QString> items;
    for (const QString& piece : list.split(u',')) {
        const QString item = stripQuote(piece.trimmed());
        if (item.isEmpty() || (distinct && items.contains(item))) continue;
        items.append(item);
    }
    return items;
}

int numericOrder(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int textOrder(int comparison) { return comparison < 0 ? -1 : (comparison > 0 ? 1 : 0); }

QString valueTextOrEmpty(const RouteValue* value) {
    return value ? routeValueText(*value) : QString();
}

const QString kClauseMatched = QStringLiteral("命中");
const QString kClauseMissed = QStringLiteral("未命中");

}  // namespace

SimpleConstraint SimpleConstraint::inSet(QList<QString> values) {
    return {QStringLiteral("in"), std::move(values), {}, std::nullopt, std::nullopt};
}

SimpleConstraint SimpleConstraint::contains(QString text) {
    return {QStringLiteral("contains"), {}, std::move(text), std::nullopt, std::nullopt};
}

SimpleConstraint SimpleConstraint::range(std::optional<Bound> lower, std::optional<Bound> upper) {
    return {QStringLiteral("compare"), {}, {}, std::move(lower), std::move(upper)};
}

SimpleConstraint SimpleConstraint::compare(const QString& op, const QString& value) {
    if (op == u"==") return range(Bound{value, true}, Bound{value, true});
    if (op == u">") return range(Bound{value, false}, std::nullopt);
    if (op == u">=") return range(Bound{value, true}, std::nullopt);
    if (op == u"<") return range(std::nullopt, Bound{value, false});
    if (op == u"<=") return range(std::nullopt, Bound{value, true});
    return contains(QString());
}

const SimpleConstraint* SimpleConstraintSet::constraintOf(const QString& key) const {
    for (const auto& [name, constraint] : constraints) {
        if (name == key) return &constraint;
    }
    return nullptr;
}

QString routeValueText(const RouteValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
    return u'[' + std::get<QList<QString>>(value).join(QStringLiteral(", ")) + u']';
}

// ^[+-]?[0-9]+(\.[0-9]+)?$ after trimming, scanned by hand: the conflict analysis asks this for
// every bound it compares.
bool readsAsNumber(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    const auto digits = [&t, &i] {
        const qsizetype start = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

QList<QString> splitRouteClauses(const QString& expression) {
    QList<QString> clauses;
    const QString trimmed = expression.trimmed();
    if (!trimmed.contains(u"&&") && !trimmed.contains(u"and", Qt::CaseInsensitive)) {
        return trimmed.isEmpty() ? QList<QString>() : QList<QString>{trimmed};
    }
    for (const QString& piece : trimmed.split(clauseSplitter())) {
        const QString clause = piece.trimmed();
        if (!clause.isEmpty()) clauses.append(clause);
    }
    return clauses;
}

HarnessRouteEvalTrace evaluateRouteRule(const models::HarnessRoutingRule& rule,
                                        const RouteContext& context) {
    HarnessRouteEvalTrace trace;
    trace.routeKey = rule.routeKey.value_or(QStringLiteral("-"));
    trace.targetPolicyKey = rule.targetPolicyKey;
    trace.priority = rule.priority.value_or(0);
    trace.conditionExpr = rule.conditionExpr.value_or(QString()).trimmed();
    if (trace.conditionExpr.isEmpty()) {
        trace.matched = true;
        trace.reason = QStringLiteral("空条件默认命中");
        return trace;
    }
    for (const QString& clause : splitRouteClauses(trace.conditionExpr)) {
        const HarnessClauseEval eval = evaluateRouteClause(clause, context);
        if (!eval.matched) {
            trace.reason = eval.detail;
            return trace;
        }
    }
    trace.matched = true;
    trace.reason = QStringLiteral("条件全部命中");
    return trace;
}

HarnessClauseEval evaluateRouteClause(const QString& clause, const RouteContext& context) {
    const QString text = withoutParentheses(clause);
    if (const auto in = inFormMatch(text); in.hasMatch()) {
        const QString key = in.captured(1);
        const auto found = context.constFind(key);
        const bool matched =
            found != context.constEnd() &&
            inListItems(in.captured(2).trimmed(), false).contains(routeValueText(*found));
        return {matched,
                key + (matched ? QStringLiteral(" in 命中") : QStringLiteral(" in 未命中"))};
    }
    if (const auto contains = containsFormMatch(text); contains.hasMatch()) {
        const QString key = contains.captured(1);
        const QString needle = stripQuote(contains.captured(2).trimmed());
        const auto found = context.constFind(key);
        bool matched = false;
        if (found != context.constEnd() && std::holds_alternative<QList<QString>>(*found)) {
            matched = std::get<QList<QString>>(*found).contains(needle);
        } else {
            const QString haystack =
                found != context.constEnd() ? routeValueText(*found) : QString();
            matched = haystack.contains(needle);
        }
        return {matched, key + (matched ? QStringLiteral(" contains 命中")
                                        : QStringLiteral(" contains 未命中"))};
    }
    static const QString operators[] = {QStringLiteral(">="), QStringLiteral("<="),
                                        QStringLiteral("!="), QStringLiteral("=="),
                                        QStringLiteral(">"),  QStringLiteral("<")};
    for (const QString& op : operators) {
        const qsizetype at = text.indexOf(op);
        if (at <= 0) continue;
        const QString key = text.left(at).trimmed();
        const QString expected = stripQuote(text.mid(at + op.size()).trimmed());
        const auto found = context.constFind(key);
        const bool matched =
            compareRouteValue(found != context.constEnd() ? &*found : nullptr, op, expected, key);
        return {matched, key + u' ' + op + u' ' + expected + u' ' +
                             (matched ? kClauseMatched : kClauseMissed)};
    }
    return {false, QStringLiteral("不支持的表达式子句")};
}

bool compareRouteValue(const RouteValue* value, const QString& op, const QString& expected,
                       const QString& key) {
    const QString actual = valueTextOrEmpty(value);
    if (key == u"appVersion") return matchCompareResult(compareVersion(actual, expected), op);
    if (readsAsNumber(actual) && readsAsNumber(expected)) {
        return matchCompareResult(
            numericOrder(actual.trimmed().toDouble(), expected.trimmed().toDouble()), op);
    }
    if (value && std::holds_alternative<QList<QString>>(*value)) {
        const bool member = std::get<QList<QString>>(*value).contains(expected);
        if (op == u"==" || op == u">=") return member;
        if (op == u"!=") return !member;
        return false;
    }
    return matchCompareResult(textOrder(QString::compare(actual, expected)), op);
}

bool matchCompareResult(int comparison, const QString& op) {
    if (op == u"==") return comparison == 0;
    if (op == u"!=") return comparison != 0;
    if (op == u">") return comparison > 0;
    if (op == u">=") return comparison >= 0;
    if (op == u"<") return comparison < 0;
    if (op == u"<=") return comparison <= 0;
    return false;
}

int compareVersion(const QString& a, const QString& b) {
    const QList<QString> left = a.split(u'.');
    const QList<QString> right = b.split(u'.');
    const auto part = [](const QList<QString>& parts, qsizetype i) -> qint64 {
        if (i >= parts.size()) return 0;
        bool ok = false;
        const qint64 n = parts[i].toLongLong(&ok);
        return ok ? n : 0;
    };
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = part(left, i);
        const qint64 r = part(right, i);
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

QString stripQuote(const QString& text) {
    if (text.size() < 2) return text;
    if ((text.startsWith(u'\'') && text.endsWith(u'\'')) ||
        (text.startsWith(u'"') && text.endsWith(u'"'))) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

SimpleConstraintSet parseSimpleConstraints(const std::optional<QString>& expression) {
    const QString trimmed = expression.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return SimpleConstraintSet::empty();
    SimpleConstraintSet set;
    const auto put = [&set](const QString& key, SimpleConstraint constraint, bool merge) {
        for (auto& [name, existing] : set.constraints) {
            if (name != key) continue;
            existing = merge ? mergeConstraint(existing, constraint) : std::move(constraint);
            return;
        }
        set.constraints.append({key, std::move(constraint)});
    };
    for (const QString& clause : splitRouteClauses(trimmed)) {
        const QString text = withoutParentheses(clause);
        if (const auto in = inFormMatch(text); in.hasMatch()) {
            put(in.captured(1),
                SimpleConstraint::inSet(inListItems(in.captured(2).trimmed(), true)), false);
        } else if (const auto contains = containsFormMatch(text); contains.hasMatch()) {
            put(contains.captured(1),
                SimpleConstraint::contains(stripQuote(contains.captured(2).trimmed())), false);
        } else if (const auto compare = comparisonForm().match(text); compare.hasMatch()) {
            put(compare.captured(1),
                SimpleConstraint::compare(compare.captured(2),
                                          stripQuote(compare.captured(3).trimmed())),
                true);
        } else {
            return SimpleConstraintSet::unsupportedSet();
        }
    }
    return set;
}

SimpleConstraint mergeConstraint(const std::optional<SimpleConstraint>& earlier,
                                 const SimpleConstraint& next) {
    if (!earlier) return next;
    if (earlier->kind == u"compare" && next.kind == u"compare") {
        return SimpleConstraint::range(maxLowerBound(earlier->lower, next.lower),
                                       minUpperBound(earlier->upper, next.upper));
    }
    return next;
}

std::optional<Bound> maxLowerBound(const std::optional<Bound>& a, const std::optional<Bound>& b) {
    if (!a) return b;
    if (!b) return a;
    const int c = compareComparableValues(a->value, b->value);
    if (c > 0) return a;
    if (c < 0) return b;
    return a->inclusive ? b : a;
}

std::optional<Bound> minUpperBound(const std::optional<Bound>& a, const std::optional<Bound>& b) {
    if (!a) return b;
    if (!b) return a;
    const int c = compareComparableValues(a->value, b->value);
    if (c < 0) return a;
    if (c > 0) return b;
    return a->inclusive ? b : a;
}

int compareComparableValues(const QString& a, const QString& b) {
    if (a.contains(u'.') && b.contains(u'.') && !readsAsNumber(a)) return compareVersion(a, b);
    if (readsAsNumber(a) && readsAsNumber(b)) {
        return numericOrder(a.trimmed().toDouble(), b.trimmed().toDouble());
    }
    return textOrder(QString::compare(a, b));
}

}  // namespace velmora::harness_routing

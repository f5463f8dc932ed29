#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "models/harness/harness_policy_records.h"

// The condition language of routing rules: clauses joined by "&&" or "and", each an in-list, a
// contains test or one comparison. Nothing throws; a compiled clause or condition keeps only what
// it was read from.
namespace velmora::harness_routing {

// A context value: a text, an integer or a list of texts.
using RouteValue = std::variant<QString, qint64, QList<QString>>;
using RouteContext = QHash<QString, RouteValue>;

struct HarnessClauseEval {
    bool matched = false;
    QString detail;
    bool operator==(const HarnessClauseEval&) const = default;
};

struct HarnessRouteEvalTrace {
    QString routeKey;
    std::optional<QString> targetPolicyKey;
    qint64 priority = 0;
    QString conditionExpr;
    bool matched = false;
    QString reason;
    bool operator==(const HarnessRouteEvalTrace&) const = default;
};

struct Bound {
    QString value;
    bool inclusive = false;
    bool operator==(const Bound&) const = default;
};

struct SimpleConstraint {
    QString kind;  // "in", "contains" or "compare"
    QList<QString> values;
    QString text;
    std::optional<Bound> lower;
    std::optional<Bound> upper;

    static SimpleConstraint inSet(QList<QString> values);
    static SimpleConstraint contains(QString text);
    static SimpleConstraint range(std::optional<Bound> lower, std::optional<Bound> upper);
    // One comparison; "!=" and unknown operators give a contains of the empty text, which
    // restricts nothing.
    static SimpleConstraint compare(const QString& op, const QString& value);
    bool operator==(const SimpleConstraint&) const = default;
};

struct SimpleConstraintSet {
    bool matchesAll = false;
    bool unsupported = false;
    // One entry per key, in the order of the key's first clause.
    QList<std::pair<QString, SimpleConstraint>> constraints;

    static SimpleConstraintSet empty() { return {true, false, {}}; }
    static SimpleConstraintSet unsupportedSet() { return {false, true, {}}; }
    const SimpleConstraint* constraintOf(const QString& key) const;
    bool operator==(const SimpleConstraintSet&) const = default;
};

// The text form of a value: a text itself, an integer in decimal, a list "[a, b]".
QString routeValueText(const RouteValue& value);
// Whether the trimmed text is a decimal number: an optional sign, digits, an optional fraction.
bool readsAsNumber(QStringView text);

// The trimmed expression's clauses in written order, empty pieces dropped.
QList<QString> splitRouteClauses(const QString& expression);

// One clause read once: its form (in-list, contains or comparison), key and operands, and the
// details it reports either way, so that testing it against a context allocates nothing.
class RouteClause {
public:
    explicit RouteClause(const QString& clause);
    bool holds(const RouteContext& context) const;
    const QString& detail(bool matched) const { return matched ? _matchedDetail : _missedDetail; }

private:
    enum class Form : quint8 { in, contains, compare, unsupported };
    enum class Op : quint8 { eq, ne, ge, le, gt, lt };
    bool inHolds(const RouteValue* value) const;
    bool containsHolds(const RouteValue* value) const;
    bool compareHolds(const RouteValue* value) const;
    bool orderHolds(int comparison) const;

    Form _form = Form::unsupported;
    Op _op = Op::eq;
    bool _versionKey = false;  // "appVersion" compares as a version
    bool _operandIsNumber = false;
    double _operandNumber = 0;
    QString _key;
    QList<QString> _items;  // the in-list, repeats kept
    QString _operand;       // the contains needle or the compared value
    QString _matchedDetail;
    QString _missedDetail;
};

// A rule's condition read once: the trimmed expression and its clauses.
class RouteCondition {
public:
    explicit RouteCondition(const std::optional<QString>& expression);
    const QString& text() const { return _text; }
    // The first clause that does not hold, or null when all do.
    const RouteClause* firstFailing(const RouteContext& context) const;

private:
    QString _text;
    std::vector<RouteClause> _clauses;
};

// `condition` is the rule's own condition expression, read once.
HarnessRouteEvalTrace evaluateRouteRule(const models::HarnessRoutingRule& rule,
                                        const RouteCondition& condition,
                                        const RouteContext& context);
// Reads the rule's condition on every call; callers that repeat keep a RouteCondition.
HarnessRouteEvalTrace evaluateRouteRule(const models::HarnessRoutingRule& rule,
                                        const RouteContext& context);
HarnessClauseEval evaluateRouteClause(const QString& clause, const RouteContext& context);
// Dotted integers, missing or unreadable parts 0: 1.2 equals 1.2.0, 2.10 lies above 2.9.
int compareVersion(QStringView a, QStringView b);
// One pair of surrounding single or double quotes removed.
QString stripQuote(const QString& text);

SimpleConstraintSet parseSimpleConstraints(const std::optional<QString>& expression);
SimpleConstraint mergeConstraint(const std::optional<SimpleConstraint>& earlier,
                                 const SimpleConstraint& next);
std::optional<Bound> maxLowerBound(const std::optional<Bound>& a, const std::optional<Bound>& b);
std::optional<Bound> minUpperBound(const std::optional<Bound>& a, const std::optional<Bound>& b);
// Versions when both hold a dot and `a` is no number, else numbers, else text order; not
// symmetric for mixed inputs.
int compareComparableValues(const QString& a, const QString& b);

// What ordering a bound or list value needs, read once: it views the text, which must outlive it.
struct ComparableReading {
    QStringView text;
    bool hasDot = false;
    bool number = false;
    double numeric = 0;

    static ComparableReading of(const QString& text);
};
// compareComparableValues over readings.
int compareReadings(const ComparableReading& a, const ComparableReading& b);

}  // namespace velmora::harness_routing

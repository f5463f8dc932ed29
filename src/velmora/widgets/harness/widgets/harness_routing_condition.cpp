#include "velmora/widgets/harness/widgets/harness_routing_condition.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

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

// The decimal text of `n` as QString::number writes it, in `buffer`.
QStringView routeDecimalText(qint64 n, std::array<char16_t, 20>& buffer) {
    quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    qsizetype at = qsizetype(buffer.size());
    do {
        buffer[size_t(--at)] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) buffer[size_t(--at)] = u'-';
    return QStringView(buffer.data() + at, qsizetype(buffer.size()) - at);
}

// The next dotted part of `text` from `at` (moved past it and its dot), 0 when unreadable or
// when the parts have run out.
qint64 nextRouteVersionPart(QStringView text, qsizetype& at) {
    if (at > text.size()) return 0;
    qsizetype end = text.indexOf(u'.', at);
    if (end < 0) end = text.size();
    bool ok = false;
    const qint64 n = text.sliced(at, end - at).toLongLong(&ok);
    at = end + 1;
    return ok ? n : 0;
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
// every value it compares.
bool readsAsNumber(QStringView text) {
    const QStringView t = text.trimmed();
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

RouteClause::RouteClause(const QString& clause) {
    const QString text = withoutParentheses(clause);
    if (const auto in = inFormMatch(text); in.hasMatch()) {
        _form = Form::in;
        _key = in.captured(1);
        _items = inListItems(in.captured(2).trimmed(), false);
        _matchedDetail = _key + QStringLiteral(" in 命中");
        _missedDetail = _key + QStringLiteral(" in 未命中");
        return;
    }
    if (const auto contains = containsFormMatch(text); contains.hasMatch()) {
        _form = Form::contains;
        _key = contains.captured(1);
        _operand = stripQuote(contains.captured(2).trimmed());
        _matchedDetail = _key + QStringLiteral(" contains 命中");
        _missedDetail = _key + QStringLiteral(" contains 未命中");
        return;
    }
    static const std::pair<QString, Op> operators[] = {
        {QStringLiteral(">="), Op::ge}, {QStringLiteral("<="), Op::le},
        {QStringLiteral("!="), Op::ne}, {QStringLiteral("=="), Op::eq},
        {QStringLiteral(">"), Op::gt},  {QStringLiteral("<"), Op::lt}};
    for (const auto& [op, code] : operators) {
        const qsizetype at = text.indexOf(op);
        if (at <= 0) continue;
        _form = Form::compare;
        _op = code;
        _key = text.left(at).trimmed();
        _operand = stripQuote(text.mid(at + op.size()).trimmed());
        _versionKey = _key == u"appVersion";
        _operandIsNumber = readsAsNumber(_operand);
        _operandNumber = _operandIsNumber ? QStringView(_operand).trimmed().toDouble() : 0;
        const QString shown = _key + u' ' + op + u' ' + _operand + u' ';
        _matchedDetail = shown + kClauseMatched;
        _missedDetail = shown + kClauseMissed;
        return;
    }
    _matchedDetail = _missedDetail = QStringLiteral("不支持的表达式子句");
}

bool RouteClause::holds(const RouteContext& context) const {
    if (_form == Form::unsupported) return false;
    const auto found = context.constFind(_key);
    const RouteValue* value = found != context.constEnd() ? &*found : nullptr;
    switch (_form) {
        case Form::in:
            return inHolds(value);
        case Form::contains:
            return containsHolds(value);
        case Form::compare:
            return compareHolds(value);
        case Form::unsupported:
            break;
    }
    return false;
}

bool RouteClause::inHolds(const RouteValue* value) const {
    if (!value) return false;
    if (const auto* text = std::get_if<QString>(value)) return _items.contains(*text);
    if (const auto* number = std::get_if<qint64>(value)) {
        std::array<char16_t, 20> buffer;
        const QStringView digits = routeDecimalText(*number, buffer);
        return std::any_of(_items.cbegin(), _items.cend(),
                           [digits](const QString& item) { return item == digits; });
    }
    // A list's text opens with "[", which the items have lost.
    return false;
}

bool RouteClause::containsHolds(const RouteValue* value) const {
    if (!value) return QStringView().contains(_operand);
    if (const auto* list = std::get_if<QList<QString>>(value)) return list->contains(_operand);
    if (const auto* text = std::get_if<QString>(value)) return text->contains(_operand);
    std::array<char16_t, 20> buffer;
    return routeDecimalText(std::get<qint64>(*value), buffer).contains(_operand);
}

bool RouteClause::compareHolds(const RouteValue* value) const {
    std::array<char16_t, 20> buffer;
    QString listText;
    QStringView actual;
    const auto* list = value ? std::get_if<QList<QString>>(value) : nullptr;
    if (value) {
        if (const auto* text = std::get_if<QString>(value)) {
            actual = *text;
        } else if (const auto* number = std::get_if<qint64>(value)) {
            actual = routeDecimalText(*number, buffer);
        } else if (_versionKey) {
            listText = routeValueText(*value);
            actual = listText;
        }
    }
    if (_versionKey) return orderHolds(compareVersion(actual, _operand));
    // A list's text opens with "[", so it never reads as a number.
    if (!list && _operandIsNumber && readsAsNumber(actual)) {
        return orderHolds(numericOrder(actual.trimmed().toDouble(), _operandNumber));
    }
    if (list) {
        const bool member = list->contains(_operand);
        if (_op == Op::eq || _op == Op::ge) return member;
        if (_op == Op::ne) return !member;
        return false;
    }
    return orderHolds(textOrder(actual.compare(QStringView(_operand))));
}

bool RouteClause::orderHolds(int comparison) const {
    switch (_op) {
        case Op::eq:
            return comparison == 0;
        case Op::ne:
            return comparison != 0;
        case Op::gt:
            return comparison > 0;
        case Op::ge:
            return comparison >= 0;
        case Op::lt:
            return comparison < 0;
        case Op::le:
            return comparison <= 0;
    }
    return false;
}

RouteCondition::RouteCondition(const std::optional<QString>& expression)
    : _text(expression.value_or(QString()).trimmed()) {
    if (_text.isEmpty()) return;
    const QList<QString> clauses = splitRouteClauses(_text);
    _clauses.reserve(size_t(clauses.size()));
    for (const QString& clause : clauses) _clauses.emplace_back(clause);
}

const RouteClause* RouteCondition::firstFailing(const RouteContext& context) const {
    for (const RouteClause& clause : _clauses) {
        if (!clause.holds(context)) return &clause;
    }
    return nullptr;
}

HarnessRouteEvalTrace evaluateRouteRule(const models::HarnessRoutingRule& rule,
                                        const RouteCondition& condition,
                                        const RouteContext& context) {
    static const QString kNoKey = QStringLiteral("-");
    static const QString kEmptyHolds = QStringLiteral("空条件默认命中");
    static const QString kAllHold = QStringLiteral("条件全部命中");
    HarnessRouteEvalTrace trace;
    trace.routeKey = rule.routeKey ? *rule.routeKey : kNoKey;
    trace.targetPolicyKey = rule.targetPolicyKey;
    trace.priority = rule.priority.value_or(0);
    trace.conditionExpr = condition.text();
    if (condition.text().isEmpty()) {
        trace.matched = true;
        trace.reason = kEmptyHolds;
        return trace;
    }
    if (const RouteClause* failing = condition.firstFailing(context)) {
        trace.reason = failing->detail(false);
        return trace;
    }
    trace.matched = true;
    trace.reason = kAllHold;
    return trace;
}

HarnessRouteEvalTrace evaluateRouteRule(const models::HarnessRoutingRule& rule,
                                        const RouteContext& context) {
    return evaluateRouteRule(rule, RouteCondition(rule.conditionExpr), context);
}

HarnessClauseEval evaluateRouteClause(const QString& clause, const RouteContext& context) {
    const RouteClause compiled(clause);
    const bool matched = compiled.holds(context);
    return {matched, compiled.detail(matched)};
}

int compareVersion(QStringView a, QStringView b) {
    const qsizetype parts = std::max(a.count(u'.'), b.count(u'.')) + 1;
    qsizetype atA = 0;
    qsizetype atB = 0;
    for (qsizetype i = 0; i < parts; ++i) {
        const qint64 l = nextRouteVersionPart(a, atA);
        const qint64 r = nextRouteVersionPart(b, atB);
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
    return compareReadings(ComparableReading::of(a), ComparableReading::of(b));
}

ComparableReading ComparableReading::of(const QString& text) {
    ComparableReading reading{text, text.contains(u'.'), readsAsNumber(text), 0};
    if (reading.number) reading.numeric = QStringView(text).trimmed().toDouble();
    return reading;
}

int compareReadings(const ComparableReading& a, const ComparableReading& b) {
    if (a.hasDot && b.hasDot && !a.number) return compareVersion(a.text, b.text);
    if (a.number && b.number) return numericOrder(a.numeric, b.numeric);
    return textOrder(a.text.compare(b.text));
}

}  // namespace velmora::harness_routing

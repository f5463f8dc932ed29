#include "velmora/core/permission/permission_gate.h"

#include "framework/platform/glob_matcher.h"
#include "velmora/core/permission/permission_rule_source.h"

namespace velmora {

bool PermissionGate::patternMatches(const QString& pattern, const QString& target) const {
    auto found = _matchers.find(pattern);
    if (found == _matchers.end()) {
        std::shared_ptr<const framework::GlobMatcher> matcher;
        try {
            matcher = std::make_shared<const framework::GlobMatcher>(pattern);
        } catch (const framework::GlobPatternError&) {
            // A broken stored pattern decides nothing.
        }
        found = _matchers.insert(pattern, matcher);
    }
    if (!*found) return false;
    const QString subject =
        pattern.contains(u'/') ? target : target.mid(target.lastIndexOf(u'/') + 1);
    return (*found)->matches(subject);
}

PermissionGate::PermissionGate(PermissionRuleSource* store) : _store(store) {}

void PermissionGate::setStore(PermissionRuleSource* store) { _store = store; }

void PermissionGate::setAsker(Asker asker) { _asker = std::move(asker); }

PermissionDecision PermissionGate::decide(const QString& category, const QString& target) const {
    if (!_store || !_store->globalPermission()) return {};
    const PermissionRuleset& rules = *_store->globalPermission();
    const PermissionConfig* config = rules.category(category);
    if (!config) config = rules.category(QStringLiteral("*"));
    if (!config) return {};
    if (config->action) return {*config->action, QStringLiteral("*")};
    PermissionDecision decision;
    if (!config->nested) return decision;
    for (const auto& [pattern, rule] : *config->nested) {
        if (rule.action && patternMatches(pattern, target)) decision = {*rule.action, pattern};
    }
    return decision;
}

QCoro::Task<std::optional<QString>> PermissionGate::check(PermissionRequest request) {
    QStringList asked;
    for (const QString& target : request.targets) {
        const PermissionDecision decision = decide(request.category, target);
        if (decision.action == PermissionAction::deny)
            co_return QStringLiteral("Permission denied: %1 of %2 is refused by the rule \"%3\".")
                .arg(request.category, target, decision.pattern);
        if (decision.action == PermissionAction::ask) asked.append(target);
    }
    if (_sessionGrants.contains(request.category)) co_return std::nullopt;
    if (asked.isEmpty()) co_return std::nullopt;
    const QString targets = asked.join(QStringLiteral(", "));
    if (!_asker)
        co_return QStringLiteral(
            "Permission required: %1 of %2 needs the user's confirmation, which this context "
            "cannot ask for.")
            .arg(request.category, targets);
    const Asker asker = _asker;
    QCoro::Task<PermissionAnswer> question =
        asker(PermissionRequest{request.category, asked, request.toolName});
    const PermissionAnswer answer = co_await std::move(question);
    if (answer == PermissionAnswer::allowForSession) _sessionGrants.insert(request.category);
    if (answer != PermissionAnswer::deny) co_return std::nullopt;
    co_return QStringLiteral("Permission denied: the user did not allow %1 of %2.")
        .arg(request.category, targets);
}

QStringList PermissionGate::allowedOnly(const QString& category, const QStringList& targets) const {
    QStringList out;
    for (const QString& target : targets)
        if (decide(category, target).action == PermissionAction::allow) out.append(target);
    return out;
}

}  // namespace velmora

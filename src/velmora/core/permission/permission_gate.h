#pragma once

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "velmora/core/permission/permission_ruleset.h"

namespace framework {
class GlobMatcher;
}

namespace velmora {

class PermissionRuleSource;

// What a tool wants to do: a category ("read", "create", "write", "bash", "tool") and its
// targets (paths relative to the root with "/" separators, a command, or a tool id).
struct PermissionRequest {
    QString category;
    QStringList targets;
    QString toolName;  // the tool that asks
};

// The user's answer to a question: refuse, allow this request, or allow the request's category
// for the rest of the session (until PermissionGate::forgetSessionGrants).
enum class PermissionAnswer { deny, allowOnce, allowForSession };

// The rule that decided one target; `pattern` is empty when no rule matched.
struct PermissionDecision {
    PermissionAction action = PermissionAction::ask;
    QString pattern;
};

// Evaluates the ruleset of a PermissionRuleSource for tool calls. The store's current rules are
// read at every decision. A category missing from the ruleset falls back to "*"; a category given
// as one action applies to every target; otherwise the last of its patterns that matches decides (a
// pattern without "/" is matched against the target's base name, one with "/" against the whole
// target). No store, no ruleset or no matching rule means "ask". An "ask" is put to the asker;
// without one it is refused. A category the user allowed for the session is not asked again until
// the session ends; a "deny" rule still refuses. UI thread only.
class PermissionGate {
public:
    using Asker = std::function<QCoro::Task<PermissionAnswer>(PermissionRequest)>;

    explicit PermissionGate(PermissionRuleSource* store = nullptr);

    void setStore(PermissionRuleSource* store);
    void setAsker(Asker asker);

    PermissionDecision decide(const QString& category, const QString& target) const;
    // Nullopt when every target may go ahead, else the refusal text for the model. A denied
    // target refuses the whole request without asking; the targets whose decision is "ask" are
    // asked for together, once.
    QCoro::Task<std::optional<QString>> check(PermissionRequest request);
    // The targets whose decision is "allow", in their order; nobody is asked.
    QStringList allowedOnly(const QString& category, const QStringList& targets) const;
    // A new session: every category is asked for again.
    void forgetSessionGrants() { _sessionGrants.clear(); }

private:
    // A pattern without "/" is matched against the target's base name, one with "/" against
    // the whole target; a pattern that cannot be parsed matches nothing.
    bool patternMatches(const QString& pattern, const QString& target) const;

    QPointer<PermissionRuleSource> _store;
    Asker _asker;
    QSet<QString> _sessionGrants;
    // Compiled patterns by their text (null: unparsable), so a walk over many files compiles
    // each rule once.
    mutable QHash<QString, std::shared_ptr<const framework::GlobMatcher>> _matchers;
};

}  // namespace velmora

#include "velmora/widgets/harness/widgets/harness_policy_content.h"

#include "framework/core/json/json.h"

namespace velmora {

namespace {

template <class Item>
void appendItems(QList<Item>& items, const Json& list) {
    for (const Json& element : list) {
        if (element.is_object()) items.append(Item::fromJson(element));
    }
}

template <class Item>
Json contentOf(const char* key, const QList<Item>& items) {
    Json list = Json::array();
    for (const Item& item : items) list.push_back(item.toJson());
    Json content = Json::object();
    content[key] = std::move(list);
    return content;
}

}  // namespace

void resetPolicyDraft(HarnessPolicyDraft& draft) {
    draft.pluginItems.clear();
    draft.skillItems.clear();
    draft.scenarioItems.clear();
    draft.agentItems.clear();
    draft.expandedPluginItems.clear();
    draft.expandedSkillItems.clear();
    draft.expandedScenarioItems.clear();
    draft.expandedAgentItems.clear();
}

void applyPolicyContentFromJson(HarnessPolicyDraft& draft, const QString& policyType,
                                const std::optional<QString>& contentJson) {
    resetPolicyDraft(draft);
    if (!contentJson || contentJson->trimmed().isEmpty()) return;
    const std::optional<Json> decoded = framework::json::tryParse(contentJson->toUtf8());
    if (!decoded || !decoded->is_object()) return;
    const auto listUnder = [&](const char* key) -> const Json* {
        const auto it = decoded->find(key);
        return it != decoded->end() && it->is_array() ? &*it : nullptr;
    };
    if (policyType == u"plugin") {
        if (const Json* list = listUnder("plugins")) appendItems(draft.pluginItems, *list);
    } else if (policyType == u"skill") {
        if (const Json* list = listUnder("skills")) appendItems(draft.skillItems, *list);
    } else if (policyType == u"scenario") {
        if (const Json* list = listUnder("scenarios")) appendItems(draft.scenarioItems, *list);
    } else if (policyType == u"agent") {
        if (const Json* list = listUnder("agents")) appendItems(draft.agentItems, *list);
    }
}

std::optional<QString> buildPolicyContentJson(const HarnessPolicyDraft& draft,
                                              const QString& policyType, bool pretty) {
    Json content;
    if (policyType == u"plugin") {
        content = contentOf("plugins", draft.pluginItems);
    } else if (policyType == u"skill") {
        content = contentOf("skills", draft.skillItems);
    } else if (policyType == u"scenario") {
        content = contentOf("scenarios", draft.scenarioItems);
    } else if (policyType == u"agent") {
        content = contentOf("agents", draft.agentItems);
    } else {
        return std::nullopt;
    }
    return QString::fromStdString(pretty ? content.dump(2) : content.dump());
}

}  // namespace velmora

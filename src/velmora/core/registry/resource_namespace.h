#pragma once

#include <QString>
#include <optional>

namespace velmora {

enum class ResourceScope { system, account, murn };

// "ResourceScope." + the value's name.
QString resourceScopeText(ResourceScope scope);

// One bucket of the registry: a system language, the account, or one Murn.
struct ResourceNamespace {
    ResourceScope scope = ResourceScope::account;
    std::optional<QString> language;  // system only
    std::optional<QString> murnId;    // murn only: the Murn's folder name

    static ResourceNamespace system(QString language) {
        return {ResourceScope::system, std::move(language), std::nullopt};
    }
    static ResourceNamespace account() { return {}; }
    static ResourceNamespace murn(QString murnId) {
        return {ResourceScope::murn, std::nullopt, std::move(murnId)};
    }

    // "system:<language>", "account" or "murn:<Murn id>"; also the text form.
    QString key() const;
    QString toString() const { return key(); }

    bool operator==(const ResourceNamespace& other) const { return key() == other.key(); }
};

size_t qHash(const ResourceNamespace& ns, size_t seed = 0);

}  // namespace velmora

#include "velmora/core/registry/resource_namespace.h"

#include <QHashFunctions>

namespace velmora {

QString resourceScopeText(ResourceScope scope) {
    switch (scope) {
        case ResourceScope::system:
            return QStringLiteral("ResourceScope.system");
        case ResourceScope::account:
            return QStringLiteral("ResourceScope.account");
        case ResourceScope::murn:
            return QStringLiteral("ResourceScope.murn");
    }
    return {};
}

QString ResourceNamespace::key() const {
    switch (scope) {
        case ResourceScope::system:
            return QStringLiteral("system:") + language.value_or(QString());
        case ResourceScope::account:
            return QStringLiteral("account");
        case ResourceScope::murn:
            return QStringLiteral("murn:") + murnId.value_or(QString());
    }
    return {};
}

size_t qHash(const ResourceNamespace& ns, size_t seed) { return qHash(ns.key(), seed); }

}  // namespace velmora

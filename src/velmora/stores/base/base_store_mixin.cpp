#include "velmora/stores/base/base_store_mixin.h"

namespace velmora {

void BaseStoreMixin::setError(const QString& message) const {
    qCCritical(_category).noquote() << QStringLiteral("Error: ") + message;
}

}  // namespace velmora

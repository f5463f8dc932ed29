#include "client/features/solution/stores/norm_admin_store.h"

#include <algorithm>

namespace client {

NormAdminStore::NormAdminStore(std::shared_ptr<ConfigurationCapabilityStore> capabilities,
                               QObject* parent)
    : QObject(parent), _capabilities(std::move(capabilities)) {
    connect(_capabilities.get(), &ConfigurationCapabilityStore::changed, this,
            &NormAdminStore::onCapabilityChanged);
}

NormAdminStore::~NormAdminStore() {
    invalidateMutation();
    disconnect(_capabilities.get(), nullptr, this, nullptr);
}

bool NormAdminStore::capabilityAllowsRead() const {
    const auto& all = _capabilities->capabilities();
    return std::any_of(all.begin(), all.end(), [](const solution::ConfigurationCapability& c) {
        return c.module == solution::ConfigurationModule::norms && c.canRead;
    });
}

QString NormAdminStore::capabilityError() const { return QStringLiteral("常模管理未接入当前服务"); }

void NormAdminStore::invalidateMutation() {
    ++_mutationGeneration;
    _mutation = {};
}

void NormAdminStore::onCapabilityChanged() {
    invalidateMutation();
    if (!capabilityAllowsRead()) {
        ++_listRequest;
        ++_detailRequest;
        ++_versionRequest;
        _norms.clear();
        _errorMessage = capabilityError();
    }
    Q_EMIT changed();
}

}  // namespace client

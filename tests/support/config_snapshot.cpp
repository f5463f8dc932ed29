#include "support/config_snapshot.h"

#include <tuple>

#include "framework/config/config.h"

namespace testing_support {

namespace {

auto configStatics() {
    using C = framework::Config;
    return std::tie(C::baseUrl, C::uploadUrl, C::wssUrl, C::plainHttpImageHosts, C::agreementUrl,
                    C::privacyUrl, C::appCode, C::appId, C::versionCode, C::productLine,
                    C::languageType, C::userType, C::homeRoute, C::defaultMerchant, C::institute,
                    C::isInternal, C::isInternalDemo, C::isDev, C::needReview, C::enablePwdLogin,
                    C::needRegister, C::showMerchants, C::showNetwork, C::inReview, C::appName,
                    C::assistantName, C::merchants, C::connectivityResult, C::windowSize,
                    C::devWorkflowId, C::prodWorkflowId);
}

template <class... T>
std::tuple<std::remove_reference_t<T>...> copyOf(const std::tuple<T...>& references) {
    return references;
}

}  // namespace

struct ConfigSnapshot::Values {
    decltype(copyOf(configStatics())) saved = copyOf(configStatics());
};

ConfigSnapshot::ConfigSnapshot() : _values(std::make_unique<const Values>()) {}

ConfigSnapshot::~ConfigSnapshot() { configStatics() = _values->saved; }

}  // namespace testing_support

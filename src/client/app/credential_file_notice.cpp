#include "client/app/credential_file_notice.h"

#include "framework/config/application.h"
#include "framework/data/sharedpref/preference_store.h"

namespace client {

namespace {

const QString kToldKey = QStringLiteral("credential_file_notice_shown");

}  // namespace

QCoro::Task<> tellWhereCredentialsLive(std::shared_ptr<framework::PreferenceStore> preferences) {
    co_await preferences->credentialsLoaded();
    if (preferences->credentialsInKeyring()) {
        if (preferences->containsKey(kToldKey)) co_await preferences->remove(kToldKey);
        co_return;
    }
    if (preferences->getBool(kToldKey).value_or(false)) co_return;
    framework::Application::toast(kCredentialFileNotice);
    co_await preferences->setBool(kToldKey, true);
}

}  // namespace client

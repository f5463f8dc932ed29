#pragma once

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/stores/app_store.h"
#include "support/dev_server_fixture.h"
#include "support/log_capture.h"

namespace testing_support {

// The real network stack against the in-process stand-in: preferences in a fresh folder, the
// app store, the HTTP client with its interceptor, the DioClient and the account client. The
// token source does what the auth store will do: refresh through AuthApi and store the token.
// Records the bus events the HTTP layer emits.
class NetworkTest : public DevServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs the demo account in and stores its session as the auth repository does.
    QString login();
    // The same for another seeded account (the administrator, the account under review).
    QString loginAs(const QString& phone, const QString& password);

    QList<QVariant> eventsNamed(const QString& name) const;
    QStringList sentLogs() const;

    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
    std::shared_ptr<framework::AppStore> appStore;
    std::shared_ptr<framework::DioClient> dioClient;
    std::shared_ptr<framework::AuthApi> authApi;
    QList<QPair<QString, QVariant>> events;

private:
    QCoro::Task<std::optional<QString>> refreshLikeTheAuthStore();

    struct Saved {
        QString baseUrl;
        QString appCode;
        bool isInternal = true;
        int languageType = 0;
    };
    Saved _saved;
    QTemporaryDir _dir;
    QList<QPair<QString, framework::EventBus::Handle>> _handles;
};

}  // namespace testing_support

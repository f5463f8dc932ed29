#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "framework/core/json/json.h"
#include "models/murn/murn_profile.h"
#include "support/network_fixture.h"

namespace models {
class MurnApi;
}
namespace velmora {
class AccountDatabase;
}

namespace quintarel {
class MurnCloudApi;
class MurnDirectoryService;
class MurnRepository;
class MurnStore;
}  // namespace quintarel

namespace testing_support {
class ManualScheduleClock;
}  // namespace testing_support

namespace quintarel_testing {

// The demo account logged in at the stand-in, with its account directory and a real, migrated
// account database in a temporary folder, the Murn store over them and a manual clock.
class MurnCloudTest : public testing_support::NetworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString accountDir() const {
        return _dir.filePath(QStringLiteral("accounts/") + QString::number(userId));
    }
    QString path(const QString& relative) const { return _dir.filePath(relative); }

    // A record stored at the stand-in as it is, for the account (owner) logged in.
    framework::Json seedServerRecord(const char* kind, framework::Json record);
    // A profile of this user saved through the API; the server's answer.
    models::MurnProfile saveServerProfile(models::MurnProfile profile);
    QString memoryText(const QString& dir);

    qint64 userId = 0;
    std::shared_ptr<models::MurnApi> murnApi;
    std::shared_ptr<quintarel::MurnCloudApi> cloud;
    std::shared_ptr<velmora::AccountDatabase> db;
    std::shared_ptr<quintarel::MurnDirectoryService> directory;
    std::shared_ptr<quintarel::MurnRepository> repository;
    std::shared_ptr<quintarel::MurnStore> store;
    std::shared_ptr<testing_support::ManualScheduleClock> clock;

private:
    QTemporaryDir _dir;
};

}  // namespace quintarel_testing

#pragma once

#include <QCoroAsyncGenerator>
#include <QList>
#include <QString>
#include <memory>

#include "framework/core/json/json.h"
#include "support/dev_server_fixture.h"
#include "support/keyring_double.h"

namespace framework {
class PreferenceStore;
}

namespace velmora_testing {

using framework::Json;

// The stand-in on loopback with every vendor host pointed at it ("/llm/<id>"), and a preference
// store over an in-memory keyring in a temporary folder.
class ProviderTest : public testing_support::DevServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in's path prefix of a vendor, e.g. "/llm/deepseek".
    static QString prefix(const QString& vendor);
    // Options a vendor client receives: the development key, the vendor's base URL on the
    // stand-in and `timeoutMs`.
    Json clientOptions(const QString& vendor, const QString& path, int timeoutMs = 5000) const;
    std::shared_ptr<framework::PreferenceStore> openPreferences();

    std::shared_ptr<testing_support::KeyringDouble> keyring;
    QString folder;

private:
    std::unique_ptr<class QTemporaryDir> _dir;
    QList<QByteArray> _variables;
};

// The keys of an object, in order.
std::vector<std::string> keysOf(const Json& object);

// Every chunk of a stream, or the failure it ended with (rethrown).
QList<Json> collect(QCoro::AsyncGenerator<Json> stream);

}  // namespace velmora_testing

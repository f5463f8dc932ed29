#include "velmora/support/provider_fixture.h"

#include <QTemporaryDir>

#include "framework/data/sharedpref/preference_store.h"
#include "support/run_task.h"

namespace velmora_testing {

namespace {

const QStringList kVendors = {"anthropic",  "openai", "google",      "deepseek", "alibaba",
                              "volcengine", "aliyun", "siliconflow", "ombrix"};

QCoro::Task<QList<Json>> drain(QCoro::AsyncGenerator<Json> stream) {
    QList<Json> chunks;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        chunks.append(*it);
        co_await ++it;
    }
    co_return chunks;
}

}  // namespace

void ProviderTest::SetUp() {
    DevServerTest::SetUp();
    _dir = std::make_unique<QTemporaryDir>();
    folder = _dir->path();
    keyring = std::make_shared<testing_support::KeyringDouble>();
    for (const QString& vendor : kVendors) {
        const QByteArray variable = "WORKSTATION_LLM_HOST_" + vendor.toUpper().toUtf8();
        qputenv(variable.constData(), (server->siteUrl() + prefix(vendor)).toUtf8());
        _variables.append(variable);
    }
}

void ProviderTest::TearDown() {
    for (const QByteArray& variable : _variables) qunsetenv(variable.constData());
    _variables.clear();
    DevServerTest::TearDown();
    _dir.reset();
}

QString ProviderTest::prefix(const QString& vendor) { return QStringLiteral("/llm/") + vendor; }

Json ProviderTest::clientOptions(const QString& vendor, const QString& path, int timeoutMs) const {
    Json options = Json::object();
    options["model"] = "m";
    options["apiKey"] = server->llm().apiKey();
    options["baseUrl"] = server->siteUrl() + prefix(vendor) + path;
    options["timeout"] = timeoutMs;
    return options;
}

std::shared_ptr<framework::PreferenceStore> ProviderTest::openPreferences() {
    auto store =
        testing_support::runTask(framework::PreferenceStore::open(folder + "/prefs", {}, keyring));
    testing_support::runTask(store->credentialsLoaded());
    return store;
}

std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

QList<Json> collect(QCoro::AsyncGenerator<Json> stream) {
    return testing_support::runTask(drain(std::move(stream)));
}

}  // namespace velmora_testing

// The backend's reply envelope as the client unwraps it: the interceptor's verdict on any reply
// body (passed on, or refused with DriskDioException) and the API clients' read of its data.
// Another exception or a sanitizer report is a fault.
#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http/base_api.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_interceptor.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "ignore_messages.h"
#include "json_parse_check.h"
#include "tests/support/keyring_double.h"
#include "tests/support/run_task.h"

namespace {

// Reaches the envelope reader every API client uses.
struct EnvelopeReader : framework::BaseAPI {
    using BaseAPI::dataOf;
};

std::unique_ptr<framework::NetworkInterceptor> interceptor;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(fuzzing::ignoreMessages);
    // Preferences in a folder of their own with no stored token, credentials in memory.
    static QTemporaryDir folder;
    const std::shared_ptr<framework::PreferenceStore> store = testing_support::runTask(
        framework::PreferenceStore::open(folder.path(), framework::Preferences::credentialKeys(),
                                         std::make_shared<testing_support::KeyringDouble>()));
    testing_support::runTask(store->credentialsLoaded());
    static framework::HttpClient dio{framework::BaseOptions{}};
    interceptor = std::make_unique<framework::NetworkInterceptor>(
        std::make_shared<framework::SharedPreferenceHelper>(store), nullptr, dio);
    // A 401 asks for a new token once; none is to be had here, which fails the request.
    framework::NetworkModule::setTokenRefresher(
        []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    framework::HttpResponse response;
    response.requestOptions.path = QStringLiteral("/app/fuzz");
    response.statusCode = 200;
    // As the HTTP client decodes a body sent as JSON.
    response.data =
        framework::json::tryParse(body).value_or(framework::Json(QString::fromUtf8(body)));
    try {
        response = testing_support::runTask(interceptor->onResponse(std::move(response)));
    } catch (const framework::DriskDioException&) {
        return 0;
    }
    try {
        EnvelopeReader::dataOf(response.data);
    } catch (const framework::JsonTypeError&) {
    }
    return 0;
}

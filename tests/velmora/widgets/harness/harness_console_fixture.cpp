#include "harness_console_fixture.h"

#include "devserver/endpoints/harness_endpoints.h"
#include "models/api/harness_api.h"

namespace harness_test {

void HarnessConsoleTest::SetUp() {
    NetworkTest::SetUp();
    devserver::seedHarnessConsole(*server);
    api = std::make_shared<models::HarnessApi>(dioClient);
    loginAdmin();
}

void HarnessConsoleTest::loginAdmin() {
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
}

void HarnessConsoleTest::loginResearcher() { login(); }

framework::Json HarnessConsoleTest::lastBody(const char* name) const {
    const auto requests = server->requestsTo(QStringLiteral("/workbench/") + name);
    return requests.isEmpty() ? framework::Json() : requests.last().body;
}

qsizetype HarnessConsoleTest::requestCount(const char* name) const {
    return server->requestsTo(QStringLiteral("/workbench/") + name).size();
}

void HarnessConsoleTest::failWith(const char* name, const QString& message, int after, int times) {
    devserver::Fault fault;
    fault.envelopeCode = 500;
    fault.errorMsg = message;
    fault.times = times;
    fault.after = after;
    server->injectFault(QStringLiteral("/workbench/") + name, fault);
}

QCoro::Task<> RecordingAdminDialogs::showPreflightDialog(
    QWidget*, std::shared_ptr<models::HarnessApi>, int languageType, QString layer, int product,
    QObject*, velmora::HarnessLoadedPackages packages,
    std::function<velmora::HarnessLoadedPackages()>) {
    preflights.append({{QStringLiteral("languageType"), languageType},
                       {QStringLiteral("layer"), layer},
                       {QStringLiteral("product"), product},
                       {QStringLiteral("plugins"), int(packages.plugins.size())}});
    co_return;
}

QCoro::Task<> RecordingAdminDialogs::showSuiteImportDialog(QWidget*,
                                                           std::shared_ptr<models::HarnessApi>,
                                                           QString layer, int product) {
    imports.append({{QStringLiteral("layer"), layer}, {QStringLiteral("product"), product}});
    co_return;
}

}  // namespace harness_test

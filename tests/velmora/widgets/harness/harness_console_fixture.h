#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "framework/core/json/json.h"
#include "support/network_fixture.h"
#include "velmora/widgets/harness/harness_admin_dialogs.h"

namespace models {
class HarnessApi;
}

namespace harness_test {

// The stand-in with the console's demo data, the harness client over the real network stack,
// and helpers to read what the console sent.
class HarnessConsoleTest : public testing_support::NetworkTest {
protected:
    void SetUp() override;
    void loginAdmin();
    void loginResearcher();
    framework::Json lastBody(const char* name) const;
    qsizetype requestCount(const char* name) const;
    // Answers `times` requests to `name` (-1: all) after the first `after` with a failed
    // envelope carrying `message`.
    void failWith(const char* name, const QString& message, int after = 0, int times = -1);

    std::shared_ptr<models::HarnessApi> api;
};

// Records what the console asked of the preflight and the suite import.
class RecordingAdminDialogs : public velmora::HarnessAdminDialogs {
public:
    QCoro::Task<> showPreflightDialog(QWidget*, std::shared_ptr<models::HarnessApi>,
                                      int languageType, QString layer, int product, QObject*,
                                      velmora::HarnessLoadedPackages packages,
                                      std::function<velmora::HarnessLoadedPackages()>) override;
    QCoro::Task<> showSuiteImportDialog(QWidget*, std::shared_ptr<models::HarnessApi>,
                                        QString layer, int product) override;

    QList<QVariantMap> preflights;
    QList<QVariantMap> imports;
};

}  // namespace harness_test

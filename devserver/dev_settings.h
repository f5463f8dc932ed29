#pragma once

#include <QString>

namespace devserver {

// The stand-in's own settings. Values come from environment variables DEVSERVER_<KEY> so a run
// by hand or a test can change them; the defaults are development values, never real ones.
struct DevSettings {
    QString demoTenantCode = QStringLiteral("demo");
    QString demoTenantName = QStringLiteral("演示机构");
    QString demoPhone = QStringLiteral("13800000000");
    QString demoPassword = QStringLiteral("demo123456");

    static DevSettings fromEnvironment();
};

}  // namespace devserver

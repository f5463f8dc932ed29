#include "devserver/dev_settings.h"

#include <QtGlobal>

namespace devserver {

namespace {

void overrideFrom(const char* variable, QString& value) {
    const QByteArray fromEnv = qgetenv(variable);
    if (!fromEnv.isEmpty()) value = QString::fromUtf8(fromEnv);
}

}  // namespace

DevSettings DevSettings::fromEnvironment() {
    DevSettings s;
    overrideFrom("DEVSERVER_DEMO_TENANT_CODE", s.demoTenantCode);
    overrideFrom("DEVSERVER_DEMO_TENANT_NAME", s.demoTenantName);
    overrideFrom("DEVSERVER_DEMO_PHONE", s.demoPhone);
    overrideFrom("DEVSERVER_DEMO_PASSWORD", s.demoPassword);
    return s;
}

}  // namespace devserver

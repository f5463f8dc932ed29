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
    overrideFrom("DEVSERVER_REVIEW_PHONE", s.reviewPhone);
    overrideFrom("DEVSERVER_REVIEW_PASSWORD", s.reviewPassword);
    overrideFrom("DEVSERVER_ADMIN_PHONE", s.adminPhone);
    overrideFrom("DEVSERVER_ADMIN_PASSWORD", s.adminPassword);
    overrideFrom("DEVSERVER_SUPER_PHONE", s.superPhone);
    overrideFrom("DEVSERVER_SUPER_PASSWORD", s.superPassword);
    overrideFrom("DEVSERVER_STUDIO_PHONE", s.studioPhone);
    overrideFrom("DEVSERVER_STUDIO_PASSWORD", s.studioPassword);
    overrideFrom("DEVSERVER_ADVANCED_PHONE", s.advancedPhone);
    overrideFrom("DEVSERVER_ADVANCED_PASSWORD", s.advancedPassword);
    overrideFrom("DEVSERVER_EXPERT_PHONE", s.expertPhone);
    overrideFrom("DEVSERVER_EXPERT_PASSWORD", s.expertPassword);
    overrideFrom("DEVSERVER_CLINIC_PHONE", s.clinicPhone);
    overrideFrom("DEVSERVER_CLINIC_PASSWORD", s.clinicPassword);
    overrideFrom("DEVSERVER_CLINIC_PAGES", s.clinicPages);
    overrideFrom("DEVSERVER_SMS_CODE", s.smsCode);
    overrideFrom("DEVSERVER_LLM_API_KEY", s.llmApiKey);
    overrideFrom("DEVSERVER_WEB_SEARCH_API_KEY", s.webSearchApiKey);
    overrideFrom("DEVSERVER_DEMO_MEDIA_DIR", s.demoMediaDir);
    s.toolsJsonIntegersAsText = qgetenv("DEVSERVER_TOOLS_JSON_INTEGERS_AS_TEXT") == "1";
    s.ocrSilent = qgetenv("DEVSERVER_OCR_SILENT") == "1";
    return s;
}

}  // namespace devserver

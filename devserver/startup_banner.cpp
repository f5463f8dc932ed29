#include "devserver/startup_banner.h"

#include "devserver/dev_server.h"

namespace devserver {

QString startupBanner(const DevServer& server) {
    const DevSettings& s = server.settings();
    const auto account = [](const QString& label, const QString& phone, const QString& password) {
        return QStringLiteral("  %1 %2 / %3").arg(label + u':', -14).arg(phone, password);
    };
    return QStringLiteral("Stand-in backend on 127.0.0.1\n") +
           QStringLiteral("  API:     %1\n").arg(server.apiBaseUrl()) +
           QStringLiteral("  gateway: %1\n").arg(server.gatewayUrl()) +
           QStringLiteral("  LLM:     %1\n").arg(server.llmBaseUrl()) +
           QStringLiteral("  site:    %1 (agreement pages, pictures, file host)\n")
               .arg(server.siteUrl()) +
           account(QStringLiteral("demo account"), s.demoPhone, s.demoPassword) +
           QStringLiteral(" (tenant %1)\n").arg(s.demoTenantCode) +
           account(QStringLiteral("in review"), s.reviewPhone, s.reviewPassword) + u'\n' +
           account(QStringLiteral("administrator"), s.adminPhone, s.adminPassword) + u'\n' +
           account(QStringLiteral("super admin"), s.superPhone, s.superPassword) +
           QStringLiteral(" (administration console)\n") +
           account(QStringLiteral("advanced"), s.advancedPhone, s.advancedPassword) + u'\n' +
           account(QStringLiteral("expert"), s.expertPhone, s.expertPassword) +
           QStringLiteral(" (no research pages, no export)\n") +
           account(QStringLiteral("agent studio"), s.studioPhone, s.studioPassword) + u'\n' +
           account(QStringLiteral("clinic"), s.clinicPhone, s.clinicPassword) +
           QStringLiteral(" (pages %1)\n").arg(s.clinicPages) +
           QStringLiteral("  SMS code:     %1\n").arg(s.smsCode);
}

}  // namespace devserver

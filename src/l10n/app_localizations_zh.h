#pragma once

#include "l10n/app_localizations.h"

namespace l10n {

// The Chinese table.
class AppLocalizationsZh : public AppLocalizations {
public:
    AppLocalizationsZh() : AppLocalizations(QStringLiteral("zh")) {}

    QString login_et_phone() const override;
    QString login_et_pwd() const override;
    QString signIn() const override;
    QString request_verify_code() const override;
};

}  // namespace l10n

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

    QString home() const override;
    QString project() const override;
    QString subject() const override;
    QString schedule() const override;
    QString data() const override;
    QString analysis() const override;
    QString device() const override;
    QString permission() const override;
    QString nearby() const override;
    QString evaluator() const override;
    QString researcher() const override;
    QString research_project_name() const override;
};

}  // namespace l10n

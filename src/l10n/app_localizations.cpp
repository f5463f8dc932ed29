#include "l10n/app_localizations.h"

#include "l10n/app_localizations_zh.h"

namespace l10n {

QStringList supportedLanguageCodes() { return {QStringLiteral("zh")}; }

std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale) {
    if (locale.language() == QLocale::Chinese) return std::make_shared<AppLocalizationsZh>();
    return nullptr;
}

}  // namespace l10n

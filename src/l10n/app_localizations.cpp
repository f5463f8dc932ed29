#include "l10n/app_localizations.h"

#include <functional>
#include <utility>

#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_zh.h"
#include "l10n/app_strings.h"

namespace l10n {

namespace {

using Factory = std::function<std::shared_ptr<const AppLocalizations>()>;

template <typename T>
Factory make() {
    return [] { return std::make_shared<T>(); };
}

// In the order the variant codes are compared.
const std::pair<const char*, Factory> kZhVariants[] = {
    {"AQL", make<AppLocalizationsZhAql>()}, {"CAR", make<AppLocalizationsZhCar>()},
    {"CST", make<AppLocalizationsZhCst>()}, {"DEV", make<AppLocalizationsZhDev>()},
    {"GAS", make<AppLocalizationsZhGas>()}, {"HOL", make<AppLocalizationsZhHol>()},
    {"INP", make<AppLocalizationsZhInp>()}, {"LAU", make<AppLocalizationsZhLau>()},
    {"LAW", make<AppLocalizationsZhLaw>()}, {"NEU", make<AppLocalizationsZhNeu>()},
    {"ONC", make<AppLocalizationsZhOnc>()}, {"OUT", make<AppLocalizationsZhOut>()},
    {"PSY", make<AppLocalizationsZhPsy>()}, {"QIZ", make<AppLocalizationsZhQiz>()},
    {"RES", make<AppLocalizationsZhRes>()}, {"RHE", make<AppLocalizationsZhRhe>()},
    {"SAL", make<AppLocalizationsZhSal>()}, {"SCA", make<AppLocalizationsZhSca>()},
    {"SOL", make<AppLocalizationsZhSol>()}, {"VIS", make<AppLocalizationsZhVis>()},
};

const std::pair<const char*, Factory> kLanguages[] = {
    {"bn", make<AppLocalizationsBn>()}, {"de", make<AppLocalizationsDe>()},
    {"en", make<AppLocalizationsEn>()}, {"es", make<AppLocalizationsEs>()},
    {"fr", make<AppLocalizationsFr>()}, {"hi", make<AppLocalizationsHi>()},
    {"ja", make<AppLocalizationsJa>()}, {"zh", make<AppLocalizationsZh>()},
};

}  // namespace

AppLocalizations::AppLocalizations(QString localeName)
    : _localeName(std::move(localeName)), _row(appStringRow(_localeName)) {
    if (!_row) throw UnsupportedLocaleError("no string table named " + _localeName.toStdString());
}

QString AppLocalizations::text(AppStringKey key) const { return _row[static_cast<int>(key)]; }

QStringList supportedLanguageCodes() {
    QStringList out;
    for (const auto& [code, factory] : kLanguages) out << QString::fromLatin1(code);
    return out;
}

bool isSupportedLanguage(const QString& languageCode) {
    return supportedLanguageCodes().contains(languageCode);
}

std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QString& languageCode,
                                                               const QString& countryCode) {
    if (languageCode == QLatin1String("zh")) {
        for (const auto& [code, factory] : kZhVariants) {
            if (countryCode == QLatin1String(code)) return factory();
        }
    }
    for (const auto& [code, factory] : kLanguages) {
        if (languageCode == QLatin1String(code)) return factory();
    }
    const QString locale = countryCode.isEmpty() ? languageCode : languageCode + u'_' + countryCode;
    throw UnsupportedLocaleError(
        ("AppLocalizations.delegate failed to load unsupported locale \"" + locale +
         "\". This is likely an issue with the localizations generation tool.")
            .toStdString());
}

}  // namespace l10n

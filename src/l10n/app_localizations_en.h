#pragma once

#include "l10n/app_localizations.h"

namespace l10n {

// The tables of the languages other than Chinese; all carry the English texts.
class AppLocalizationsBn : public AppLocalizations {
public:
    AppLocalizationsBn() : AppLocalizations(QStringLiteral("bn")) {}
};
class AppLocalizationsDe : public AppLocalizations {
public:
    AppLocalizationsDe() : AppLocalizations(QStringLiteral("de")) {}
};
class AppLocalizationsEn : public AppLocalizations {
public:
    AppLocalizationsEn() : AppLocalizations(QStringLiteral("en")) {}
};
class AppLocalizationsEs : public AppLocalizations {
public:
    AppLocalizationsEs() : AppLocalizations(QStringLiteral("es")) {}
};
class AppLocalizationsFr : public AppLocalizations {
public:
    AppLocalizationsFr() : AppLocalizations(QStringLiteral("fr")) {}
};
class AppLocalizationsHi : public AppLocalizations {
public:
    AppLocalizationsHi() : AppLocalizations(QStringLiteral("hi")) {}
};
class AppLocalizationsJa : public AppLocalizations {
public:
    AppLocalizationsJa() : AppLocalizations(QStringLiteral("ja")) {}
};

}  // namespace l10n

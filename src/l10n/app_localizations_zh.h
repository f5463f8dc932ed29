#pragma once

#include "l10n/app_localizations.h"

namespace l10n {

// The Chinese table.
class AppLocalizationsZh : public AppLocalizations {
public:
    AppLocalizationsZh() : AppLocalizations(QStringLiteral("zh")) {}

protected:
    explicit AppLocalizationsZh(QString variant) : AppLocalizations(std::move(variant)) {}
};

// The Chinese edition variants: the Chinese texts with a few domain words replaced.
class AppLocalizationsZhAql : public AppLocalizationsZh {
public:
    AppLocalizationsZhAql() : AppLocalizationsZh(QStringLiteral("zh_AQL")) {}
};
class AppLocalizationsZhCar : public AppLocalizationsZh {
public:
    AppLocalizationsZhCar() : AppLocalizationsZh(QStringLiteral("zh_CAR")) {}
};
class AppLocalizationsZhCst : public AppLocalizationsZh {
public:
    AppLocalizationsZhCst() : AppLocalizationsZh(QStringLiteral("zh_CST")) {}
};
class AppLocalizationsZhDev : public AppLocalizationsZh {
public:
    AppLocalizationsZhDev() : AppLocalizationsZh(QStringLiteral("zh_DEV")) {}
};
class AppLocalizationsZhGas : public AppLocalizationsZh {
public:
    AppLocalizationsZhGas() : AppLocalizationsZh(QStringLiteral("zh_GAS")) {}
};
class AppLocalizationsZhHol : public AppLocalizationsZh {
public:
    AppLocalizationsZhHol() : AppLocalizationsZh(QStringLiteral("zh_HOL")) {}
};
class AppLocalizationsZhInp : public AppLocalizationsZh {
public:
    AppLocalizationsZhInp() : AppLocalizationsZh(QStringLiteral("zh_INP")) {}
};
class AppLocalizationsZhLau : public AppLocalizationsZh {
public:
    AppLocalizationsZhLau() : AppLocalizationsZh(QStringLiteral("zh_LAU")) {}
};
class AppLocalizationsZhLaw : public AppLocalizationsZh {
public:
    AppLocalizationsZhLaw() : AppLocalizationsZh(QStringLiteral("zh_LAW")) {}
};
class AppLocalizationsZhNeu : public AppLocalizationsZh {
public:
    AppLocalizationsZhNeu() : AppLocalizationsZh(QStringLiteral("zh_NEU")) {}
};
class AppLocalizationsZhOnc : public AppLocalizationsZh {
public:
    AppLocalizationsZhOnc() : AppLocalizationsZh(QStringLiteral("zh_ONC")) {}
};
class AppLocalizationsZhOut : public AppLocalizationsZh {
public:
    AppLocalizationsZhOut() : AppLocalizationsZh(QStringLiteral("zh_OUT")) {}
};
class AppLocalizationsZhPsy : public AppLocalizationsZh {
public:
    AppLocalizationsZhPsy() : AppLocalizationsZh(QStringLiteral("zh_PSY")) {}
};
class AppLocalizationsZhQiz : public AppLocalizationsZh {
public:
    AppLocalizationsZhQiz() : AppLocalizationsZh(QStringLiteral("zh_QIZ")) {}
};
class AppLocalizationsZhRes : public AppLocalizationsZh {
public:
    AppLocalizationsZhRes() : AppLocalizationsZh(QStringLiteral("zh_RES")) {}
};
class AppLocalizationsZhRhe : public AppLocalizationsZh {
public:
    AppLocalizationsZhRhe() : AppLocalizationsZh(QStringLiteral("zh_RHE")) {}
};
class AppLocalizationsZhSal : public AppLocalizationsZh {
public:
    AppLocalizationsZhSal() : AppLocalizationsZh(QStringLiteral("zh_SAL")) {}
};
class AppLocalizationsZhSca : public AppLocalizationsZh {
public:
    AppLocalizationsZhSca() : AppLocalizationsZh(QStringLiteral("zh_SCA")) {}
};
class AppLocalizationsZhSol : public AppLocalizationsZh {
public:
    AppLocalizationsZhSol() : AppLocalizationsZh(QStringLiteral("zh_SOL")) {}
};
class AppLocalizationsZhVis : public AppLocalizationsZh {
public:
    AppLocalizationsZhVis() : AppLocalizationsZh(QStringLiteral("zh_VIS")) {}
};

}  // namespace l10n

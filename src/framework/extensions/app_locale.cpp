#include "framework/extensions/app_locale.h"

#include <QWidget>

#include "framework/core/errors.h"
#include "framework/core/logging.h"

namespace framework {

AppLocale& AppLocale::instance() {
    static AppLocale* locale = new AppLocale;  // lives as long as the process
    return *locale;
}

void AppLocale::setCurrent(std::shared_ptr<const l10n::AppLocalizations> strings) {
    if (!strings || strings == _current) return;
    _current = std::move(strings);
    Q_EMIT changed();
}

void AppLocale::install(std::shared_ptr<const l10n::AppLocalizations> strings) {
    instance().setCurrent(std::move(strings));
}

void AppLocale::select(const QString& language, const QString& edition) {
    AppLocale& self = instance();
    const QPair<QString, QString> key{language, edition};
    auto found = self._tables.constFind(key);
    if (found == self._tables.constEnd()) {
        found = self._tables.insert(key, l10n::lookupAppLocalizations(language, edition));
    }
    self.setCurrent(*found);
}

AppLocale& AppLocale::beginFollowing(const Choice& choice) {
    AppLocale& self = instance();
    QObject::disconnect(self._codeConnection);
    QObject::disconnect(self._localeConnection);
    select(choice.first, choice.second);
    return self;
}

void AppLocale::reselect(const Choice& choice) {
    try {
        select(choice.first, choice.second);
    } catch (const l10n::UnsupportedLocaleError& e) {
        qCWarning(lcFramework) << "The texts stay in the previous language (non-fatal):"
                               << e.what();
    }
}

const l10n::AppLocalizations& AppLocale::l10n(const QWidget&) {
    const auto& current = instance()._current;
    if (!current) throw StateError(QStringLiteral("no localisations installed"));
    return *current;
}

}  // namespace framework

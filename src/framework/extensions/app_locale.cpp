#include "framework/extensions/app_locale.h"

#include <QHash>
#include <QLocale>
#include <QWidget>

#include "framework/core/errors.h"

namespace framework {

namespace {

QHash<QString, std::shared_ptr<const l10n::AppLocalizations>>& installedLocalizations() {
    static QHash<QString, std::shared_ptr<const l10n::AppLocalizations>> installed;
    return installed;
}

}  // namespace

void AppLocale::install(std::shared_ptr<const l10n::AppLocalizations> strings) {
    if (!strings) return;
    installedLocalizations().insert(strings->localeName(), std::move(strings));
}

const l10n::AppLocalizations& AppLocale::l10n(const QWidget& context) {
    const QString code = QLocale::languageToCode(context.locale().language());
    const auto found = installedLocalizations().constFind(code);
    if (found == installedLocalizations().constEnd()) {
        throw StateError(
            QStringLiteral("no localisations installed for the language \"%1\"").arg(code));
    }
    return **found;
}

}  // namespace framework

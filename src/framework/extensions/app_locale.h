#pragma once

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>

#include "l10n/app_localizations.h"

class QWidget;

namespace framework {

class LanguageStore;

// The localised texts of the view tree: the table of the current language and edition. The
// table follows the language store (its locale as language code, its edition code as country
// code) and `changed` fires when it is swapped, so views that show these words can re-read them.
// UI thread only.
class AppLocale : public QObject {
    Q_OBJECT
public:
    static AppLocale& instance();

    // Makes `strings` the current table.
    static void install(std::shared_ptr<const l10n::AppLocalizations> strings);
    // Makes the table of the language and edition current (each pair's table is built once).
    // Throws l10n::UnsupportedLocaleError for a language without a table; the current one stays.
    static void select(const QString& language, const QString& edition);
    // Selects the store's table now and again whenever its locale or edition changes.
    static void follow(LanguageStore& store);

    // The current table; throws StateError when none is installed, which is a programming error
    // of the app's start-up.
    static const l10n::AppLocalizations& l10n(const QWidget& context);

Q_SIGNALS:
    void changed();

private:
    AppLocale() = default;
    void setCurrent(std::shared_ptr<const l10n::AppLocalizations> strings);

    std::shared_ptr<const l10n::AppLocalizations> _current;
    QHash<QPair<QString, QString>, std::shared_ptr<const l10n::AppLocalizations>> _tables;
    QMetaObject::Connection _codeConnection;
    QMetaObject::Connection _localeConnection;
};

}  // namespace framework

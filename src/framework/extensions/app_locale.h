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
    // Selects the table of the store's locale (language) and code (edition) now, and again
    // whenever it emits localeChanged or codeChanged; a language without a table then keeps the
    // previous one, with a warning. The language store is the one the app follows.
    template <class Store>
    static void follow(Store& store) {
        const auto read = [s = &store] { return Choice(s->locale(), s->code()); };
        AppLocale& self = beginFollowing(read());
        const auto again = [read] { reselect(read()); };
        self._codeConnection = connect(&store, &Store::codeChanged, &self, again);
        self._localeConnection = connect(&store, &Store::localeChanged, &self, again);
    }

    // The current table; throws StateError when none is installed, which is a programming error
    // of the app's start-up.
    static const l10n::AppLocalizations& l10n(const QWidget& context);

Q_SIGNALS:
    void changed();

private:
    // A language and an edition.
    using Choice = QPair<QString, QString>;

    AppLocale() = default;
    // Drops the connections to the store followed before and selects the choice's table.
    static AppLocale& beginFollowing(const Choice& choice);
    // Selects the choice's table; a language without one keeps the current table.
    static void reselect(const Choice& choice);
    void setCurrent(std::shared_ptr<const l10n::AppLocalizations> strings);

    std::shared_ptr<const l10n::AppLocalizations> _current;
    QHash<QPair<QString, QString>, std::shared_ptr<const l10n::AppLocalizations>> _tables;
    QMetaObject::Connection _codeConnection;
    QMetaObject::Connection _localeConnection;
};

}  // namespace framework

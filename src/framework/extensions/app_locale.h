#pragma once

#include <QString>
#include <memory>

#include "l10n/app_localizations.h"

class QWidget;

namespace framework {

// The localised texts of the view tree: one strings object installed per language, found by
// the locale a widget inherits from its parents (the root view sets it).
class AppLocale {
public:
    // Installs `strings` for its language, replacing an earlier one of the same language.
    static void install(std::shared_ptr<const l10n::AppLocalizations> strings);
    // The strings object for the widget's locale; throws StateError when none is installed, which
    // is a programming error of the app's start-up.
    static const l10n::AppLocalizations& l10n(const QWidget& context);
};

}  // namespace framework

#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "framework/data/sharedpref/shared_preference_helper.h"

namespace framework {

// What the edition and theme stores read and write of the preferences.
class AppRepository {
public:
    explicit AppRepository(std::shared_ptr<SharedPreferenceHelper> prefs)
        : _prefs(std::move(prefs)) {}

    bool isDarkMode() const { return _prefs->isDarkMode(); }
    std::optional<QString> languageCode() const { return _prefs->languageCode(); }
    std::optional<QString> languageLocale() const { return _prefs->languageLocale(); }
    std::optional<bool> initSelectedLanguage() const { return _prefs->initSelectedLanguage(); }
    QCoro::Task<bool> setInitSelectedLanguage() { return _prefs->setInitSelectedLanguage(); }
    QCoro::Task<bool> changeLanguage(QString locale, QString code) {
        return _prefs->changeLanguage(std::move(locale), std::move(code));
    }

private:
    std::shared_ptr<SharedPreferenceHelper> _prefs;
};

}  // namespace framework

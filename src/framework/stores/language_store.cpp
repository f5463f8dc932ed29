#include "framework/stores/language_store.h"

#include <QLoggingCategory>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/app_repository.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/language_type.h"

Q_LOGGING_CATEGORY(lcLanguageStore, "framework.stores.language")

namespace framework {

LanguageStore::LanguageStore(std::shared_ptr<AppRepository> repository, QObject* parent)
    : QObject(parent), _repository(std::move(repository)) {
    languages = {
        {.code = QStringLiteral("ZH"), .locale = QStringLiteral("zh"), .name = "中文-临床版"},
        {.code = QStringLiteral("CST"), .locale = QStringLiteral("zh"), .name = "中文-咨询版"},
        {.code = QStringLiteral("LAW"), .locale = QStringLiteral("zh"), .name = "中文-法律版"},
        {.code = QStringLiteral("US"), .locale = QStringLiteral("en"), .name = "EN-Clinical"},
    };
    initSelectedLanguage = _repository->initSelectedLanguage().value_or(false);
    if (const auto locale = _repository->languageLocale()) _locale = *locale;
    if (const auto code = _repository->languageCode()) _code = *code;
}

int LanguageStore::languageType() const { return LanguageType::toType(_code); }

void LanguageStore::setCode(const QString& code) {
    if (code == _code) return;
    _code = code;
    Q_EMIT codeChanged(_code);
}

void LanguageStore::setLocale(const QString& locale) {
    if (locale == _locale) return;
    _locale = locale;
    Q_EMIT localeChanged(_locale);
}

QCoro::Task<> LanguageStore::changeLanguage(QString locale, QString code) {
    setLocale(locale);
    setCode(code);
    const bool stored = co_await _repository->changeLanguage(locale, code);
    if (!stored) {
        // The shown edition has changed already; without the stored choice the rest of the
        // application keeps the old one until the next change.
        qCWarning(lcLanguageStore) << "Storing the edition" << code << "failed (non-fatal)";
        co_return;
    }
    Config::languageType = LanguageType::toType(code);
    Application::emit(EventType::changeLanguage, code);
}

void LanguageStore::fixedLanguage() {
    for (const Language& language : languages) {
        if (language.code == _code) return;
    }
    if (languages.isEmpty()) return;
    const Language& first = languages.first();
    fireAndForget(changeLanguage(first.locale, first.code), QStringLiteral("Fixing the edition"));
}

QCoro::Task<bool> LanguageStore::setInitSelectedLanguage() {
    co_return co_await _repository->setInitSelectedLanguage();
}

QString LanguageStore::toString() const {
    return QStringLiteral("locale: ") + _locale + QStringLiteral(",\ncode: ") + _code +
           QStringLiteral("\n    ");
}

}  // namespace framework

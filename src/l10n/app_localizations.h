#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace l10n {

// Every translatable key, in the order of the string tables.
enum class AppStringKey {
    permission,
    confirm,
    signIn,
    login_et_phone,
    login_et_pwd,
    login_et_invite_code,
    request_verify_code,
    home,
    project,
    research_project_name,
    researcher,
    examiner,
    subject,
    evaluator,
    schedule,
    data,
    datasets,
    analysis,
    device,
    nearby,
    message,
};
inline constexpr int kAppStringKeyCount = 21;

// The application's localised texts for one locale. Each language and each Chinese edition
// variant is a subclass that picks its row of the string tables; the views reach the table of
// the current language and edition through framework::AppLocale.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // "zh", "en", … or, for an edition variant, "zh_QIZ".
    const QString& localeName() const { return _localeName; }
    // The text of `key` in this table.
    QString text(AppStringKey key) const;

    QString permission() const { return text(AppStringKey::permission); }
    QString confirm() const { return text(AppStringKey::confirm); }
    QString signIn() const { return text(AppStringKey::signIn); }
    QString login_et_phone() const { return text(AppStringKey::login_et_phone); }
    QString login_et_pwd() const { return text(AppStringKey::login_et_pwd); }
    QString login_et_invite_code() const { return text(AppStringKey::login_et_invite_code); }
    QString request_verify_code() const { return text(AppStringKey::request_verify_code); }
    QString home() const { return text(AppStringKey::home); }
    QString project() const { return text(AppStringKey::project); }
    QString research_project_name() const { return text(AppStringKey::research_project_name); }
    QString researcher() const { return text(AppStringKey::researcher); }
    QString examiner() const { return text(AppStringKey::examiner); }
    QString subject() const { return text(AppStringKey::subject); }
    QString evaluator() const { return text(AppStringKey::evaluator); }
    QString schedule() const { return text(AppStringKey::schedule); }
    QString data() const { return text(AppStringKey::data); }
    QString datasets() const { return text(AppStringKey::datasets); }
    QString analysis() const { return text(AppStringKey::analysis); }
    QString device() const { return text(AppStringKey::device); }
    QString nearby() const { return text(AppStringKey::nearby); }
    QString message() const { return text(AppStringKey::message); }

protected:
    // `localeName` must name a row of the string tables.
    explicit AppLocalizations(QString localeName);

private:
    QString _localeName;
    const QString* _row;  // kAppStringKeyCount texts, owned by the tables
};

// The failure of lookupAppLocalizations for a language without a table.
class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The language codes that have a table, in the order they are compared.
QStringList supportedLanguageCodes();

// True when the language code has a table; the country code plays no part.
bool isSupportedLanguage(const QString& languageCode);

// A new instance of the table for the language and country codes: a Chinese edition variant when
// the language is "zh" and the country code (case-sensitive) names one, else the language's
// table. Throws UnsupportedLocaleError for any other language.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QString& languageCode,
                                                               const QString& countryCode = {});

}  // namespace l10n

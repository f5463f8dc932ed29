#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

namespace l10n {

// The application's localised texts for one locale. Each locale's table is a subclass that
// answers every getter; the views reach the instance installed for their locale through
// framework::AppLocale.
class AppLocalizations {
public:
    explicit AppLocalizations(QString localeName) : _localeName(std::move(localeName)) {}
    virtual ~AppLocalizations() = default;

    // The language code the table is written for ("zh").
    const QString& localeName() const { return _localeName; }

    virtual QString login_et_phone() const = 0;
    virtual QString login_et_pwd() const = 0;
    virtual QString signIn() const = 0;
    virtual QString request_verify_code() const = 0;

    // Sidebar tiles, the sidebar title and the dashboard figures.
    virtual QString home() const = 0;
    virtual QString project() const = 0;
    virtual QString subject() const = 0;
    virtual QString schedule() const = 0;
    virtual QString data() const = 0;
    virtual QString analysis() const = 0;
    virtual QString device() const = 0;
    virtual QString permission() const = 0;
    virtual QString nearby() const = 0;
    virtual QString evaluator() const = 0;
    virtual QString researcher() const = 0;
    virtual QString research_project_name() const = 0;

private:
    QString _localeName;
};

// The language codes that have a table, in the order they are offered.
QStringList supportedLanguageCodes();

// A new instance of the table for the locale's language; nullptr when there is none.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale);

}  // namespace l10n

#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "framework/stores/language.h"

namespace framework {

class AppRepository;

// The current edition. Starts from the stored choice; a change is stored first and then set as
// the global language type and announced as "changeLanguage" with the new code.
class LanguageStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(int languageType READ languageType NOTIFY codeChanged)
public:
    explicit LanguageStore(std::shared_ptr<AppRepository> repository, QObject* parent = nullptr);

    QString code() const { return _code; }
    QString locale() const { return _locale; }
    int languageType() const;

    // The editions offered; the start-up replaces the initial four.
    QList<Language> languages;
    // Set by the edition chooser once the user has picked an edition on this installation.
    bool initSelectedLanguage = false;

    // Completes once the choice is stored (and, when it was, announced).
    QCoro::Task<> changeLanguage(QString locale, QString code);
    // Switches to the first offered edition when the current code is not offered.
    void fixedLanguage();
    QCoro::Task<bool> setInitSelectedLanguage();

    QString toString() const;

signals:
    void codeChanged(const QString& code);
    void localeChanged(const QString& locale);

private:
    void setCode(const QString& code);
    void setLocale(const QString& locale);

    std::shared_ptr<AppRepository> _repository;
    QString _code = QStringLiteral("ZH");
    QString _locale = QStringLiteral("zh");
};

}  // namespace framework

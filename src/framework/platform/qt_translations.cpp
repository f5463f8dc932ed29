#include "framework/platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcQtTranslations, "framework.translations")

namespace framework {

void installQtTranslations(const QLocale& locale) {
    // Kept for the process: the application holds only a pointer to an installed translator.
    static QTranslator* installed = nullptr;
    auto* next = new QTranslator(QCoreApplication::instance());
    // "qt" is the catalogue that pulls in every installed Qt module's texts.
    if (!next->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qCInfo(lcQtTranslations).noquote()
            << "no Qt translations for" << locale.name() << "; Qt's own texts stay English";
        delete next;
        next = nullptr;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = next;
    if (installed) QCoreApplication::installTranslator(installed);
}

}  // namespace framework

#include "velmora/services/harness_package_directories.h"

#include <QDir>
#include <QFileInfo>

#include "framework/stores/language_type.h"

namespace velmora {

HarnessPackageDirectories::HarnessPackageDirectories(QString systemDir, QString merchant)
    : _systemDir(std::move(systemDir)), _merchant(std::move(merchant)) {}

QString HarnessPackageDirectories::languageDirectory(int languageType, const QString& kind) const {
    const QString lang = framework::LanguageType::toCode(languageType).toLower();
    if (_merchant.isEmpty() || lang.isEmpty()) return _systemDir + u'/' + kind;
    return _systemDir + u'/' + _merchant + u'/' + lang + u'/' + kind;
}

QString HarnessPackageDirectories::plugins(int languageType) const {
    return languageDirectory(languageType, QStringLiteral("plugins"));
}

QString HarnessPackageDirectories::skills(int languageType) const {
    return languageDirectory(languageType, QStringLiteral("skills"));
}

QString HarnessPackageDirectories::scenarios(int languageType) const {
    return languageDirectory(languageType, QStringLiteral("scenarios"));
}

QString HarnessPackageDirectories::kbs() const {
    if (_merchant.isEmpty()) return _systemDir + QStringLiteral("/kbs");
    return _systemDir + u'/' + _merchant + QStringLiteral("/kbs");
}

QStringList HarnessPackageDirectories::existing(const QString& systemDir, const QString& kind) {
    QStringList folders;
    const auto add = [&](const QString& folder) {
        if (QFileInfo(folder).isDir()) folders.append(folder);
    };
    add(systemDir + u'/' + kind);
    const QDir::Filters subfolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QDir system(systemDir);
    // The tenant-less kinds' own folders hold packages, not languages.
    const QStringList kinds{QStringLiteral("plugins"), QStringLiteral("skills"),
                            QStringLiteral("scenarios")};
    for (const QString& merchant : system.entryList(subfolders, QDir::Name)) {
        if (kinds.contains(merchant)) continue;
        const QDir tenant(system.filePath(merchant));
        for (const QString& lang : tenant.entryList(subfolders, QDir::Name))
            add(tenant.filePath(lang) + u'/' + kind);
    }
    return folders;
}

}  // namespace velmora

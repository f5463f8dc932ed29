#include "velmora/services/harness_package_directories.h"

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

}  // namespace velmora

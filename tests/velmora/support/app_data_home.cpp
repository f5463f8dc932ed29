#include "velmora/support/app_data_home.h"

#include "framework/config/config.h"
#include "support/test_files.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/session/session_storage.h"

namespace velmora_testing {

namespace {

std::optional<QByteArray> take(const char* name) {
    std::optional<QByteArray> value;
    if (qEnvironmentVariableIsSet(name)) value = qgetenv(name);
    qunsetenv(name);
    return value;
}

void restore(const char* name, const std::optional<QByteArray>& value) {
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
}

}  // namespace

AppDataHome::AppDataHome(const QString& home)
    : _home(home),
      _previousHome(take("HOME")),
      _userProfile(take("USERPROFILE")),
      _homePath(take("HOMEPATH")),
      _homeDrive(take("HOMEDRIVE")),
      _xdgDataHome(take("XDG_DATA_HOME")),
      _wasInternal(framework::Config::isInternal) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    framework::Config::isInternal = true;
    velmora::UnifiedPathService::instance().clearCache();
    velmora::PathResolver::instance().resetForTesting();
    velmora::SessionStorage::instance().resetForTesting();
}

AppDataHome::~AppDataHome() {
    restore("HOME", _previousHome);
    restore("USERPROFILE", _userProfile);
    restore("HOMEPATH", _homePath);
    restore("HOMEDRIVE", _homeDrive);
    restore("XDG_DATA_HOME", _xdgDataHome);
    framework::Config::isInternal = _wasInternal;
    velmora::UnifiedPathService::instance().clearCache();
    velmora::PathResolver::instance().resetForTesting();
    velmora::SessionStorage::instance().resetForTesting();
}

QString AppDataHome::appDataRoot() const {
    return _home + QStringLiteral("/.local/share/velmora/") +
           (framework::Config::isInternal ? QStringLiteral("internal")
                                          : QStringLiteral("external"));
}

void writeSkillFolder(const QString& folder, const QString& name, const QString& description,
                      const QString& body) {
    testing_support::writeFile(
        folder + u'/' + name + QStringLiteral("/SKILL.md"),
        (QStringLiteral("---\nname: ") + name + QStringLiteral("\ndescription: \"") + description +
         QStringLiteral("\"\n---\n") + body)
            .toUtf8());
}

}  // namespace velmora_testing

#include "velmora/support/home_dir_fixture.h"

#include "framework/config/config.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"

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

void HomeDirTest::SetUp() {
    _home = take("HOME");
    _userProfile = take("USERPROFILE");
    _homePath = take("HOMEPATH");
    _homeDrive = take("HOMEDRIVE");
    qputenv("HOME", path().toUtf8());
    _wasInternal = framework::Config::isInternal;
    framework::Config::isInternal = true;
    velmora::UnifiedPathService::instance().clearCache();
    velmora::PathResolver::instance().resetForTesting();
}

void HomeDirTest::TearDown() {
    restore("HOME", _home);
    restore("USERPROFILE", _userProfile);
    restore("HOMEPATH", _homePath);
    restore("HOMEDRIVE", _homeDrive);
    framework::Config::isInternal = _wasInternal;
    velmora::UnifiedPathService::instance().clearCache();
    velmora::PathResolver::instance().resetForTesting();
}

QString HomeDirTest::appDataRoot() const {
    return path(QStringLiteral(".local/share/velmora/") + (framework::Config::isInternal
                                                               ? QStringLiteral("internal")
                                                               : QStringLiteral("external")));
}

}  // namespace velmora_testing

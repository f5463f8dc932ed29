#include "framework/platform/process_hardening.h"

#include <QLoggingCategory>

#include "framework/platform/deployment_settings.h"

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

Q_LOGGING_CATEGORY(lcProcessHardening, "framework.process")

namespace framework {

void hardenProcess() {
#ifdef Q_OS_LINUX
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        qCWarning(lcProcessHardening) << "Could not make the process non-dumpable";
#endif
    DeploymentSettings::takeSecretsFromEnvironment();
}

}  // namespace framework

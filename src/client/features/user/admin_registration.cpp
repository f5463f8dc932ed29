#include "client/features/user/admin_registration.h"

#include "client/features/common/register_rest_clients.h"
#include "widgets/api/permission_api.h"

namespace client {

RegistrationModule adminRegistration() {
    return {
        .subsystem = QStringLiteral("administration, research and report widgets"),
        .startup = {{StartupPhase::moreRestClients, registerRestClientsOver<widgets::PermissionApi>,
                     QStringLiteral("PermissionApi")}}};
}

}  // namespace client

#include "client/app/registration/admin_registration.h"

#include "client/app/registration/rest_client_registration.h"
#include "widgets/api/permission_api.h"

namespace client {

RegistrationModule adminRegistration() {
    return {
        .subsystem = QStringLiteral("administration, research and report widgets"),
        .startup = {{StartupPhase::moreRestClients, registerRestClientsOver<widgets::PermissionApi>,
                     QStringLiteral("PermissionApi")}}};
}

}  // namespace client

#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// File preview and debug panels: the single-file page for chat attachments
// (FilePreviewOpener) and the session debug dialog (DebugInfoDialog), whose services are looked
// up at each opening.
RegistrationModule filePreviewDebugRegistration();

}  // namespace client

#pragma once

#include "chat/widgets/card/card_services.h"

namespace framework {
class ServiceLocator;
}

namespace client {

// The card services as the application registers them, for the route builders of screens that
// show a card view: the chat manager (which must be registered), and each other service when it
// is registered.
chat::CardServices cardServicesOf(framework::ServiceLocator& locator);

}  // namespace client

#include "models/api/user_repository.h"

#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "models/api/user_api.h"

namespace models {

UserRepository::UserRepository(framework::ServiceLocator& locator) {
    locator.get<UserApi>();
    locator.get<framework::SharedPreferenceHelper>();
}

}  // namespace models

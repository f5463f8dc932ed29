#pragma once

namespace framework {
class ServiceLocator;
}

namespace models {

// The repository of the user-side records. It offers no operation yet; building it needs the
// UserApi and the preferences helper registered (the lookup throws StateError otherwise), and it
// keeps neither.
class UserRepository {
public:
    explicit UserRepository(framework::ServiceLocator& locator);
};

}  // namespace models

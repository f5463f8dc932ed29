#pragma once

#include <memory>

namespace models {

class ProfileApi;

// The repository of clinical data; the clinical assistant store is built over it.
class ClinicalRepository {
public:
    explicit ClinicalRepository(std::shared_ptr<ProfileApi> profileApi)
        : _profileApi(std::move(profileApi)) {}

private:
    std::shared_ptr<ProfileApi> _profileApi;
};

}  // namespace models

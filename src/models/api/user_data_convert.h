#pragma once

#include <memory>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace models {

// One element of a mixed subject data list, decoded as the record its "tableName" names (exact,
// case-sensitive); an absent, null or unlisted name gives a CommonUserData. Throws JsonTypeError
// when "tableName" is not a text or the chosen record rejects the object.
std::shared_ptr<const framework::UserData> convertToUserData(const framework::Json& j);

}  // namespace models

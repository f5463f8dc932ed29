#include "framework/models/config/merchant_info.h"

namespace framework {

Json MerchantInfo::toJson() const {
    return {{"id", id}, {"name", name}, {"code", code}, {"type", type}, {"tenant", tenant}};
}

}  // namespace framework

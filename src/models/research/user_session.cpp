#include "models/research/user_session.h"

namespace models {

UserSession UserSession::fromJson(const framework::Json& j) {
    namespace json = framework::json;
    json::expectObject(j, "UserSession");
    UserSession s;
    s.id = json::requireInt(j, "id");
    s.uuid = json::stringOr(j, "uuid", {});
    s.title = json::stringOr(j, "title", {});
    s.message = json::stringOr(j, "message", {});
    s.createTime = json::intOr(j, "createTime", 0);
    s.prompts = json::stringOr(j, "prompts", {});
    s.detail = json::stringOr(j, "detail", {});
    return s;
}

}  // namespace models

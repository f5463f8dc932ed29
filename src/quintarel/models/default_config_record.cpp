#include "quintarel/models/default_config_record.h"

#include "framework/core/json/json.h"

namespace quintarel {

models::MurnConfigEntity defaultConfigRecord(qint64 murnId) {
    models::MurnConfigEntity record;
    record.murnId = murnId;
    record.configJson = framework::json::dump(framework::Json{
        {"auto_memory", true}, {"privacy_level", "standard"}, {"preferred_model", nullptr}});
    return record;
}

}  // namespace quintarel

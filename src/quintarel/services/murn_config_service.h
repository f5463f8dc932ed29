#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_server_records.h"

namespace quintarel {

class MurnCloudApi;

// The server record a configuration save left, for the next save of the same screen.
struct MurnConfigSaveResult {
    qint64 configId = 0;
    qint64 configVersion = 0;
};

// The server side of a Murn's configuration screens: its configuration record read, and its
// profile saved with the configuration document built over the stored one. Failures reach the
// caller. UI thread.
class MurnConfigService {
public:
    explicit MurnConfigService(std::shared_ptr<MurnCloudApi> cloud);

    // The Murn's configuration record; none for an unknown Murn.
    QCoro::Task<std::optional<models::MurnConfigEntity>> load(qint64 murnId);

    // Saves `profile`, reads the configuration record of the server's profile again (so a failed
    // read writes no document), hands the server's profile (else `profile`) to `profileSaved`,
    // then writes the document `document` builds over the stored one. `known` is the record the
    // screen holds; the one read replaces it, the one written is the result. Throws on the first
    // failure; what was done before stays.
    QCoro::Task<MurnConfigSaveResult> save(
        models::MurnProfile profile, MurnConfigSaveResult known,
        std::function<framework::Json(const framework::Json& stored)> document,
        std::function<void(const models::MurnProfile& saved)> profileSaved);

private:
    std::shared_ptr<MurnCloudApi> _cloud;
};

}  // namespace quintarel

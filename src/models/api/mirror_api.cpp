#include "models/api/mirror_api.h"

#include "framework/core/json/json_fields_dom.h"
#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<OraPatientProfile> MirrorApi::queryOraPatientProfileSimple(const QString& patIdNo,
                                                                       const QString& patIndex) {
    framework::Json body = framework::Json::object();
    body["patIdNo"] = patIdNo;
    body["patIndex"] = patIndex;
    body["visitNo"] = "";
    return decodeDocumentData<OraPatientProfile>(
        dioClient().postDocument(framework::Endpoints::queryOraPatientProfileSimple(),
                                 std::move(body)),
        [](const framework::json::DomValue& data) {
            if (!data.is_object()) {
                throw framework::JsonTypeError("data", "the profile reply holds no object");
            }
            return OraPatientProfile::fromDom(data);
        });
}

}  // namespace models

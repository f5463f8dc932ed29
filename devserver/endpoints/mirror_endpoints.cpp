#include "devserver/endpoints/mirror_endpoints.h"

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

struct MirrorPatient {
    const char* patIdNo;
    const char* patIndex;
    Json profile;
};

Json fullProfile(const char* patIdNo, const char* name, const char* sex, const char* birth,
                 const char* bedNo, double bmi) {
    return Json{{"inhospNo", 3000},
                {"patIdNo", patIdNo},
                {"patientName", name},
                {"patientNo", std::string("N-") + patIdNo},
                {"visitNo", std::string("V-") + patIdNo},
                {"sexName", sex},
                {"occupation", "职员"},
                {"birthDate", birth},
                {"height", 170},
                {"weight", 62},
                {"bmi", bmi},
                {"isInhosp", "1"},
                {"inhospDept", "精神一科"},
                {"deptCode", "2"},
                {"inhospWard", "一病区"},
                {"wardNo", "W01"},
                {"bedNo", bedNo},
                {"doctorName", "演示医生"},
                {"doctorIndexNo", "D01"},
                {"primaryDoctorName", "张主任"},
                {"primaryDoctorIndex", "D02"},
                {"fellowDoctorName", "赵医生"},
                {"fellowDoctorIndex", "D03"},
                {"careLevel", "二级"},
                {"firstVisitTime", "2024-01-03 08:30:00"},
                {"lastVisitTime", "2025-11-20 09:15:00"},
                {"diagnosis", "抑郁发作"},
                {"chiefComplaint", "情绪低落半年"},
                {"inquiryCount", 2},
                {"recordCount", 5}};
}

}  // namespace

void registerMirrorEndpoints(DevServer& server) {
    const QList<MirrorPatient> patients = {
        {"C101", "IDX101", fullProfile("C101", "张晓明", "男", "1991-04-02", "12", 21.5)},
        {"C102", "IDX102", fullProfile("C102", "赵敏", "女", "1973-09-18", "A3", 23)},
        {"C103", "IDX103", Json{{"patIdNo", "C103"}, {"patientName", "孙浩"}}},
        {"C109", "IDX109", Json{{"patIdNo", "C109"}, {"sexName", "男"}}},
    };
    server.addEndpoint("/workbench/queryOraPatientProfileSimple", [patients](const DevRequest& r) {
        const QString patIdNo = bodyString(r, "patIdNo");
        const QString patIndex = bodyString(r, "patIndex");
        bodyString(r, "visitNo");
        for (const MirrorPatient& p : patients) {
            if (patIdNo != QLatin1String(p.patIdNo)) continue;
            if (!patIndex.isEmpty() && patIndex != QLatin1String(p.patIndex)) break;
            return ok(p.profile);
        }
        throw EnvelopeError(406, QStringLiteral("患者不存在"));
    });
}

}  // namespace devserver

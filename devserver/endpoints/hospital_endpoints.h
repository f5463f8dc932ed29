#pragma once

namespace devserver {

class DevServer;

// The client hospital's mirrored records of two patients, P0001 (index "N0001", every record
// kind) and P0002 (index "", a profile in the shared hospital fixture and the records of
// subjectPatientRecords(), which only the window and single-record queries read): the nine
// window queries (a window body must carry all four keys; other patients get an empty list), the
// single records by id (unknown ids answer 406), the profile of clinical ids 101 and 102, a
// test's report text ("" for kEmptyDetailTestId), the two department kinds, the patient pages and
// the clinical user switch.
void registerHospitalEndpoints(DevServer& server);

}  // namespace devserver

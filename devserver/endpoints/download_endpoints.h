#pragma once

namespace devserver {

class DevServer;

// "/workbench/downloadSubjectData" (POST {subjectId, startTime, endTime, simple}): the subject's
// results and its wearable data of the range (at most 31 days from the start): heart rate each
// minute, SpO2 and steps every 10 minutes, HRV every 15, temperature every 30, four blood
// pressures a day and a night's sleep of 480 codes. Another account's subject answers 406.
void registerDownloadEndpoints(DevServer& server);

}  // namespace devserver

#pragma once

namespace devserver {

class DevServer;

// The wearable device family, for the signed-in account's tenant:
// - the eight health uploads "/user/reportDevice<Kind>/{deviceId}" take a JSON array of records,
//   each with an integer "recordTime", keep them by (deviceId, recordTime) (a record sent again
//   replaces the earlier one) and answer data true; a body that is no array answers 400;
// - "/user/reportTransferTime" {userId, deviceId, recordTime, dataType} sets the device's
//   transferTime;
// - "/item/oss/getOssToken" answers the object-storage credentials as a JSON text, valid for an
//   hour;
// - "/user/queryDeviceInfo/{id}", "/user/queryDevicePage", "/user/queryDeviceHistory/{userId}",
//   "/user/queryDeviceMergeData" (the five record pages of the kept uploads inside the span, no
//   statistics pages), "/user/queryDeviceMergeDataDetail" (the kept uploads inside the span);
// - "/user/resetDevice", "/user/addDeviceInfo", "/user/updateDeviceInfo": a device of another
//   tenant answers 406, and so does a reset by an account that is not an advanced one.
// "/user/queryDevicePage" lists every type for type 0, matches a keyword against name, macName and
// macAddress, takes the tenant from the token (never from the body) and fills each device's
// userName with its owner's nickname. "/user/updateDeviceInfo" binds the device to the account
// of "userKey" (an integer or its text), and unbinds it for -1.
// Seeded for the demo user: the ring 1 "演示戒指" at 02:00:00:00:00:01 and the band 2, with one
// binding period each, and the ring's kept uploads of the month ending today from the seed the
// simulated ring holds; and 30 more devices 3 to 32 of every type, a third without a user, the
// others bound to accounts 5 and 12.
void registerDeviceEndpoints(DevServer& server);

}  // namespace devserver

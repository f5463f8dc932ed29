#pragma once

namespace devserver {

class DevServer;

// "/user/settle" (POST {resultMap, nodeList}): scores the answers per dimension. Each dimension
// of `resultMap` gets one result: `original` the sum of its answers' scores, `originalTotal` the
// sum over the nodes of `nodeList` whose data carries that `dimId` of their highest option
// score, `score` the original as a percentage of the total, settleType 1. Tests change it with
// DevServer::injectFault (envelope codes, a delay) or script a reply of their own.
void registerSettleEndpoints(DevServer& server);

}  // namespace devserver

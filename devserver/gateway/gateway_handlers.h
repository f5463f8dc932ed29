#pragma once

namespace devserver {

class DevServer;

// The node address the stand-in assigns to chat rooms; later chat frames must carry it.
inline constexpr int kChatNodeIp = 7;
// The error code of a refused command (a verify with a foreign token, a command before verify).
inline constexpr int kGatewayRefused = 401;

// Gate verify (1001) against the tokens the stand-in issued, gate heartbeat (1002), chat-room
// join (11110, answered with the 11111 node assignment), the other chat commands and the
// training start. Commands other than the heartbeat need a verified connection and the token of
// its account.
void registerGatewayHandlers(DevServer& server);

}  // namespace devserver

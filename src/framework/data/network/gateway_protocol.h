#pragma once

// The numbers of the binary gateway protocol, shared by the client and the stand-in backend.
// Frame layouts are in socket_frame.h.
namespace framework::gateway {

// Payload type of every frame the client sends and the only one it reads: UTF-8 JSON text.
inline constexpr int kPayloadJson = 1;

// Nodes: the gate (login, heartbeat), server pushes, chat rooms and model training.
inline constexpr int kGateNode = 1;
inline constexpr int kPushNode = 2;
inline constexpr int kChatNode = 11;
inline constexpr int kTrainNode = 12;
// The lobby node, which carries the advanced chat status.
inline constexpr int kLobbyNode = 3;
// The node IP of a command sent before the gateway assigned a room's node.
inline constexpr int kUnassignedNodeIp = 0;

// Gate node.
inline constexpr int kGreetingCmd = 1000;  // server → client on connect
inline constexpr int kVerifyCmd = 1001;
inline constexpr int kGateHeartbeatCmd = 1002;

// Push node, server → client.
inline constexpr int kOfflineCmd = 160;
inline constexpr int kCrowdedCmd = 161;
inline constexpr int kToastCmd = 3126;
inline constexpr int kFrequentReplyCmd = 13124;

// Chat node.
inline constexpr int kJoinCmd = 11110;
inline constexpr int kNodeAssignedCmd = 11111;  // server → client, answers kJoinCmd
inline constexpr int kUserActionCmd = 11121;
inline constexpr int kResetCursorCmd = 11126;
inline constexpr int kNoPerChatEventCmd = 11152;  // server → client
inline constexpr int kLeaveCmd = 11190;
inline constexpr int kFlowActionCmd = 11198;
inline constexpr int kChatHeartbeatCmd = 11199;
// Server → client: the server destroyed the room.
inline constexpr int kRoomDestroyedCmd = 11129;
// Chat messages as the server sends them and as the local questionnaire engine publishes them
// (server → client); the engine's frames carry the payload type kLocalPayloadType.
inline constexpr int kCardMessageCmd = 11133;
inline constexpr int kQuizRadioCmd = 11163;
inline constexpr int kLocalPayloadType = -1;
// Server → client frames the conversation views tell apart by command: streamed answer text and
// streamed reasoning (each with an older and a newer command), embedding lookups and redirects.
inline constexpr int kStreamTextCmd = 11180;
inline constexpr int kStreamTextNewCmd = 13125;
inline constexpr int kStreamReasonCmd = 11197;
inline constexpr int kStreamReasonNewCmd = 13126;
inline constexpr int kVectorLoaderCmd = 11182;
inline constexpr int kRedirectCmd = 194;

// Lobby node, server → client: the advanced chat status of a session.
inline constexpr int kAdvancedChatStatusCmd = 3141;
// Lobby node: a speech-recognition session. Client → server: start, audio frame, end; server →
// client: the results of the session.
inline constexpr int kAsrStartCmd = 3150;
inline constexpr int kAsrResultCmd = 3151;
inline constexpr int kAsrFrameCmd = 3152;
inline constexpr int kAsrEndCmd = 3153;

// Training node.
inline constexpr int kTrainStartCmd = 12110;

}  // namespace framework::gateway

#pragma once

#include "framework/core/json/json.h"

namespace devserver {

// The card flow of the stand-in's biosignal assessment (template 9101): its table info
// "生理信号测评", a guided breathing card (129) with three stages, and on the flow action
// "trigger_report" the physiological report card (531) whose marks include a breathing segment
// (node type 140). The report's "trigger_next" ends the room; its "save" user actions stay in
// the gateway's received frames.
namespace biosignal_flow {

inline constexpr qint64 kQuizId = 9101;
inline constexpr const char* kTitle = "生理信号测评";

framework::Json tableInfo(qint64 chatId);
framework::Json breathCard(qint64 chatId);
framework::Json reportCard(qint64 chatId);

}  // namespace biosignal_flow

}  // namespace devserver

#pragma once

#include <QDebug>
#include <QString>

#include "framework/core/json/json.h"

namespace framework {

enum class SlsLevel { debug, info, warning, error };

// The category of a remote log record.
enum class SlsEvent { sys, sdk, http, wss, push, action, auth, record, gate, chat, device, exit };

QString toName(SlsLevel level);
QString toName(SlsEvent event);

// A record for the operators' remote log, published as "sendLog" on the app event bus; whoever
// subscribes forwards it. Its content never carries a token.
struct LogInfo {
    SlsLevel level = SlsLevel::info;
    SlsEvent event = SlsEvent::sys;
    QString content;

    Json toJson() const;
    bool operator==(const LogInfo&) const = default;
};

QDebug operator<<(QDebug debug, const LogInfo& info);

struct AppLogConfig {
    // The lowest level of log line the app's log filter lets through to the console.
    static constexpr SlsLevel minLevel = SlsLevel::debug;
};

}  // namespace framework

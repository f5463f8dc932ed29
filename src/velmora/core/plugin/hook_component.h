#pragma once

#include <QString>

namespace velmora {

enum class HookEventType {
    preToolUse,
    postToolUse,
    stop,
    subagentStop,
    sessionStart,
    sessionEnd,
    userPromptSubmit,
    preCompact,
    notification,
};

// The event of a hooks-file "event" text, compared lower-cased; an unknown text gives stop.
HookEventType hookEventTypeFromText(const QString& text);
// "HookEventType." + the value's name.
QString hookEventTypeText(HookEventType type);

// One entry of a plug-in's hooks file. Hooks are loaded and listed; the system never runs them.
struct HookComponent {
    QString name;  // plug-in name + "-" + the entry's position
    QString description;
    HookEventType eventType = HookEventType::stop;

    // "HookComponent(name: …, eventType: HookEventType.…)".
    QString toString() const;

    bool operator==(const HookComponent&) const = default;
};

}  // namespace velmora

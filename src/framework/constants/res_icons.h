#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/constants/icon_data.h"

namespace framework {

// The icons an agent, a personal agent or a registry policy may carry, in icon-picker order.
class ResIcons {
public:
    enum Entry {
        smartToy,
        psychology,
        assistant,
        supportAgent,
        medical,
        science,
        school,
        biotech,
        chat,
        analytics,
        search,
        code,
        work,
        supervisor,
        insights,
        clinical,
        summarize,
        orchestrator,
        followup,
        profile,
        group,
        person
    };
    static const QList<Entry>& values();

    // The key stored in records and sent to the server.
    static QString value(Entry e);
    static IconData icon(Entry e);
    // The Material name of the outlined glyph, where the font has one; else empty.
    static QString iconName(Entry e);
    static QString label(Entry e);
    // "ResIcons." and the entry name.
    static QString toString(Entry e);

    // The entry whose value is exactly `value`; smartToy for an absent or unknown value.
    static Entry fromValue(const std::optional<QString>& value);
    static IconData toIconData(const QString& value) { return icon(fromValue(value)); }
};

}  // namespace framework

#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace framework {

// The groups of the server-side package registry, in picker order. Two ids differ from their
// entry names: customer is "consumer", integral is "ims".
class HarnessPackageGroup {
public:
    enum Entry {
        expert,
        psychiatry,
        consult,
        neurology,
        rheum,
        visitor,
        learning,
        research,
        customer,
        family,
        integral,
        lawyer
    };
    static const QList<Entry>& values();

    static QString id(Entry e);
    static QString label(Entry e);
    static QString toString(Entry e);

    // The entry with exactly this id; none for an absent, empty or unknown id.
    static std::optional<Entry> fromId(const std::optional<QString>& id);
};

}  // namespace framework

#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace client {

// One of the account's personal agents, as the dashboard's prompt box shows it.
struct MurnSummary {
    qint64 id = -1;
    QString name;
    QString icon;  // resource icon value text

    bool operator==(const MurnSummary&) const = default;
};

// What the dashboard asks of the personal-agent store, which exists only after the personal
// agents have started for the account: the account's agents in the store's order.
class MurnStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<MurnSummary> murns() const = 0;

Q_SIGNALS:
    void murnsChanged();
};

}  // namespace client

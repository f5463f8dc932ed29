#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "models/messages/agent_process_message.h"

class QLabel;
class QStackedLayout;

namespace framework {
class CircularSpinner;
class ElidedLabel;
}  // namespace framework

namespace widgets {

// The change notifier the process bar follows. UI thread.
class AgentProcessController : public QObject {
    Q_OBJECT
public:
    explicit AgentProcessController(QObject* parent = nullptr) : QObject(parent) {}
    QString title;
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

// The one-line form of the process timeline: the latest event as an icon square and one line
// of text, or a spinner while the latest event has nothing to show. Rebuilds on the
// controller's changed(), connected with the bar as context, so a bar that is gone hears
// nothing. The caller keeps the process list alive while the bar may be notified. UI thread.
class AgentProcessBar : public QWidget {
    Q_OBJECT
public:
    AgentProcessBar(AgentProcessController* controller,
                    const QList<models::AgentProcessMessage>* processes, QWidget* parent = nullptr);

    void setController(AgentProcessController* controller);
    // A new list (or the same one grown) shows its last event.
    void setProcesses(const QList<models::AgentProcessMessage>* processes);

    bool showsWaiting() const;
    // The tile's text: the title, then " · " and the detail when there is one.
    QString tileText() const;

private:
    void rebuild();

    QPointer<AgentProcessController> _controller;
    QMetaObject::Connection _connection;
    const QList<models::AgentProcessMessage>* _processes;
    QStackedLayout* _stack;
    QWidget* _waiting;
    QWidget* _tile;
    QLabel* _icon;
    framework::ElidedLabel* _text;
    QString _iconKey;
};

}  // namespace widgets

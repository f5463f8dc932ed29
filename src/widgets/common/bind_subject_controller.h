#pragma once

#include <QObject>

namespace widgets {

// Asks a subject binding panel to reload; owned by the panel's owner, holds no state.
class BindSubjectController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void reload() { Q_EMIT reloadRequested(); }

Q_SIGNALS:
    void reloadRequested();
};

}  // namespace widgets

#pragma once

#include <QCoroTask>
#include <QWidget>

namespace framework {

// The first page of every launch ("/"): restores a stored session or sends the user to the
// login flow. The decision runs once per process, from the event loop right after the first
// loading screen is built.
class LoadingScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoadingScreen(QWidget* parent = nullptr);

    QWidget* card() const { return _card; }

    // The start-up decision; does nothing when it has run in this process already.
    static QCoro::Task<> decide();

private:
    QWidget* _card;
};

}  // namespace framework

#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

namespace framework {

class AppStore;
class AuthRepository;
class AuthStore;

// The first page of every launch ("/"): restores a stored session or sends the user to the
// login flow. The decision runs once per process, from the event loop right after the first
// loading screen is built.
class LoadingScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthStore> auth;
        std::shared_ptr<AuthRepository> repository;
        std::shared_ptr<AppStore> app;
    };

    explicit LoadingScreen(Services services, QWidget* parent = nullptr);

    QWidget* card() const { return _card; }

    // The start-up decision; does nothing when it has run in this process already.
    static QCoro::Task<> decide(Services services);

private:
    Services _services;
    QWidget* _card;
};

}  // namespace framework

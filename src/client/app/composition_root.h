#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "client/features/common/registration_module.h"
#include "framework/platform/completer.h"

namespace client {

// A start-up registration step failed; the text names the subsystem and the error.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The composition root: fills the global locator (framework::getIt()) from the registration
// modules at start-up, and sets up and releases what belongs to one signed-in account.
//
// Account lifecycle: logged out (post-login flag false) or logged in (true). postLogin runs
// the modules' post-login steps and sets the flag at its end; teardownAccount runs their
// teardown steps and clears it, and does nothing while no post-login step has run. A teardown
// asked while a post-login runs stops that post-login after its current step (it never sets
// the flag), waits for it, and then always runs; a post-login that was waiting for the stopped
// one gives up. A post-login that finds the previous login still set up tears it down first.
// Post-logins are single-flight: a call while one runs waits for it, and then is done when that
// one set up the same account, or runs after it for another account. Teardowns are
// single-flight too: a call while one runs waits for it and shares its outcome. UI thread only.
class CompositionRoot {
public:
    CompositionRoot() = delete;

    using EnvironmentSetUp = std::function<QCoro::Task<>()>;

    // Runs every module's start-up steps phase by phase, inside a phase in startupOrder() of
    // the types they register (then in module order); `environmentSetUp` runs right before
    // the credentials phase, so the credential requests go to the chosen environment. The
    // modules are kept for the account lifecycle. A failing step fails the bootstrap with a
    // StartupError naming its subsystem.
    static QCoro::Task<> bootstrap(std::vector<RegistrationModule> modules,
                                   EnvironmentSetUp environmentSetUp);

    // Sets up the account `accountId` (decimal text).
    static QCoro::Task<> postLogin(QString accountId);
    // Releases what postLogin set up. A failing unguarded step fails the teardown with the
    // flag still set, so the next teardown starts again from the beginning.
    static QCoro::Task<> teardownAccount();

    // Set once the account's sandbox is ready, cleared first by the teardown.
    static const std::optional<QString>& currentAccountId() { return _currentAccountId; }
    static bool isPostLoginDone() { return _postLoginDone; }
    static bool isTearingDown() { return _tearingDown; }
    // True while a post-login runs its steps; reset() forgets it, though the step then running
    // still ends.
    static bool isPostLoggingIn() { return _postLoggingIn.has_value(); }

    // Forgets the modules and the account state (tests, and the end of the process); a
    // post-login or teardown still running stops at its next step without touching the state.
    static void reset();

private:
    static QCoro::Task<> runPostLogin(QString accountId, quint64 epoch);
    // The teardown without waiting for a running post-login (the post-login's own use).
    static QCoro::Task<> tearDownOnce();
    static QCoro::Task<> runTeardown(quint64 life);

    static inline std::vector<RegistrationModule> _modules;
    static inline std::optional<QString> _currentAccountId;
    static inline bool _postLoginDone = false;
    static inline bool _tearingDown = false;
    // The account of the post-login steps that ran since the last teardown: something to
    // release.
    static inline std::optional<QString> _stepsRanFor;
    // Raised by every teardown request; a post-login started under an older value stops.
    static inline quint64 _accountEpoch = 0;
    // Raised by reset(): a run started before it stops and leaves the state alone.
    static inline quint64 _resets = 0;
    // The account a post-login is setting up right now.
    static inline std::optional<QString> _postLoggingIn;
    static inline std::vector<framework::Completer<bool>> _postLoginWaiters;
    static inline std::vector<framework::Completer<std::exception_ptr>> _teardownWaiters;
};

}  // namespace client

#include "client/app/composition_root.h"

#include <QLoggingCategory>
#include <algorithm>
#include <utility>

#include "client/app/registration/startup_order.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"

Q_LOGGING_CATEGORY(lcRegistration, "client.registration")

namespace client {

namespace {

void logStepFailure(QtMsgType level, const QString& message, const std::exception_ptr& error) {
    const QString line = message + framework::errorText(error);
    switch (level) {
        case QtCriticalMsg:
        case QtFatalMsg:
            qCCritical(lcRegistration).noquote() << line;
            break;
        case QtInfoMsg:
            qCInfo(lcRegistration).noquote() << line;
            break;
        case QtDebugMsg:
            qCDebug(lcRegistration).noquote() << line;
            break;
        case QtWarningMsg:
            qCWarning(lcRegistration).noquote() << line;
            break;
    }
}

// The modules' steps of one kind, ordered by phase, modules in list order within a phase.
// Copies, so that the steps outlive a reset() while they run.
template <class Step>
std::vector<Step> orderedSteps(const std::vector<RegistrationModule>& modules,
                               std::vector<Step> RegistrationModule::*steps) {
    std::vector<Step> ordered;
    for (const RegistrationModule& module : modules) {
        for (const Step& step : module.*steps) ordered.push_back(step);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Step& a, const Step& b) { return a.phase < b.phase; });
    return ordered;
}

template <class Phase>
QCoro::Task<> runAccountStep(const AccountStep<Phase>& step, const QString& accountId) {
    if (!step.guarded) {
        co_await step.run(accountId);
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await step.run(accountId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logStepFailure(step.failureLevel, step.failureMessage, failure);
}

}  // namespace

QCoro::Task<> CompositionRoot::bootstrap(std::vector<RegistrationModule> modules,
                                         EnvironmentSetUp environmentSetUp) {
    _modules = std::move(modules);
    struct Entry {
        StartupPhase phase;
        qsizetype rank;
        StartupStep step;
        QString subsystem;
    };
    std::vector<Entry> entries;
    for (const RegistrationModule& module : _modules) {
        for (const StartupStep& step : module.startup) {
            entries.push_back({step.phase, startupRank(step.registers), step, module.subsystem});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::pair(a.phase, a.rank) < std::pair(b.phase, b.rank);
    });
    framework::ServiceLocator& locator = framework::getIt();
    bool environmentApplied = false;
    for (const Entry& entry : entries) {
        if (!environmentApplied && entry.phase >= StartupPhase::credentials) {
            environmentApplied = true;
            if (environmentSetUp) co_await environmentSetUp();
        }
        std::exception_ptr failure;
        try {
            co_await entry.step.run(locator);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            throw StartupError(entry.subsystem + QStringLiteral(": ") +
                               framework::errorText(failure));
    }
    if (!environmentApplied && environmentSetUp) co_await environmentSetUp();
}

QCoro::Task<> CompositionRoot::postLogin(QString accountId) {
    const quint64 epoch = _accountEpoch;
    if (_postLoggingIn) {
        // Single flight: wait for the running one; it may have set up this very account.
        const bool sameAccount = _postLoggingIn == accountId;
        do {
            framework::Completer<bool> done;
            _postLoginWaiters.push_back(done);
            co_await done.future();
        } while (_postLoggingIn);
        if (epoch != _accountEpoch) {
            qCInfo(lcRegistration).noquote()
                << "postLogin: the account was torn down while this login waited: " + accountId;
            co_return;
        }
        if (sameAccount && _postLoginDone && _currentAccountId == accountId) co_return;
    }
    _postLoggingIn = accountId;
    const quint64 life = _resets;
    std::exception_ptr failure;
    try {
        co_await runPostLogin(accountId, epoch);
    } catch (...) {
        failure = std::current_exception();
    }
    // After a reset() the state belongs to whoever came since: leave it alone.
    if (life != _resets) co_return;
    _postLoggingIn.reset();
    for (auto& waiter : std::exchange(_postLoginWaiters, {})) waiter.complete(true);
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> CompositionRoot::runPostLogin(QString accountId, quint64 epoch) {
    if (_postLoginDone || _stepsRanFor || _tearingDown) {
        qCInfo(lcRegistration) << "postLogin: the previous login is still set up; tearing it down";
        co_await tearDownOnce();
    }
    const auto steps = orderedSteps(_modules, &RegistrationModule::postLogin);
    bool accountReady = false;
    for (const AccountStep<PostLoginPhase>& step : steps) {
        if (epoch != _accountEpoch) {
            qCInfo(lcRegistration).noquote()
                << "postLogin: stopped, the account is being torn down: " + accountId;
            co_return;
        }
        if (!accountReady && step.phase >= PostLoginPhase::accountReady) {
            accountReady = true;
            _currentAccountId = accountId;
        }
        _stepsRanFor = accountId;
        co_await runAccountStep(step, accountId);
    }
    if (epoch != _accountEpoch) co_return;
    if (!accountReady) _currentAccountId = accountId;
    _postLoginDone = true;
    qCInfo(lcRegistration).noquote()
        << QStringLiteral("ServiceLocator.postLogin() complete for account: ") + accountId;
}

QCoro::Task<> CompositionRoot::teardownAccount() {
    ++_accountEpoch;
    if (_postLoggingIn) {
        qCInfo(lcRegistration)
            << "teardownAccount: a post-login is running; tearing down after its current step";
    }
    // The running post-login stops after its current step; logins that come later queue behind
    // this wait and so run after the teardown.
    while (_postLoggingIn) {
        framework::Completer<bool> done;
        _postLoginWaiters.push_back(done);
        co_await done.future();
    }
    co_await tearDownOnce();
}

QCoro::Task<> CompositionRoot::tearDownOnce() {
    if (_tearingDown) {
        framework::Completer<std::exception_ptr> done;
        _teardownWaiters.push_back(done);
        if (std::exception_ptr failure = co_await done.future()) std::rethrow_exception(failure);
        co_return;
    }
    if (!_postLoginDone && !_stepsRanFor) co_return;
    _tearingDown = true;
    const quint64 life = _resets;
    std::exception_ptr failure;
    try {
        co_await runTeardown(life);
    } catch (...) {
        failure = std::current_exception();
    }
    if (life != _resets) co_return;
    _tearingDown = false;
    for (auto& waiter : std::exchange(_teardownWaiters, {})) waiter.complete(failure);
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> CompositionRoot::runTeardown(quint64 life) {
    // A post-login stopped before the account became current still names what it set up.
    const QString accountId = _currentAccountId.value_or(_stepsRanFor.value_or(QString()));
    _currentAccountId.reset();
    const auto steps = orderedSteps(_modules, &RegistrationModule::teardown);
    for (const AccountStep<TeardownPhase>& step : steps) {
        if (life != _resets) co_return;
        co_await runAccountStep(step, accountId);
    }
    if (life != _resets) co_return;
    _postLoginDone = false;
    _stepsRanFor.reset();
    qCInfo(lcRegistration) << "ServiceLocator.teardownAccount() complete";
}

void CompositionRoot::reset() {
    // A post-login or teardown still running stops at its next step and touches nothing more.
    ++_resets;
    ++_accountEpoch;
    _tearingDown = false;
    _modules.clear();
    _postLoggingIn.reset();
    _currentAccountId.reset();
    _postLoginDone = false;
    _stepsRanFor.reset();
}

}  // namespace client

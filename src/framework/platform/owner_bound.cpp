#include "framework/platform/owner_bound.h"

#include "framework/core/logging.h"

namespace framework {

void endWith(QObject* owner, QObject* operation, std::function<void()> cancel) {
    if (!owner || !operation) return;
    // Tied to the operation too: once it is gone, the owner's destruction has nothing to do.
    // Queued: the owner may be going down with the operation's own parent, which then deletes
    // the operation anyway, and nothing is cancelled in the middle of that destruction.
    QObject::connect(
        owner, &QObject::destroyed, operation,
        [cancel = std::move(cancel)] {
            if (cancel) cancel();
        },
        Qt::QueuedConnection);
}

namespace detail {

LiveOwner::LiveOwner(QObject* owner) : _alive(std::make_shared<bool>(owner != nullptr)) {
    if (!owner) return;
    _gone = QObject::connect(owner, &QObject::destroyed, [alive = _alive] { *alive = false; });
}

LiveOwner::~LiveOwner() { QObject::disconnect(_gone); }

void logBoundFailure(const QString& what, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcFramework).noquote() << what << "(non-fatal):" << e.what();
    } catch (...) {
        qCWarning(lcFramework).noquote() << what << "(non-fatal): unknown error";
    }
}

}  // namespace detail

}  // namespace framework

#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace client {

// Why the signed-in account's files could not be opened at sign-in (the cause found on the disk
// and what to do), for as long as that lasts: set by the sign-in step that opens them, cleared
// when they open at the next sign-in or the account signs out. The home page shows it while it
// is set. UI thread.
class AccountOpenProblem : public QObject {
    Q_OBJECT
public:
    const std::optional<QString>& notice() const { return _notice; }
    // Emits noticeChanged when the notice changed.
    void setNotice(std::optional<QString> notice);

Q_SIGNALS:
    void noticeChanged();

private:
    std::optional<QString> _notice;
};

}  // namespace client

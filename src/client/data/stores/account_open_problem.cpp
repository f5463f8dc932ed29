#include "client/data/stores/account_open_problem.h"

namespace client {

void AccountOpenProblem::setNotice(std::optional<QString> notice) {
    if (_notice == notice) return;
    _notice = std::move(notice);
    Q_EMIT noticeChanged();
}

}  // namespace client

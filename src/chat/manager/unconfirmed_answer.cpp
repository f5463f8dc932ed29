#include "chat/manager/unconfirmed_answer.h"

namespace chat {

bool UnconfirmedAnswer::isAnswer(const QString& type) {
    return type != u"trigger_refresh" && !type.endsWith(u"_stream") && type != u"upload_stop";
}

void UnconfirmedAnswer::sent(Action action, quint64 connection) {
    if (!isAnswer(action.type)) return;
    if (!_shown || _shown->nodeId < 0) {
        _kept.reset();
        return;
    }
    _kept = Kept{std::move(action), *_shown, connection};
}

std::optional<UnconfirmedAnswer::Action> UnconfirmedAnswer::cardArrived(Card card,
                                                                        quint64 connection) {
    _shown = card;
    if (!_kept) return std::nullopt;
    if (_kept->card == card && _kept->connection < connection) {
        _kept->connection = connection;
        return _kept->action;
    }
    _kept.reset();
    return std::nullopt;
}

std::optional<UnconfirmedAnswer::Action> UnconfirmedAnswer::lostBefore(quint64 connection) const {
    if (!_kept || _kept->connection >= connection) return std::nullopt;
    return _kept->action;
}

void UnconfirmedAnswer::forget() {
    _shown.reset();
    _kept.reset();
}

}  // namespace chat

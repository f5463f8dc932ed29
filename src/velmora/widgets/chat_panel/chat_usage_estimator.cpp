#include "velmora/widgets/chat_panel/chat_usage_estimator.h"

#include <algorithm>

#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_status_rules.h"

namespace velmora {

ChatUsageEstimator::ChatUsageEstimator(const ChatStore& store, QObject* parent)
    : QObject(parent), _store(store) {
    connect(&_clock, &framework::StreamFrameClock::due, this, [this] {
        _clock.takeFrame();
        Q_EMIT changed();
    });
    connect(&store, &ChatStore::messageAppended, this, [this](int row) {
        const qsizetype at = std::clamp<qsizetype>(row, 0, _rows.size());
        _rows.insert(at, -1);
        _readings.insert(at, Reading{});
        mark(row);
    });
    connect(&store, &ChatStore::messageContentChanged, this, [this](int row) { mark(row, true); });
    connect(&store, &ChatStore::messageChanged, this, [this](int row) { mark(row); });
    connect(&store, &ChatStore::messagesRemoved, this, [this](int first, int count) {
        for (int k = 0; k < count && first >= 0 && first < _rows.size(); ++k) {
            if (_rows[first] >= 0) _total -= _rows[first];
            _rows.removeAt(first);
            _readings.removeAt(first);
        }
        // The rows after the removed ones moved up.
        _dirty.clear();
        for (int i = 0; i < _rows.size(); ++i)
            if (_rows[i] < 0) _dirty.append(i);
        touch();
    });
    connect(&store, &ChatStore::messagesReset, this, &ChatUsageEstimator::reset);
    reset();
    _clock.takeFrame();  // nobody listens yet
}

void ChatUsageEstimator::reset() {
    _rows = QList<qint64>(_store.messages().size(), -1);
    _readings = QList<Reading>(_rows.size());
    _total = 0;
    _dirty.clear();
    for (int i = 0; i < _rows.size(); ++i) _dirty.append(i);
    touch();
}

void ChatUsageEstimator::mark(int row, bool grew) {
    if (row < 0 || row >= _rows.size()) return reset();
    if (!grew) _readings[row] = {};
    if (_rows[row] >= 0) {
        _total -= _rows[row];
        _rows[row] = -1;
    }
    if (!_dirty.contains(row)) _dirty.append(row);
    touch(grew);
}

void ChatUsageEstimator::touch(bool grew) { _clock.mark(grew); }

void ChatUsageEstimator::flush() {
    if (!_clock.isPending()) return;
    _clock.takeFrame();
    Q_EMIT changed();
}

qint64 ChatUsageEstimator::used() const {
    const QList<ChatMessage>& messages = _store.messages();
    for (const int row : std::as_const(_dirty)) {
        if (row >= _rows.size() || row >= messages.size() || _rows[row] >= 0) continue;
        const ChatMessage& m = messages[row];
        const QStringView reasoning = m.reasoningContent ? QStringView(*m.reasoningContent) : u"";
        Reading& r = _readings[row];
        if (r.contentRead > m.content.size() || r.reasoningRead > reasoning.size()) r = {};
        r.content.feed(QStringView(m.content).sliced(r.contentRead));
        r.reasoning.feed(reasoning.sliced(r.reasoningRead));
        r.contentRead = m.content.size();
        r.reasoningRead = reasoning.size();
        _rows[row] = r.content.tokens() + r.reasoning.tokens();
        _total += _rows[row];
    }
    _dirty.clear();
    return _total;
}

int ChatUsageEstimator::messageCount() const { return int(_store.messages().size()); }

}  // namespace velmora

#pragma once

#include <QList>
#include <QObject>

#include "framework/platform/stream_frame_clock.h"
#include "velmora/widgets/chat_panel/chat_status_rules.h"

namespace velmora {

class ChatStore;

// The estimated context use of one chat (the usage bar and the composer's meter read the same
// one): per message the estimate of its content plus that of its reasoning, kept per row and
// summed. A store change only marks the rows it touched; they are estimated again when used()
// is next read. A text that grew at its end (a streamed fragment) is read on from where the last
// estimate stopped, so a streamed answer is read once, not once per read. changed() comes once
// per frame of the chat (on the chat's framework::StreamFrameClock cadence, however many
// fragments the frame holds), so what shows the estimate refreshes per frame, not per streamed
// fragment. UI thread.
class ChatUsageEstimator : public QObject {
    Q_OBJECT
public:
    explicit ChatUsageEstimator(const ChatStore& store, QObject* parent = nullptr);

    // Always current, also while changed() is still to come.
    qint64 used() const;
    int messageCount() const;
    // Emits a pending changed() now.
    void flush();

Q_SIGNALS:
    // Messages came, went or changed in the last frame: used() may differ.
    void changed();

private:
    // How far a row's texts have been read, and their counts so far.
    struct Reading {
        TextTokenCount content;
        TextTokenCount reasoning;
        qsizetype contentRead = 0;
        qsizetype reasoningRead = 0;
    };

    void reset();
    // `grew`: the row's texts only grew at their ends, so what was read of them stands.
    void mark(int row, bool grew = false);
    // Starts the frame clock, unless it runs.
    void touch(bool grew = false);

    const ChatStore& _store;
    mutable QList<qint64> _rows;  // -1: to be estimated
    mutable QList<Reading> _readings;
    mutable qint64 _total = 0;
    mutable QList<int> _dirty;
    framework::StreamFrameClock _clock{this};
};

}  // namespace velmora

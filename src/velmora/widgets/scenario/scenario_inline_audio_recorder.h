#pragma once

#include <QFrame>
#include <optional>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario/scenario_ui_render_context.h"

class QLabel;
class QToolButton;

namespace velmora {

// An inline voice recorder card with its transcript. Recording is not part of this runtime yet:
// the card stays stopped with its microphone control inactive. The transcript's length is kept
// in the UI state as "char_count", and reaching the threshold raises the threshold action once,
// until the length falls below it again or the threshold changes.
class ScenarioInlineAudioRecorder : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString description;
        QString transcript;
        qint64 threshold = 0;
        std::optional<ScenarioUiActionSpec> onThreshold;
    };

    ScenarioInlineAudioRecorder(ScenarioUiRenderContext context, Options options,
                                QWidget* parent = nullptr);

    // A rebuilt node brings its current transcript and threshold to the kept card.
    void setTranscript(const QString& transcript);
    void setThreshold(qint64 threshold);

    QToolButton* recordControl() const { return _control; }
    QLabel* statusLabel() const { return _status; }
    QLabel* transcriptLabel() const { return _transcript; }

private:
    void syncTranscript(bool atCreation);

    ScenarioUiRenderContext _context;
    Options _options;
    // True while the length stays at or above the threshold after the action was raised (or was
    // already there when the card was made).
    bool _thresholdReached = false;
    QLabel* _status;
    QToolButton* _control;
    QLabel* _transcript;
};

}  // namespace velmora

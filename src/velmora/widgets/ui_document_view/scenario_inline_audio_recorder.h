#pragma once

#include <QFrame>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/audio_backend.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

class QLabel;
class QTimer;
class QToolButton;
class QVariantAnimation;

namespace velmora {

class ScenarioRecorderWaveform;

// An inline microphone recorder card with its transcript. It records AAC-LC ".m4a" files into
// the user's private recordings folder (0700, each finished file 0600) with start, pause, resume
// and stop, shows the elapsed time and a waveform, and shows the transcript an outside process
// writes into the run. The transcript's length is kept in the UI state as "char_count"; reaching
// the threshold runs the threshold action once, re-armed when the length falls below it, the
// threshold changes or a recording starts. A control is disabled from the start of its platform
// call until the call returns, and all of them while a stop runs. The file is stored nowhere
// else: stopping tells the user so. UI thread.
class ScenarioInlineAudioRecorder : public QFrame {
    Q_OBJECT
public:
    enum class RecordState { stopped, recording, paused };

    struct Options {
        QString title;
        QString description;
        QString transcript;
        qint64 threshold = 0;
        std::optional<ScenarioUiActionSpec> onThreshold;
        bool showWaveform = true;
    };

    // Without a backend, the platform's recorder.
    ScenarioInlineAudioRecorder(ScenarioUiRenderContext context, Options options,
                                QWidget* parent = nullptr,
                                std::unique_ptr<framework::AudioRecorderBackend> backend = {});
    ~ScenarioInlineAudioRecorder() override;

    // A rebuilt node brings its current threshold, then its transcript, to the kept card; a new
    // threshold only re-arms the action.
    void setTranscript(const QString& transcript);
    void setThreshold(qint64 threshold);

    RecordState recordState() const { return _recordState; }
    qint64 elapsedSeconds() const { return _elapsedSeconds; }
    const QString& error() const { return _error; }
    const std::optional<QString>& recordingPath() const { return _recordingPath; }

    QToolButton* recordControl() const { return _control; }
    QToolButton* stopControl() const { return _stopControl; }
    QLabel* statusLabel() const { return _status; }
    QLabel* elapsedLabel() const { return _elapsed; }
    QLabel* transcriptLabel() const { return _transcript; }
    QLabel* errorLabel() const { return _errorLabel; }
    QWidget* waveform() const;

    // mm:ss, each at least two digits; minutes are not capped.
    static QString _formatDuration(qint64 seconds);
    // The fourteen bar heights (fractions) at the phase, recording or paused.
    static QList<qreal> _waveHeights(qreal phase, bool recording);
    // The private folder recordings are written to, made 0700 when missing; empty when it
    // cannot be made.
    static QString recordingsDirectory();

private:
    void _start();
    void _pause();
    void _resume();
    void _stop();
    void _persistRecording(const QString& path);
    void _applyRecordState(RecordState state);
    void _startTimer();
    void _syncTranscript(const QString& text, bool initial = false);
    void setError(QString error);
    void setBusy(bool busy);
    void refresh();

    ScenarioUiRenderContext _context;
    Options _options;
    std::shared_ptr<framework::AudioRecorderBackend> _recorder;
    RecordState _recordState = RecordState::stopped;
    QTimer* _timer;
    QVariantAnimation* _waveController;
    qint64 _elapsedSeconds = 0;
    std::optional<QString> _recordingPath;
    QString _error;
    bool _saving = false;
    bool _busy = false;
    bool _thresholdReached = false;
    QString _lastTranscript;

    QToolButton* _control;
    QToolButton* _stopControl;
    QLabel* _status;
    QLabel* _elapsed;
    QLabel* _title;
    QLabel* _idleTitle;
    QLabel* _description;
    QLabel* _transcript;
    QLabel* _savingNote;
    QLabel* _errorLabel;
    ScenarioRecorderWaveform* _wave;
};

}  // namespace velmora

#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/modules/scenario_module_definition.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace framework {
struct ColorScheme;
}

namespace velmora {

// The clinician's consultation workspace of the inquiry copilot module: transcript, recording
// flags, threshold, risk, summary and hints, all kept in the run's form and UI state. The view
// seeds absent keys once, follows every change of the controller with at most one refresh per
// event-loop turn, and updates its widgets in place; an input is written only when its text
// differs from the stored text, so typing keeps focus, cursor and blanks at either end. Needs a
// runtime controller. UI thread.
class InquiryCopilotModuleView : public QWidget {
    Q_OBJECT
public:
    InquiryCopilotModuleView(ScenarioUiRenderContext context, ScenarioModuleDefinition definition,
                             QWidget* parent = nullptr);

    // What a refresh shows, read from the form and UI state.
    struct Values {
        qint64 threshold = 100;
        bool recording = false;
        bool paused = false;
        QString risk;
        QString summary;
        QString chiefComplaint;
        QString diagnosisTendency;
        QString transcript;  // trimmed
        QStringList hints;
        // The texts the two inputs mirror, as stored.
        QString storedTranscript;
        QString storedSummary;
    };
    static Values _readValues(const framework::Json& formState, const framework::Json& uiState);
    static QColor _riskColor(const QString& risk, const framework::ColorScheme& scheme);
    // The width classes: below 760 narrow; from 1080 the cards stand side by side.
    static bool _isNarrow(int width) { return width < 760; }
    static bool _isSideBySide(int width) { return width >= 1080; }

    QPlainTextEdit* transcriptInput() const { return _transcriptInput; }
    QPlainTextEdit* summaryInput() const { return _summaryInput; }
    QComboBox* thresholdChoice() const { return _threshold; }
    QPushButton* recordButton() const { return _record; }
    QPushButton* pauseButton() const { return _pause; }
    QPushButton* clearButton() const { return _clear; }
    QPushButton* analyseButton() const { return _analyse; }
    bool isNarrowLayout() const { return _narrow; }
    bool isSideBySideLayout() const { return _sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _bootstrapState();
    void _toggleRecording();
    void _togglePause();
    void _resetTranscript();
    void _runWorkflow();

    void scheduleRefresh();
    void refresh();
    void applyWidth(int width);
    QWidget* buildHero(QWidget* parent);
    QWidget* buildStatusRow(QWidget* parent);
    QWidget* buildTranscriptCard(QWidget* parent);
    QWidget* buildSummaryRail(QWidget* parent);
    QWidget* buildBottomBar(QWidget* parent);
    void setHints(const QStringList& hints);

    ScenarioUiRenderContext _context;
    ScenarioModuleDefinition _definition;
    bool _refreshPending = false;
    bool _narrow = false;
    bool _sideBySide = false;
    QStringList _shownHints{QStringLiteral("\x01")};

    QWidget* _content = nullptr;
    QVBoxLayout* _contentColumn = nullptr;
    QBoxLayout* _cards = nullptr;
    QBoxLayout* _bar = nullptr;
    QBoxLayout* _barButtons = nullptr;
    QLabel* _recordingChip = nullptr;
    QLabel* _thresholdChip = nullptr;
    QLabel* _pageChip = nullptr;
    QLabel* _recordingValue = nullptr;
    QLabel* _recordingIcon = nullptr;
    QLabel* _riskValue = nullptr;
    QPlainTextEdit* _transcriptInput = nullptr;
    QLabel* _thresholdNote = nullptr;
    QPlainTextEdit* _draft = nullptr;
    QLabel* _riskPill = nullptr;
    QLabel* _chiefComplaint = nullptr;
    QLabel* _diagnosisTendency = nullptr;
    QVBoxLayout* _hints = nullptr;
    QPlainTextEdit* _summaryInput = nullptr;
    QComboBox* _threshold = nullptr;
    QPushButton* _record = nullptr;
    QPushButton* _pause = nullptr;
    QPushButton* _clear = nullptr;
    QPushButton* _analyse = nullptr;
};

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/widgets/dialogs.h"
#include "solution/core/solution_runtime.h"
#include "solution/data/solution_queries.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace solution {

struct SolutionHost;
class InlineLoading;

enum class QualityHandling { acceptRetest, ignoreWithExplanation };

// What a successful handling settled.
struct QualityActionResult {
    QString qualityId;
    QualityHandling handling = QualityHandling::acceptRetest;
    QString reason;
};

// "处理质控" for one assessment and the quality screen's query. A submission needs a reason and
// the query's project and group; no operation of the backend records a handling, so a checked
// submission ends in "质控处理失败，可重试" with the reason kept. UI thread.
class QualityActionDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    QualityActionDialog(const SolutionHost& host, QualityAssessment assessment, QualityQuery query,
                        QWidget* parent);

    bool reasonValid() const;
    void submit(QualityHandling handling);
    bool submitting() const { return _submitting; }
    const std::optional<QString>& error() const { return _error; }

private:
    void redraw();
    void fail();

    QualityAssessment _assessment;
    QualityQuery _query;
    bool _submitting = false;
    std::optional<QString> _error;
    QPlainTextEdit* _reason;
    QLabel* _errorLine;
    InlineLoading* _progress;
    QList<QPushButton*> _buttons;
};

// Opens the dialog over `context`'s window; completes with the result of a successful handling,
// or none when it was closed any other way (cancel, Escape, a click beside it).
QCoro::Task<std::optional<QualityActionResult>> showQualityActionDialog(
    QualityAssessment assessment, QWidget* context, std::shared_ptr<const SolutionHost> host,
    QualityQuery query);

// The detail panel's last section: the explanation and the "处理质控" button, which runs `open`.
QWidget* qualityActionSection(std::function<void()> open, QWidget* parent);

}  // namespace solution

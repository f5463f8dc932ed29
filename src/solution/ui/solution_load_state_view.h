#pragma once

#include <QString>
#include <QWidget>

#include "solution/ui/solution_controls.h"

class QStackedLayout;

namespace solution {

// One place of a screen that shows a load's state: progress, a fixed message, a failure with a
// retry, an empty result or the content.
class SolutionLoadStateView : public QWidget {
public:
    explicit SolutionLoadStateView(QWidget* parent = nullptr);

    void showProgress();
    void showMessage(const QString& text);
    void showError(const QString& message, SolutionAction onRetry);
    void showEmpty(const QString& message, const QString& icon);
    // Takes the content over; the previous one is deleted.
    void showContent(QWidget* content);

    QWidget* current() const { return _current; }

private:
    void replace(QWidget* next);

    QStackedLayout* _stack;
    QWidget* _current = nullptr;
};

}  // namespace solution

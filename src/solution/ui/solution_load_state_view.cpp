#include "solution/ui/solution_load_state_view.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/theme/app_theme.h"
#include "solution/ui/solution_palette.h"

namespace solution {

SolutionLoadStateView::SolutionLoadStateView(QWidget* parent) : QWidget(parent) {
    _stack = new QStackedLayout(this);
    _stack->setContentsMargins(0, 0, 0, 0);
}

void SolutionLoadStateView::replace(QWidget* next) {
    QWidget* old = _current;
    _current = next;
    _stack->addWidget(next);
    _stack->setCurrentWidget(next);
    if (old) {
        _stack->removeWidget(old);
        // Later: the old widget may be the sender of the click that asked for this change.
        old->hide();
        old->deleteLater();
    }
}

void SolutionLoadStateView::showProgress() {
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("solution-progress"));
    auto* column = new QVBoxLayout(holder);
    column->addWidget(
        new framework::CircularSpinner(36, SolutionPaletteScope::of(this).primary, holder), 0,
        Qt::AlignCenter);
    replace(holder);
}

void SolutionLoadStateView::showMessage(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(framework::AppTheme::tokens().textTheme.bodyMedium.font(label->font()));
    replace(label);
}

void SolutionLoadStateView::showError(const QString& message, SolutionAction onRetry) {
    replace(new ErrorState(message, std::move(onRetry), this));
}

void SolutionLoadStateView::showEmpty(const QString& message, const QString& icon) {
    replace(new EmptyState(message, icon, this));
}

void SolutionLoadStateView::showContent(QWidget* content) {
    content->setParent(this);
    replace(content);
}

}  // namespace solution

#include "velmora/widgets/harness/harness_wizard_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"

namespace velmora {

QSize harnessWizardBox(QSize screen, int widest) {
    return {std::min(widest, screen.width() - 48),
            std::min(660, static_cast<int>(screen.height() * 0.85))};
}

QVBoxLayout* layOutHarnessWizard(framework::CommonAlertDialog* dialog, QWidget* opener,
                                 QSize (*box)(QSize)) {
    QWidget* content = dialog->content();
    const QWidget* window = opener ? opener->window() : nullptr;
    const QSize screen = window ? window->size()
                         : QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableSize()
                             : QSize(1280, 800);
    content->setFixedSize(box(screen));
    auto* frame = new QVBoxLayout(content);
    frame->setContentsMargins(16, 12, 16, 12);
    return frame;
}

void replaceHarnessWizardScreen(QVBoxLayout* frame, QWidget* shown, QWidget* next) {
    if (shown) {
        frame->removeWidget(shown);
        shown->hide();
        shown->deleteLater();
    }
    frame->addWidget(next);
}

void focusHarnessWizardScreen(QWidget* screen) {
    if (QWidget* first = screen->nextInFocusChain(); first && screen->isAncestorOf(first))
        first->setFocus();
}

QCoro::Task<> runHarnessWizard(framework::CommonAlertDialog* dialog, QWidget* opener) {
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (opener) framework::endWith(opener, dialog, [dialog] { dialog->pop(); });
    dialog->show();
    const bool closed = co_await framework::signalOrGone(dialog, &QDialog::finished);
    if (closed) dialog->deleteLater();
}

}  // namespace velmora

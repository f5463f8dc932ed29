#include "velmora/widgets/file_preview/read_only_file_preview_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"

namespace velmora {

ReadOnlyFilePreviewPage* ReadOnlyFilePreviewPage::open(QWidget* context,
                                                       const WorkspaceFile& file) {
    QWidget* window = context ? context->window() : nullptr;
    auto* page = new ReadOnlyFilePreviewPage(window, file);
    if (window) {
        page->setGeometry(window->rect());
        window->installEventFilter(page);
    }
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

ReadOnlyFilePreviewPage::ReadOnlyFilePreviewPage(QWidget* window, const WorkspaceFile& file)
    : QWidget(window) {
    setObjectName(QStringLiteral("readOnlyFilePreviewPage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), chatScheme().onSurface, 22));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(back);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setText(file.name);
    bar->addWidget(name, 1);
    column->addLayout(bar);
    _viewer = new ReadOnlyFileViewer(1, this);
    column->addWidget(_viewer, 1);
    _viewer->openFile(file.path);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool ReadOnlyFilePreviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora

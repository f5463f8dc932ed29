#include "quintarel/widgets/fallback_file_detail_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"

namespace quintarel {

FallbackFileDetailPanel::FallbackFileDetailPanel(MurnFileDetailOptions options, QWidget* parent)
    : MurnFileDetailPanel(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("murnFileDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("文件预览（只读）"), this);
    title->setTextFormat(Qt::PlainText);
    header->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("detailClose"));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(
        framework::kitIcon(QStringLiteral("close"), velmora::chatScheme().onSurfaceVariant, 18));
    connect(close, &QToolButton::clicked, this, [this] {
        if (_options.onClose) _options.onClose();
    });
    header->addWidget(close);
    column->addLayout(header);
    _viewer = new velmora::ReadOnlyFileViewer(_options.maxTabs, this);
    column->addWidget(_viewer, 1);
}

void FallbackFileDetailPanel::_openEntry(const MurnFileEntry& entry) {
    if (entry.isDir) return;
    _viewer->openFile(entry.path);
}

}  // namespace quintarel

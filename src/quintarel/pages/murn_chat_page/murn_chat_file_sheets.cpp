#include "quintarel/pages/murn_chat_page/murn_chat_file_sheets.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_host.h"
#include "quintarel/pages/murn_chat_page/murn_workspace_picker_actions.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"

namespace quintarel {

namespace {

// The sheet's body: a header row (icon, plain-text title, close button), a divider and `panel`.
// The close button's object name is "sheetClose".
QWidget* sheetBody(const QString& icon, const QString& title, QWidget* panel, QToolButton** close) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 0, 12, 8);
    auto* header = new QHBoxLayout;
    auto* glyph = new QLabel(body);
    glyph->setPixmap(framework::kitIconPixmap(icon, scheme.primary, 20, body->devicePixelRatioF()));
    header->addWidget(glyph);
    auto* name = new QLabel(body);
    name->setObjectName(QStringLiteral("sheetTitle"));
    name->setTextFormat(Qt::PlainText);
    name->setText(title);
    QFont font = name->font();
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    header->addWidget(name, 1);
    *close = new QToolButton(body);
    (*close)->setObjectName(QStringLiteral("sheetClose"));
    (*close)->setAutoRaise(true);
    (*close)->setToolTip(QStringLiteral("关闭"));
    (*close)->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 20));
    header->addWidget(*close);
    column->addLayout(header);
    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outlineVariant.name()));
    column->addWidget(divider);
    panel->setParent(body);
    column->addWidget(panel, 1);
    return body;
}

// The sheet closes from its button and when the page goes (it lives on the window).
void closeWithPage(framework::BottomSheetOverlay* sheet, QToolButton* close, QWidget* page) {
    QObject::connect(close, &QToolButton::clicked, sheet, &framework::BottomSheetOverlay::close);
    QObject::connect(page, &QObject::destroyed, sheet, &framework::BottomSheetOverlay::close);
}

}  // namespace

framework::BottomSheetOverlay* _showFileBrowserSheet(MurnChatPageHost& host) {
    if (!host.murn()) return nullptr;
    QPointer<QWidget> page = host.pageWidget();
    auto sheet = std::make_shared<QPointer<framework::BottomSheetOverlay>>();
    MurnWorkspaceBrowserPanel* browser = MurnWorkspaceBrowserPanel::create(
        host.browserPanels().get(),
        murnBrowserInputs(host,
                          [&host, page, sheet](MurnFileEntry entry) {
                              if (entry.isDir || !page) return;
                              if (*sheet) (*sheet)->close();
                              host.setSelectedFilePath(entry.path);
                              _showFileDetailSheet(host, entry);
                          }),
        nullptr);
    QToolButton* close = nullptr;
    QWidget* body =
        sheetBody(QStringLiteral("folder_open"), QStringLiteral("工作区文件"), browser, &close);
    *sheet = framework::BottomSheetOverlay::open(page, body, {0.75, 0.3, 0.95});
    closeWithPage(*sheet, close, page);
    return *sheet;
}

framework::BottomSheetOverlay* _showFileDetailSheet(MurnChatPageHost& host,
                                                    const MurnFileEntry& entry) {
    QPointer<QWidget> page = host.pageWidget();
    auto sheet = std::make_shared<QPointer<framework::BottomSheetOverlay>>();
    MurnFileDetailOptions options;
    options.maxTabs = 8;
    options.onClose = [sheet] {
        if (*sheet) (*sheet)->close();
    };
    MurnFileDetailPanel* detail =
        MurnFileDetailPanel::create(host.fileDetailPanels().get(), std::move(options), nullptr);
    QToolButton* close = nullptr;
    QWidget* body =
        sheetBody(QStringLiteral("description"), QFileInfo(entry.path).fileName(), detail, &close);
    *sheet = framework::BottomSheetOverlay::open(page, body, {0.85, 0.3, 0.95});
    closeWithPage(*sheet, close, page);
    QObject::connect(*sheet, &framework::BottomSheetOverlay::closed, page,
                     [&host] { host.setSelectedFilePath(std::nullopt); });
    QPointer<MurnFileDetailPanel> panel = detail;
    QTimer::singleShot(0, detail, [panel, entry] {
        if (panel) panel->_openEntry(entry);
    });
    return *sheet;
}

}  // namespace quintarel

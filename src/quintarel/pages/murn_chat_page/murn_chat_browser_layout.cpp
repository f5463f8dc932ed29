#include "quintarel/pages/murn_chat_page/murn_chat_browser_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_host.h"
#include "quintarel/pages/murn_chat_page/murn_workspace_picker_actions.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"

namespace quintarel {

namespace {

constexpr int kBrowserWidth = 260;
constexpr int kShadow = 4;
constexpr qreal kRadius = 12;

// Paints its own outline and a soft shadow in its margins (a graphics effect would repaint the
// whole chat through a pixmap on every streamed frame); the content sits inside the outline.
class PanelCard final : public QWidget {
public:
    PanelCard(QWidget* content, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("panelCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kShadow + 1, kShadow, kShadow + 1, kShadow + 2);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow - 1, -kShadow, -kShadow - 1);
        for (int i = kShadow; i > 0; --i) {
            QColor shade = scheme.shadow;
            shade.setAlphaF(0.025f * float(kShadow - i + 1));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), kRadius + i, kRadius + i);
        }
        QColor outline = scheme.outlineVariant;
        outline.setAlphaF(0.6f);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(scheme.surface);
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

}  // namespace

QWidget* MurnChatBrowserLayout::_panelCard(QWidget* content, QWidget* parent) {
    return new PanelCard(content, parent);
}

MurnChatBrowserLayout::MurnChatBrowserLayout(MurnChatPageHost& host, QWidget* chatPanel,
                                             QWidget* parent)
    : QWidget(parent), _host(host) {
    setObjectName(QStringLiteral("murnBrowserLayout"));
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(8, 4, 8, 8);
    _row->setSpacing(4);
    _browser = MurnWorkspaceBrowserPanel::create(
        _host.browserPanels().get(),
        murnBrowserInputs(_host, [this](MurnFileEntry entry) { openFile(std::move(entry)); }),
        nullptr);
    QWidget* browserCard = _panelCard(_browser, this);
    browserCard->setFixedWidth(kBrowserWidth);
    _row->addWidget(browserCard);
    _chatCard = _panelCard(chatPanel, this);
    _row->addWidget(_chatCard, 1);
    refresh();
}

void MurnChatBrowserLayout::openFile(MurnFileEntry entry) {
    if (entry.isDir) return;
    _host.setSelectedFilePath(entry.path);
    // After the page's rebuild made the detail panel.
    QTimer::singleShot(0, this, [this, entry] {
        if (_detail) _detail->_openEntry(entry);
    });
}

void MurnChatBrowserLayout::refresh() {
    _browser->setInputs(
        murnBrowserInputs(_host, [this](MurnFileEntry entry) { openFile(std::move(entry)); }));
    const bool selected = _host.selectedFilePath().has_value();
    if (selected && !_detail) {
        MurnFileDetailOptions options;
        options.maxTabs = 8;
        options.onClose = [this] { _host.setSelectedFilePath(std::nullopt); };
        _detail = MurnFileDetailPanel::create(_host.fileDetailPanels().get(), std::move(options),
                                              nullptr);
        _detailCard = _panelCard(_detail, this);
        _row->insertWidget(1, _detailCard, 5);
    } else if (!selected && _detailCard) {
        // Later: the panel's own close button may have asked for this.
        _detailCard->hide();
        _row->removeWidget(_detailCard);
        _detailCard->deleteLater();
        _detailCard = nullptr;
        _detail = nullptr;
    }
    _row->setStretchFactor(_chatCard, selected ? 3 : 1);
}

}  // namespace quintarel

#include "quintarel/widgets/hub/detail_panels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/install_button.h"
#include "quintarel/widgets/hub/market_skill_card.h"
#include "quintarel/widgets/hub/murn_install_picker.h"
#include "quintarel/widgets/hub/plugin_card.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

const QColor kDetailGrey = QColor::fromRgba(0xFF757575);
const QColor kDetailDivider = QColor::fromRgba(0xFFE0E0E0);

QFrame* detailDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    return line;
}

// Header: tile, name (with an optional badge), the grey line under it, a close button.
QWidget* detailHeader(const HubStyle& tile, const QString& name, QWidget* badge,
                      const QString& subline, const std::function<void()>& onClose,
                      QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 8, 12);
    row->setSpacing(10);
    row->addWidget(hubIconTile(tile, 40, 22, 10, 0.12, header), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    QLabel* title = hubText(name, 15, QColor::fromRgba(0xFF1A1A1A), 700, header);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("hubDetailName"));
    nameRow->addWidget(title, 1);
    if (badge) nameRow->addWidget(badge, 0, Qt::AlignVCenter);
    texts->addLayout(nameRow);
    QLabel* sub = hubText(subline, 12, kDetailGrey, 400, header);
    sub->setObjectName(QStringLiteral("hubDetailSubline"));
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("hubDetailClose"));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), kDetailGrey, 20));
    QObject::connect(close, &QToolButton::clicked, header, [onClose] {
        if (onClose) onClose();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QScrollArea* detailBody(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

widgets::DriskMarkdown* detailMarkdown(const QString& text, const QString& name, QWidget* parent) {
    auto* markdown = new widgets::DriskMarkdown(parent);
    markdown->setObjectName(name);
    markdown->setContent(text);
    return markdown;
}

QWidget* infoRow(const QString& icon, const QString& label, const QString& value,
                 const QString& name, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(hubIcon(icon, kDetailGrey, 14, row), 0, Qt::AlignTop);
    line->addWidget(hubText(label + QStringLiteral(": "), 13, kDetailGrey, 400, row), 0,
                    Qt::AlignTop);
    QLabel* text = hubText(value, 13, QColor::fromRgba(0xFF333333), 400, row);
    text->setWordWrap(true);
    text->setObjectName(name + QStringLiteral(":value"));
    line->addWidget(text, 1);
    return row;
}

QWidget* footerFrame(QWidget* parent, QVBoxLayout** column) {
    auto* footer = new QWidget(parent);
    *column = new QVBoxLayout(footer);
    (*column)->setContentsMargins(16, 10, 16, 14);
    (*column)->setSpacing(8);
    return footer;
}

}  // namespace

QString SkillDetailPanel::_formatDate(const QDateTime& date) {
    const QDate day = date.date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString PluginDetailPanel::_formatDate(qint64 epochMs) {
    return SkillDetailPanel::_formatDate(QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime());
}

SkillDetailPanel::SkillDetailPanel(MarketSkillDetail detail, HubDetailActions actions,
                                   HubServices services, QWidget* parent)
    : QWidget(parent), _detail(std::move(detail)), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("skillDetailPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#skillDetailPanel{background:white;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QLabel* badge = nullptr;
    if (_detail.badgeType) {
        const HubBadge style = detailBadgeStyle(*_detail.badgeType);
        badge = hubPill(style.label, style.color, 0.10, 12, 600, 4, this);
        badge->setObjectName(QStringLiteral("hubDetailBadge"));
    }
    column->addWidget(detailHeader(
        hubCategoryStyle(_detail.category), _detail.displayName, badge,
        QStringLiteral("v") + _detail.version + QStringLiteral(" · ") + _detail.authorName,
        _actions.onClose, this));
    column->addWidget(detailDivider(this));

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(10);
    if (!_detail.tags.isEmpty()) {
        auto* tags = new QWidget(content);
        tags->setObjectName(QStringLiteral("hubDetailTags"));
        auto* flow = new framework::FlowLayout(6, 6, tags);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (const QString& tag : _detail.tags)
            flow->addWidget(hubPill(QStringLiteral("#") + tag, framework::AppColors::mainColor(),
                                    0.08, 12, 400, 4, tags));
        body->addWidget(tags);
    }
    body->addWidget(detailMarkdown(_detail.content, QStringLiteral("hubDetailContent"), content));
    if (_detail.changelog) {
        body->addWidget(detailDivider(content));
        QLabel* heading =
            hubText(QStringLiteral("更新记录"), 14, QColor::fromRgba(0xFF1A1A1A), 600, content);
        heading->setObjectName(QStringLiteral("hubDetailChangelogTitle"));
        body->addWidget(heading);
        body->addWidget(
            detailMarkdown(*_detail.changelog, QStringLiteral("hubDetailChangelog"), content));
    }
    body->addStretch(1);
    column->addWidget(detailBody(content, this), 1);

    column->addWidget(detailDivider(this));
    QVBoxLayout* footerColumn = nullptr;
    column->addWidget(footerFrame(this, &footerColumn));
    auto* meta = new QHBoxLayout;
    meta->setSpacing(4);
    meta->addWidget(hubIcon(QStringLiteral("download"), kDetailGrey, 14, this));
    QLabel* installs =
        hubText(QStringLiteral("安装 ") + MarketSkillCard::_formatCount(_detail.installCount), 12,
                kDetailGrey, 400, this);
    installs->setObjectName(QStringLiteral("hubDetailInstalls"));
    meta->addWidget(installs);
    meta->addSpacing(12);
    meta->addWidget(hubIcon(QStringLiteral("access_time"), kDetailGrey, 14, this));
    QLabel* date = hubText(_formatDate(_detail.updatedAt.value_or(_detail.publishedAt)), 12,
                           kDetailGrey, 400, this);
    date->setObjectName(QStringLiteral("hubDetailDate"));
    meta->addWidget(date);
    meta->addStretch(1);
    footerColumn->addLayout(meta);
    _install = new InstallButton(_detail.installState, _actions.onInstall, _actions.onUninstall,
                                 false, this);
    _install->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    footerColumn->addWidget(_install);
    if (services.skills) {
        _otherMurn = new QPushButton(QStringLiteral("安装到其他 Murn"), this);
        _otherMurn->setObjectName(QStringLiteral("hubInstallOtherMurn"));
        _otherMurn->setFixedHeight(36);
        _otherMurn->setIcon(
            framework::kitIcon(QStringLiteral("add"), framework::AppColors::mainColor(), 16));
        connect(_otherMurn, &QPushButton::clicked, this,
                [this, services] { MurnInstallPicker::open(this, _detail, services); });
        footerColumn->addWidget(_otherMurn);
    }
}

PluginDetailPanel::PluginDetailPanel(HubPluginItem item, HubDetailActions actions, QWidget* parent)
    : QWidget(parent), _item(std::move(item)), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("pluginDetailPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pluginDetailPanel{background:white;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString group =
        _item.groupId && !_item.groupId->isEmpty() ? *_item.groupId : QStringLiteral("通用");
    column->addWidget(
        detailHeader(PluginCard::tileStyle(_item), _item.displayName(), nullptr,
                     QStringLiteral("v") + _item.version + QStringLiteral("  ·  ") + group,
                     _actions.onClose, this));
    column->addWidget(detailDivider(this));

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(10);
    if (_item.description && !_item.description->isEmpty()) {
        QLabel* description =
            hubText(*_item.description, 13, QColor::fromRgba(0xFF333333), 400, content);
        description->setWordWrap(true);
        description->setObjectName(QStringLiteral("hubDetailDescription"));
        body->addWidget(description);
    }
    body->addWidget(infoRow(QStringLiteral("label"), QStringLiteral("工具箱 ID"), _item.pluginId,
                            QStringLiteral("hubInfo:id"), content));
    if (_item.sizeBytes.value_or(0) > 0)
        body->addWidget(infoRow(QStringLiteral("folder_zip"), QStringLiteral("大小"),
                                _item.sizeLabel(), QStringLiteral("hubInfo:size"), content));
    const QList<QString> platforms = _item.allowedPlatforms();
    if (!platforms.isEmpty())
        body->addWidget(infoRow(QStringLiteral("phone_iphone"), QStringLiteral("支持平台"),
                                QStringList(platforms).join(QStringLiteral(", ")),
                                QStringLiteral("hubInfo:platforms"), content));
    const QList<QString> capabilities = _item.requiredCapabilities();
    if (!capabilities.isEmpty()) {
        QLabel* heading =
            hubText(QStringLiteral("所需能力"), 13, QColor::fromRgba(0xFF1A1A1A), 600, content);
        heading->setObjectName(QStringLiteral("hubDetailCapabilities"));
        body->addWidget(heading);
        auto* tags = new QWidget(content);
        auto* flow = new framework::FlowLayout(6, 6, tags);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QColor main = framework::AppColors::mainColor();
        for (const QString& capability : capabilities) {
            QLabel* tag = hubPill(capability, main, 0.08, 12, 400, 4, tags);
            tag->setStyleSheet(tag->styleSheet().replace(
                QStringLiteral("padding:"),
                QStringLiteral("border:1px solid rgba(%1,%2,%3,0.2);padding:")
                    .arg(main.red())
                    .arg(main.green())
                    .arg(main.blue())));
            flow->addWidget(tag);
        }
        body->addWidget(tags);
    }
    if (_item.createdAt) {
        QLabel* published = hubText(QStringLiteral("发布于 ") + _formatDate(*_item.createdAt), 12,
                                    kDetailGrey, 400, content);
        published->setObjectName(QStringLiteral("hubDetailPublished"));
        body->addWidget(published);
    }
    body->addStretch(1);
    column->addWidget(detailBody(content, this), 1);
    column->addWidget(detailDivider(this));
    QVBoxLayout* footerColumn = nullptr;
    column->addWidget(footerFrame(this, &footerColumn));
    _install = new InstallButton(_item.installState, _actions.onInstall, _actions.onUninstall,
                                 false, this);
    _install->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    footerColumn->addWidget(_install);
}

namespace {

// The panel's actions close the sheet first, then run the host's.
HubDetailActions sheetActions(QPointer<framework::BottomSheetOverlay>* sheet,
                              std::function<void()> onInstall, std::function<void()> onUninstall) {
    const auto closeThen = [sheet](std::function<void()> action) {
        return [sheet, action = std::move(action)] {
            if (*sheet) (*sheet)->close();
            if (action) action();
        };
    };
    return {.onInstall = closeThen(std::move(onInstall)),
            .onUninstall = closeThen(std::move(onUninstall)),
            .onClose = closeThen({})};
}

framework::BottomSheetOverlay* openSheet(QWidget* context, QWidget* panel,
                                         QPointer<framework::BottomSheetOverlay>* handle,
                                         framework::BottomSheetOverlay::Shares shares) {
    framework::BottomSheetOverlay* sheet = framework::BottomSheetOverlay::open(
        context, panel, shares, {.topRadius = 16, .background = QColor(Qt::white)});
    *handle = sheet;
    QObject::connect(sheet, &QObject::destroyed, [handle] { delete handle; });
    return sheet;
}

}  // namespace

framework::BottomSheetOverlay* SkillDetailBottomSheet::open(QWidget* context,
                                                            MarketSkillDetail detail,
                                                            std::function<void()> onInstall,
                                                            std::function<void()> onUninstall,
                                                            HubServices services) {
    auto* handle = new QPointer<framework::BottomSheetOverlay>;
    auto* panel = new SkillDetailPanel(
        std::move(detail), sheetActions(handle, std::move(onInstall), std::move(onUninstall)),
        std::move(services));
    return openSheet(context, panel, handle, {.initial = 0.75, .minimum = 0.4, .maximum = 0.95});
}

framework::BottomSheetOverlay* PluginDetailBottomSheet::open(QWidget* context, HubPluginItem item,
                                                             std::function<void()> onInstall,
                                                             std::function<void()> onUninstall) {
    auto* handle = new QPointer<framework::BottomSheetOverlay>;
    auto* panel = new PluginDetailPanel(
        std::move(item), sheetActions(handle, std::move(onInstall), std::move(onUninstall)));
    return openSheet(context, panel, handle, {.initial = 0.65, .minimum = 0.35, .maximum = 0.92});
}

}  // namespace quintarel

#include "framework/widgets/nav/list_nav_widget.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/decorated_box.h"
#include "framework/widgets/small_display_widgets.h"

namespace framework {

QString navTableTypeLabel(std::optional<qint64> tableType) {
    switch (tableType.value_or(15)) {
        case 1:
            return QStringLiteral("启动器");
        case 2:
            return QStringLiteral("方案");
        case 3:
            return QStringLiteral("主题");
        case 4:
            return QStringLiteral("场景");
        case 5:
        case 9:
        case 26:
            return QStringLiteral("控制");
        case 7:
            return QStringLiteral("工具");
        case 8:
            return QStringLiteral("任务");
        case 10:
            return QStringLiteral("问卷");
        case 13:
            return QStringLiteral("模块");
        case 14:
            return QStringLiteral("访谈");
        case 25:
            return QStringLiteral("工作流");
        case 27:
            return QStringLiteral("管线");
        case 28:
            return QStringLiteral("比较");
        case 29:
            return QStringLiteral("代理");
        case 41:
            return QStringLiteral("全周期");
        case 42:
            return QStringLiteral("客户");
        case 43:
            return QStringLiteral("养成");
        case 44:
            return QStringLiteral("学习");
        case 45:
            return QStringLiteral("应用");
        case 46:
            return QStringLiteral("决策");
        case 47:
            return QStringLiteral("质控");
        default:
            // Kept as it has always read: callers may compare against it.
            return QStringLiteral("none");
    }
}

ListNavItemWidget::ListNavItemWidget(NavContentNodeData data, NavTapCallback onTap, QWidget* parent)
    : QWidget(parent), _data(std::move(data)) {
    const KitColors& k = AppTheme::tokens().kit;
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _image = new CommonImageView(_data.img, std::nullopt, std::nullopt, 48, 48, 24, BoxFit::cover);
    row->addWidget(_image, 0, Qt::AlignVCenter);
    row->addSpacing(15);

    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    _title = new ElidedLabel(_data.text, 1);
    _title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    column->addWidget(_title);
    if (_data.intro && !_data.intro->isEmpty()) {
        column->addSpacing(4);
        _intro = new ElidedLabel(*_data.intro, 2);
        _intro->setStyleSheet(
            QStringLiteral("font-size: 14px; color: %1;").arg(k.grey.name(QColor::HexArgb)));
        column->addWidget(_intro);
    }
    column->addSpacing(8);
    _tag = new QLabel(navTableTypeLabel(_data.tableType));
    _tag->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 700; color: %1;")
                            .arg(k.tagText.name(QColor::HexArgb)));
    BoxDecoration tagBox;
    tagBox.fill = [] { return colorWithAlpha(AppTheme::tokens().kit.orangeAccent, 40); };
    tagBox.radii = CornerRadii::all(1);
    tagBox.padding = QMargins(8, 2, 8, 2);
    auto* tagRow = new QHBoxLayout();
    tagRow->addWidget(new DecoratedBox(_tag, std::move(tagBox)));
    tagRow->addStretch(1);
    column->addLayout(tagRow);
    row->addLayout(column, 1);
    row->addSpacing(10);

    _star = new QLabel();
    _star->setPixmap(kitIconPixmap(QStringLiteral("star"), k.orange, 28, devicePixelRatioF()));
    auto* opacity = new QGraphicsOpacityEffect(_star);
    opacity->setOpacity(starOpacity());
    _star->setGraphicsEffect(opacity);
    row->addWidget(_star, 0, Qt::AlignVCenter);
    row->addSpacing(5);
    _starCount = new QLabel(QString::number(_data.stars));
    _starCount->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: %1;")
                                  .arg(k.grey.name(QColor::HexArgb)));
    row->addWidget(_starCount, 0, Qt::AlignVCenter);

    const NavContentNodeData& d = _data;
    _card = new CommonCard(content, [onTap, d] {
        if (onTap) {
            onTap(int(d.tableType.value_or(15)), int(d.jsonId.value_or(0)),
                  int(d.contentType.value_or(11)), int(d.modeType));
        }
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 0, 5, 5);
    outer->addWidget(_card);
}

double ListNavItemWidget::starOpacity() const { return qBound(0.0, _data.stars * 0.2, 1.0); }

ListNavWidget::ListNavWidget(NavCategory category, NavTapCallback onTap, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    _heading = new ElidedLabel(category.text, 1);
    _heading->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    auto* headingBox = new QVBoxLayout();
    headingBox->setContentsMargins(20, 10, 0, 0);
    headingBox->addWidget(_heading);
    column->addLayout(headingBox);
    for (const NavContentNodeData& entry : category.list) {
        auto* item = new ListNavItemWidget(entry, onTap);
        // 5 around each card on top of the card's own spacing.
        item->layout()->setContentsMargins(10, 5, 10, 10);
        _items.append(item);
        column->addWidget(item);
    }
}

}  // namespace framework

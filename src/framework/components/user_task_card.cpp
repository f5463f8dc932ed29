#include "framework/components/user_task_card.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/components/card_footer_strip.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/common_image_view.h"

namespace framework {

UserTaskCard::UserTaskCard(UserTask task, std::function<void()> onTap,
                           std::function<void(int)> onAction, QString label, bool labelAsTag,
                           QWidget* parent)
    : CommonContainer(new QWidget(), 300,
                      {.height = 165, .margin = 10, .noBorder = true, .padding = 0, .radius = 15},
                      parent) {
    const ThemeTokens& t = AppTheme::tokens();
    const KitColors& k = t.kit;
    auto* column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(15, 15, 15, 0);
    header->setSpacing(10);
    if (!task.img.isEmpty()) {
        header->addWidget(
            new CommonImageView(task.img, std::nullopt, std::nullopt, 64, 64, 32, BoxFit::fill));
    } else {
        _placeholder = true;
        auto* mark = new QLabel();
        mark->setPixmap(kitIconPixmap(QStringLiteral("task_alt"),
                                      colorWithAlpha(t.primaryColor, 200), 32,
                                      devicePixelRatioF()));
        mark->setAlignment(Qt::AlignCenter);
        BoxDecoration circle;
        circle.fill = [] { return colorWithAlpha(AppTheme::tokens().primaryColor, 25); };
        circle.radii = CornerRadii::all(32);
        header->addWidget(new DecoratedBox(mark, std::move(circle), 64, 64));
    }
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    _title = new ElidedLabel(task.text, 1);
    _title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 700;"));
    texts->addWidget(_title);
    auto* tagRow = new QHBoxLayout();
    tagRow->setSpacing(0);
    tagRow->addWidget(contentCardTag(task.typeName(), &_tags));
    tagRow->addWidget(contentCardTag(UserTask::typeNameOf(task.parentType), &_tags));
    const QString required = task.timer < 1 ? QStringLiteral("∞") : QString::number(task.timer);
    tagRow->addWidget(
        contentCardTag(QString::number(task.finishTimer) + QStringLiteral("/") + required, &_tags));
    tagRow->addStretch(1);
    texts->addLayout(tagRow);
    header->addLayout(texts, 1);
    column->addLayout(header);
    column->addSpacing(20);

    auto* strip = new CardFooterStrip(225, 15);
    _time =
        new ElidedLabel(task.status == 3 ? task.latelyFinishTimeStr() : task.validTimeRange(), 1);
    _time->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;")
                             .arg(colorWithOpacity(k.black, 0.54).name(QColor::HexArgb)));
    strip->row()->addWidget(_time, 1);
    if (labelAsTag) {
        QList<QLabel*> labels;
        strip->row()->addWidget(contentCardTag(label, &labels, colorWithAlpha(t.primaryColor, 50),
                                               colorWithOpacity(k.black, 0.54)));
        _labelTag = labels.first();
    } else {
        auto* button = contentCardButton(label, {});
        if (onTap) connect(button, &QPushButton::clicked, this, onTap);
        _labelButton = button;
        strip->row()->addWidget(button);
    }
    if (task.status != 3) {
        const bool discarded = task.status == 0;
        _actionIcon = discarded ? QStringLiteral("lock_open") : QStringLiteral("delete");
        auto* action = new QToolButton();
        action->setAutoRaise(true);
        action->setIcon(kitIcon(_actionIcon, colorWithAlpha(discarded ? k.blue : k.red, 125), 24));
        action->setIconSize(QSize(24, 24));
        const int code = discarded ? 2 : 0;
        if (onAction)
            connect(action, &QToolButton::clicked, this, [onAction, code] { onAction(code); });
        _actionButton = action;
        strip->row()->addWidget(action);
    }
    column->addWidget(strip);
    column->addStretch(1);
}

}  // namespace framework

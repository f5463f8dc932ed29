#include "client/features/project/nav_category_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/components/nav_content_item_card.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

QScrollArea* pickerScroll(Qt::Orientation orientation) {
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (orientation == Qt::Horizontal) {
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    }
    return scroll;
}

}  // namespace

NavCategoryPicker::NavCategoryPicker(const QList<framework::NavCategory>& categories,
                                     NavCategoryPickerOptions o, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (categories.isEmpty()) {
        outer->addWidget(new framework::Empty(QStringLiteral("暂无数据")));
        return;
    }
    const auto& kit = framework::AppTheme::tokens().kit;
    auto* column = new QWidget();
    auto* cards = new QVBoxLayout(column);
    for (const framework::NavCategory& category : categories) {
        auto* body = new QWidget();
        auto* layout = new QVBoxLayout(body);
        auto* head = new QHBoxLayout();
        auto* icon = new QLabel(body);
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("calendar_month"), kit.grey, 20));
        head->addWidget(icon);
        auto* title = new QLabel(category.text, body);
        title->setTextFormat(Qt::PlainText);
        title->setObjectName(QStringLiteral("categoryTitle"));
        head->addWidget(title, 1);
        if (o.rowTrailing) head->addWidget(o.rowTrailing(category));
        layout->addLayout(head);
        auto* line = new QFrame(body);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
        if (category.list.isEmpty()) {
            layout->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {.paddingTop = 10}));
        } else {
            auto* row = new QWidget();
            auto* entries = new QHBoxLayout(row);
            entries->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            for (const framework::NavContentNodeData& entry : category.list) {
                framework::NavContentItemCardOptions cardOptions;
                cardOptions.buttonText = QStringLiteral("批量下发");
                cardOptions.showButton = bool(o.onEntryAction);
                cardOptions.width = 300;
                cardOptions.margin = 10;
                cardOptions.bgColor = kit.white;
                cardOptions.buttonTextColor = kit.blue;
                auto* card = new framework::NavContentItemCard(entry, cardOptions);
                if (QPushButton* action = card->actionButton()) {
                    action->setEnabled(!o.entryActionEnabled || o.entryActionEnabled(entry));
                    connect(action, &QPushButton::clicked, card,
                            [onAction = o.onEntryAction, entry] { onAction(entry); });
                }
                entries->addWidget(card, 0, Qt::AlignTop);
            }
            entries->addStretch(1);
            auto* scroll = pickerScroll(Qt::Horizontal);
            scroll->setWidget(row);
            // The row keeps its cards' height, with room for the bar a long row brings.
            scroll->setFixedHeight(row->sizeHint().height() +
                                   scroll->horizontalScrollBar()->sizeHint().height());
            layout->addWidget(scroll);
        }
        auto* section = new framework::CommonContainer(body, 0, {.margin = double(o.cardMargin)});
        // Sections keep their height; the page scrolls instead of squeezing them.
        section->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        cards->addWidget(section);
    }
    cards->addStretch(1);
    auto* scroll = pickerScroll(Qt::Vertical);
    scroll->setWidget(column);
    outer->addWidget(scroll);
}

}  // namespace client

#include "widgets/device/task_state_legend.h"

#include <QHBoxLayout>
#include <QLabel>

#include "framework/constants/app_colors.h"

namespace widgets {

TaskStateLegend::TaskStateLegend(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    for (const auto& [name, color] :
         {std::pair{QStringLiteral("已完成"), QColor(0xFF4CAF50)},
          std::pair{QStringLiteral("逾期完成"), QColor(0xFFFFAB40)},
          std::pair{QStringLiteral("待完成"), QColor(0xFF9E9E9E)},
          std::pair{QStringLiteral("未完成"), framework::unDoneColor()}}) {
        auto* entry = new QHBoxLayout;
        entry->setSpacing(8);
        auto* text = new QLabel(name, this);
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        text->setStyleSheet(QStringLiteral("color: black;"));
        entry->addWidget(text);
        auto* swatch = new QLabel(this);
        swatch->setObjectName(name);
        swatch->setFixedSize(10, 10);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 2px;").arg(color.name(QColor::HexArgb)));
        entry->addWidget(swatch);
        row->addLayout(entry);
    }
    row->addStretch(1);
}

}  // namespace widgets

#include "client/features/subject/profile/user_data_header.h"

#include <QHBoxLayout>
#include <QLabel>

#include "framework/constants/app_colors.h"
#include "framework/widgets/containers.h"

namespace client {

namespace {

QLabel* headerText(const QString& text, int width) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: white;"));
    if (width > 0) {
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignCenter);
    }
    return label;
}

}  // namespace

HUserDataHeader::HUserDataHeader(QWidget* parent) : QWidget(parent) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(20);
    row->addWidget(headerText(QStringLiteral("名称"), 0), 1);
    row->addWidget(headerText(QStringLiteral("类型"), kTypeWidth));
    row->addWidget(headerText(QStringLiteral("完成时间"), kTimeWidth));
    row->addWidget(headerText(QStringLiteral("操作"), kActionWidth));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(line, 0,
                                                    {.color = framework::AppColors::mainColor(),
                                                     .margin = 4,
                                                     .noBorder = true,
                                                     .padding = 5,
                                                     .radius = 0}));
}

}  // namespace client

#include "client/features/subject/exports/export_filter_popup.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/text_input_box.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/text_fields.h"

namespace client {

namespace {

QLabel* popupText(const QString& text, const QString& color, int size) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; font-weight: bold;").arg(color).arg(size));
    return label;
}

QWidget* popupContent() {
    auto* exclude =
        new framework::UnderlineTextField(QStringLiteral("输入需要过滤的任务关键词"), 1);
    exclude->setObjectName(QStringLiteral("exclude"));
    auto* include =
        new framework::UnderlineTextField(QStringLiteral("输入需要导出的任务关键词"), 1);
    include->setObjectName(QStringLiteral("include"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(10);
    column->addWidget(
        popupText(QStringLiteral("是否包含常驻任务数据？"), QStringLiteral("blue"), 20));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 31); border: none;"));
    column->addWidget(divider);
    const QString green = QStringLiteral("#7BB662");
    column->addWidget(
        popupText(QStringLiteral("如需过滤特定任务，请输入关键词，按空格分隔。"), green, 18));
    exclude->setFixedWidth(300);
    column->addWidget(exclude, 0, Qt::AlignHCenter);
    column->addWidget(
        popupText(QStringLiteral("如仅导出特定任务，请输入关键词，按空格分隔。"), green, 18));
    include->setFixedWidth(300);
    column->addWidget(include, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return new framework::CommonContainer(body, 350, {.height = 350});
}

}  // namespace

ExportFilterPopup::ExportFilterPopup(OnConfirm onConfirm, QWidget* parent)
    : framework::CommonAlertDialog(
          popupContent(),
          {new QPushButton(QStringLiteral("不含常驻任务")),
           new framework::TextElevatedButton(QStringLiteral("含常驻任务"), {})},
          new QLabel(QStringLiteral("<b>选择导出选项</b>")), parent),
      _onConfirm(std::move(onConfirm)),
      _exclude(findChild<framework::UnderlineTextField*>(QStringLiteral("exclude"))),
      _include(findChild<framework::UnderlineTextField*>(QStringLiteral("include"))) {
    setObjectName(QStringLiteral("exportFilterPopup"));
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("不含常驻任务")) {
            button->setFlat(true);
            connect(button, &QPushButton::clicked, this, [this] { confirm(false); });
        } else if (button->text() == QStringLiteral("含常驻任务")) {
            button->setEnabled(true);  // made before this dialog could take its press
            connect(button, &QPushButton::clicked, this, [this] { confirm(true); });
        }
    }
}

QStringList ExportFilterPopup::keywordsOf(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

void ExportFilterPopup::confirm(bool resident) {
    if (_confirmed) return;
    _confirmed = true;
    const QStringList exclude = keywordsOf(_exclude->input()->text());
    const QStringList include = keywordsOf(_include->input()->text());
    if (_onConfirm) _onConfirm(exclude, include, resident);
    pop(resident);
}

}  // namespace client

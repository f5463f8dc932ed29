#include "velmora/widgets/decision/doom_loop_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "velmora/widgets/common/dialog_answer.h"

namespace velmora {

namespace {

const QColor kWarningOrange(0xFF, 0x98, 0x00);

QLabel* warningIcon(QWidget* parent) {
    auto* icon = new QLabel(parent);
    QPixmap pixmap =
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24);
    // Tinted orange whatever the platform's warning icon looks like.
    QPixmap tinted(pixmap.size());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.drawPixmap(0, 0, pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), kWarningOrange);
    painter.end();
    icon->setPixmap(tinted);
    icon->setObjectName(QStringLiteral("doomLoopWarningIcon"));
    return icon;
}

}  // namespace

DoomLoopDialog::DoomLoopDialog(const DoomLoopResult& result, QWidget* parent)
    : ModalLayerDialog(parent) {
    setModal(true);
    setWindowTitle(QStringLiteral("检测到重复调用"));
    auto* layout = new QVBoxLayout(panel());

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    titleRow->addWidget(warningIcon(this));
    auto* title = new QLabel(QStringLiteral("检测到重复调用"), this);
    title->setProperty("kitRole", "dialogTitle");
    titleRow->addWidget(title);
    titleRow->addStretch();
    layout->addLayout(titleRow);

    auto* content = new QVBoxLayout();
    content->setSpacing(0);
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content->addWidget(new QLabel(
        QStringLiteral("工具 \"%1\" 已连续调用 %2 次").arg(result.toolName).arg(result.count),
        this));
    content->addSpacing(8);
    content->addWidget(new QLabel(QStringLiteral("阈值: %1").arg(result.threshold), this));
    content->addSpacing(16);
    auto* warning = new QLabel(QStringLiteral("这可能表明 Agent 陷入了死循环。"), this);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    content->addWidget(warning);
    content->addSpacing(8);
    content->addWidget(new QLabel(QStringLiteral("是否继续执行？"), this));
    layout->addLayout(content);

    auto* actions = new QHBoxLayout();
    actions->addStretch();
    _stop = new QPushButton(QStringLiteral("停止"), this);
    _continue = new QPushButton(QStringLiteral("继续"), this);
    actions->addWidget(_stop);
    actions->addWidget(_continue);
    layout->addLayout(actions);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(_stop, &QPushButton::clicked, this, &QDialog::reject);
    connect(_continue, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> DoomLoopDialog::ask(DoomLoopResult result) {
    auto* dialog = new DoomLoopDialog(result, dialogHostWindow());
    dialog->setLayerIfWindowShown();
    auto answer = openAndAwait(dialog);
    co_return co_await answer;
}

}  // namespace velmora

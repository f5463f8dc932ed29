#include "client/features/mode/research_user_mode_home.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

namespace client {

namespace {

const char* const kCapsuleStyle =
    "QPushButton { color: white; font-weight: bold; background: rgba(255,255,255,0.14);"
    " border: 1px solid rgba(255,255,255,0.25); border-radius: 16px; padding: %1; }"
    "QPushButton:hover { background: rgba(255,255,255,0.24); }";

QPushButton* capsule(const QString& objectName, const QString& label,
                     const std::function<void()>& action, bool compact, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("● ") + label, parent);
    button->setObjectName(objectName);
    button->setStyleSheet(
        QString::fromLatin1(kCapsuleStyle)
            .arg(compact ? QStringLiteral("6px 12px") : QStringLiteral("8px 18px")));
    button->setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (action) QObject::connect(button, &QPushButton::clicked, parent, action);
    return button;
}

// A rounded panel that runs `action` when clicked anywhere.
class TapPanel : public QWidget {
public:
    TapPanel(std::function<void()> action, QString style, QWidget* parent)
        : QWidget(parent), _action(std::move(action)) {
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(QStringLiteral("tapPanel"));
        setStyleSheet(QStringLiteral("#tapPanel { %1 }").arg(style));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _action) _action();
    }

private:
    std::function<void()> _action;
};

QLabel* whiteText(const QString& text, int size, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: white; font-size: %1px; %2")
                             .arg(size)
                             .arg(bold ? QStringLiteral("font-weight: bold;") : QString()));
    return label;
}

QWidget* buildLearningPanel(const QString& title, QWidget* stage,
                            const ResearchUserModeHome::Actions& actions, QWidget* parent) {
    auto* panel = new TapPanel({},
                               QStringLiteral("background: rgba(255,255,255,0.08);"
                                              " border-radius: 24px;"),
                               parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 16, 20, 16);
    column->addWidget(whiteText(QStringLiteral("AI 预问诊"), 20, true, panel));
    auto* middle = new QHBoxLayout;
    auto* frame = new QWidget(panel);
    frame->setObjectName(QStringLiteral("stageFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(
        QStringLiteral("#stageFrame { background: #F1F5F9; border-radius: 18px; }"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(stage);
    middle->addWidget(frame, 1);
    auto* shortcuts = new QVBoxLayout;
    const struct {
        const char* name;
        QString label;
        std::function<void()> action;
    } sides[] = {{"shortcutExam", QStringLiteral("AI组卷\n阶段测"), actions.onResources},
                 {"shortcutCourse", QStringLiteral("应用题\nAI课"), actions.onPreInquiry},
                 {"shortcutCalc", QStringLiteral("计算能力\n与巧算"), actions.onResources}};
    for (const auto& side : sides) {
        auto* button = new QPushButton(side.label, panel);
        button->setObjectName(QLatin1String(side.name));
        button->setFixedSize(84, 72);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background:"
                           " rgba(255,255,255,0.12); border-radius: 14px; }"));
        QObject::connect(button, &QPushButton::clicked, panel, side.action);
        shortcuts->addWidget(button);
    }
    shortcuts->addStretch();
    middle->addLayout(shortcuts);
    column->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    auto* titleLabel = whiteText(title, 16, true, panel);
    titleLabel->setObjectName(QStringLiteral("learningTitle"));
    bottom->addWidget(titleLabel, 1);
    auto* go = new QPushButton(QStringLiteral("前往学习"), panel);
    go->setObjectName(QStringLiteral("goLearn"));
    go->setStyleSheet(
        QStringLiteral("QPushButton { background: #F59E0B; color: white;"
                       " border-radius: 14px; padding: 8px 20px;"
                       " font-weight: bold; }"));
    QObject::connect(go, &QPushButton::clicked, panel, actions.onResources);
    bottom->addWidget(go);
    column->addLayout(bottom);
    return panel;
}

QWidget* buildAiPanel(const std::function<void()>& onResources, QWidget* parent) {
    auto* panel = new TapPanel(onResources,
                               QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                              " stop:0 #6366F1, stop:1 #0EA5E9);"
                                              " border-radius: 24px;"),
                               parent);
    panel->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->addStretch();
    auto* robot = whiteText(QStringLiteral("AI"), 40, true, panel);
    robot->setAlignment(Qt::AlignCenter);
    robot->setFixedSize(96, 96);
    robot->setStyleSheet(
        robot->styleSheet() +
        QStringLiteral(" background: rgba(255,255,255,0.2); border-radius: 48px;"));
    column->addWidget(robot, 0, Qt::AlignCenter);
    column->addStretch();
    column->addWidget(whiteText(QStringLiteral("思维提优AI课"), 18, true, panel));
    column->addWidget(whiteText(QStringLiteral("按任务计划，激活实践能力"), 13, false, panel));
    return panel;
}

QWidget* buildBottomDock(const std::function<void()>& onResources, QWidget* parent) {
    auto* dock = new QWidget(parent);
    dock->setObjectName(QStringLiteral("bottomDock"));
    auto* row = new QHBoxLayout(dock);
    row->setContentsMargins(0, 8, 0, 0);
    const QString items[] = {QStringLiteral("我的"),   QStringLiteral("任务"),
                             QStringLiteral("记录"),   QStringLiteral("报告"),
                             QStringLiteral("设备"),   QStringLiteral("资源"),
                             QStringLiteral("AI助手"), QStringLiteral("其他")};
    for (const QString& item : items) {
        const bool selected = item == QStringLiteral("任务");
        auto* button = new QPushButton(item, dock);
        button->setObjectName(QStringLiteral("dock_") + item);
        button->setFlat(true);
        button->setStyleSheet(
            selected ? QStringLiteral("color: #FBBF24; font-size: 16px; font-weight: 900;")
                     : QStringLiteral("color: rgba(255,255,255,0.7); font-size: 14px;"));
        if (item == QStringLiteral("资源")) {
            QObject::connect(button, &QPushButton::clicked, dock, onResources);
        }
        row->addWidget(button, 1);
    }
    return dock;
}

}  // namespace

ResearchUserModeHome::ResearchUserModeHome(QString title, QString label, QWidget* stage,
                                           Actions actions, QWidget* parent)
    : QWidget(parent),
      _topBar(new QBoxLayout(QBoxLayout::LeftToRight)),
      _body(new QBoxLayout(QBoxLayout::LeftToRight)) {
    setObjectName(QStringLiteral("userModeHome"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 20, 28, 16);
    column->setSpacing(16);

    auto* labelCapsule = capsule(QStringLiteral("modeLabel"), label, {}, false, this);
    _topBar->addWidget(labelCapsule);
    auto* capsules = new QWidget(this);
    auto* capsuleRow = new QHBoxLayout(capsules);
    capsuleRow->setContentsMargins(0, 0, 0, 0);
    capsuleRow->setSpacing(12);
    capsuleRow->addStretch();
    capsuleRow->addWidget(capsule(QStringLiteral("refreshTasks"), QStringLiteral("刷新任务"),
                                  actions.onRefresh, true, capsules));
    capsuleRow->addWidget(capsule(QStringLiteral("resourceBook"), QStringLiteral("资源本"),
                                  actions.onResources, true, capsules));
    capsuleRow->addWidget(capsule(QStringLiteral("topReport"), QStringLiteral("学情报告"),
                                  actions.onReport, true, capsules));
    capsuleRow->addWidget(capsule(QStringLiteral("exitMode"), QStringLiteral("退出"),
                                  actions.onExit, true, capsules));
    auto* capsuleScroll = new QScrollArea(this);
    capsuleScroll->setFrameShape(QFrame::NoFrame);
    capsuleScroll->setWidgetResizable(true);
    capsuleScroll->setFixedHeight(48);
    capsuleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    capsuleScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    capsuleScroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    capsuleScroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    capsules->setObjectName(QStringLiteral("capsuleRow"));
    capsules->setStyleSheet(QStringLiteral("#capsuleRow { background: transparent; }"));
    capsuleScroll->setWidget(capsules);
    _topBar->addWidget(capsuleScroll, 1);
    column->addLayout(_topBar);

    _learningPanel = buildLearningPanel(title, stage, actions, this);
    _aiPanel = buildAiPanel(actions.onResources, this);
    _body->setSpacing(24);
    _body->addWidget(_learningPanel, 7);
    _body->addWidget(_aiPanel, 3);
    column->addLayout(_body, 1);
    column->addWidget(buildBottomDock(actions.onResources, this));
    // Until its first resize the layout follows the width it is about to get.
    applyWidth(parent ? parent->width() : width());
}

void ResearchUserModeHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void ResearchUserModeHome::applyWidth(int width) {
    _compact = width < kCompactWidth;
    _labelAbove = width < kTopBarRowWidth;
    _topBar->setDirection(_labelAbove ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _body->setDirection(_compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _body->setSpacing(_compact ? 18 : 24);
    _learningPanel->setFixedHeight(_compact ? 520 : QWIDGETSIZE_MAX);
    _aiPanel->setFixedHeight(_compact ? 280 : QWIDGETSIZE_MAX);
    if (!_compact) {
        _learningPanel->setMinimumHeight(0);
        _aiPanel->setMinimumHeight(0);
    }
    layout()->setContentsMargins(_compact ? 14 : 28, 20, _compact ? 14 : 28, 16);
}

void ResearchUserModeHome::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient stage(0, 0, width(), height());
    stage.setColorAt(0, QColor(0x0F, 0x17, 0x2A));
    stage.setColorAt(1, QColor(0x1E, 0x3A, 0x8A));
    p.fillRect(rect(), stage);
    // Faint geometric blocks behind the content.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawRoundedRect(QRectF(width() * 0.62, height() * 0.08, 260, 160), 28, 28);
    p.drawRoundedRect(QRectF(width() * 0.05, height() * 0.62, 200, 120), 24, 24);
}

}  // namespace client

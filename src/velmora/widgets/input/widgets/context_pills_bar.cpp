#include "velmora/widgets/input/widgets/context_pills_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

QString contextPillIcon(const QString& type) {
    if (type == QLatin1String("directory")) return QStringLiteral("folder_open");
    if (type == QLatin1String("skill")) return QStringLiteral("auto_awesome");
    return QStringLiteral("insert_drive_file");
}

}  // namespace

ContextPillsBar::ContextPillsBar(std::function<void(int)> onRemove, QWidget* parent)
    : QWidget(parent), _onRemove(std::move(onRemove)) {
    setObjectName(QStringLiteral("contextPillsBar"));
    new framework::FlowLayout(6, 6, this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

void ContextPillsBar::setPills(const QList<InputContext>& pills) {
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const framework::ColorScheme& scheme = chatScheme();
    for (int i = 0; i < pills.size(); ++i) {
        auto* pill = new QFrame(this);
        pill->setObjectName(QStringLiteral("contextPill"));
        pill->setStyleSheet(
            QStringLiteral("#contextPill{background:%1;border:1px solid %2;"
                           "border-radius:12px;}")
                .arg(cssColor(scheme.primaryContainer), cssColor(withAlpha(scheme.primary, 0.3))));
        auto* row = new QHBoxLayout(pill);
        row->setContentsMargins(8, 2, 4, 2);
        row->setSpacing(4);
        auto* icon = new QLabel(pill);
        icon->setPixmap(framework::kitIconPixmap(contextPillIcon(pills[i].type), scheme.primary, 14,
                                                 devicePixelRatioF()));
        row->addWidget(icon);
        auto* value = new QLabel(pill);
        value->setObjectName(QStringLiteral("contextPillValue"));
        value->setTextFormat(Qt::PlainText);
        value->setText(pills[i].value);
        value->setStyleSheet(
            QStringLiteral("color:%1;font-size:12px;").arg(cssColor(scheme.onPrimaryContainer)));
        row->addWidget(value);
        auto* close = new QToolButton(pill);
        close->setObjectName(QStringLiteral("contextPillClose"));
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        close->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 12));
        close->setIconSize(QSize(12, 12));
        connect(close, &QToolButton::clicked, this, [this, i] {
            // The removal re-renders this bar: run it after the click is done.
            QMetaObject::invokeMethod(
                this, [this, i] { _onRemove(i); }, Qt::QueuedConnection);
        });
        row->addWidget(close);
        layout()->addWidget(pill);
        pill->show();
    }
    setVisible(!pills.isEmpty());
}

}  // namespace velmora

#include "framework/widgets/screen_furniture.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/asset_path.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

EmptyAppBar::EmptyAppBar(QWidget* parent) : QWidget(parent) { setFixedSize(0, 0); }

AppIconWidget::AppIconWidget(QString image, QWidget* parent)
    : QWidget(parent), _image(std::move(image)) {}

int AppIconWidget::iconHeightFor(const QSize& screen) {
    const bool portrait = screen.height() > screen.width();
    return qRound(0.2 * (portrait ? screen.width() : screen.height()));
}

QSize AppIconWidget::sizeHint() const {
    const int h = iconHeightFor(window()->size());
    return {h, h};
}

void AppIconWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString path = resolveAssetPath(_image);
    const QSize box(width(), iconHeightFor(window()->size()));
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) return;
        const QSizeF size = QSizeF(renderer.defaultSize()).scaled(box, Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF((width() - size.width()) / 2, 0), size));
        return;
    }
    const QPixmap pixmap(path);
    if (pixmap.isNull()) return;
    const QSize size = pixmap.size().scaled(box, Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, 0), size), pixmap);
}

CustomProgressIndicatorWidget::CustomProgressIndicatorWidget(QWidget* parent) : QWidget(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* layout = new QVBoxLayout(this);
    auto* spinner = new CircularSpinner(50);
    BoxDecoration d;
    const QColor white = t.kit.white;
    d.fill = [white] { return white; };
    d.radii = CornerRadii::all(10);
    d.padding = QMargins(25, 25, 25, 25);
    _card = new DecoratedBox(spinner, d, 100, 100, this);
    layout->addWidget(_card, 0, Qt::AlignCenter);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

bool CustomProgressIndicatorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void CustomProgressIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppTheme::tokens().kit.overlay);
}

TitleActionRow::TitleActionRow(QString title, QList<QWidget*> actions, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _title = new ElidedLabel(std::move(title), 1, this);
    _title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
    row->addWidget(_title, 1);
    for (QWidget* action : actions) row->addWidget(action);
}

Empty::Empty(QString message, EmptyOptions options, QWidget* parent) : QWidget(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    // A tip has nothing to act on: Tab passes it by.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    _column = new QWidget();
    auto* column = new QVBoxLayout(_column);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(0);
    if (options.padding) column->addSpacing(qRound(options.paddingTop));
    auto* icon = new QLabel(_column);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    icon->setPixmap(
        kitIconPixmap(QStringLiteral("face"), colorWithOpacity(t.kit.grey, 0.6), 30, 2.0));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    _message = new QLabel(std::move(message), _column);
    _message->setStyleSheet(QStringLiteral("color: %1;").arg(t.kit.grey.name()));
    _message->setAlignment(Qt::AlignCenter);
    column->addWidget(_message, 0, Qt::AlignHCenter);
    if (options.padding) column->addSpacing(24);
    scroll->setWidget(_column);
}

}  // namespace framework

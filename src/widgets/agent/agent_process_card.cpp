#include "widgets/agent/agent_process_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/text_colour.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

// A fully rounded pill behind a bold text.
class AgentProcessPill : public QLabel {
public:
    AgentProcessPill(double size, QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setFont(cardStyle(size, darkText(), 700).font());
        setContentsMargins(8, 2, 8, 2);
        setColors(QColor(0x42, 0x42, 0x42), QColor(0xEE, 0xEE, 0xEE));
    }
    void setColors(const QColor& text, const QColor& fill) {
        if (text == _text && fill == _fill) return;
        _text = text;
        _fill = fill;
        framework::setTextColour(this, text);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_fill);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.end();
        QLabel::paintEvent(event);
    }

private:
    QColor _text;
    QColor _fill;
};

namespace {

QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

QLabel* iconSquare(int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setFixedSize(size, size);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

void paintIconSquare(QLabel* icon, const QString& name, const QColor& color, int glyph,
                     double radius) {
    const qreal dpr = icon->devicePixelRatioF();
    QPixmap square(QSize(icon->width(), icon->height()) * dpr);
    square.setDevicePixelRatio(dpr);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(color, 0.12));
    p.drawRoundedRect(QRectF(0, 0, icon->width(), icon->height()), radius, radius);
    const QPixmap glyphPixmap = framework::kitIconPixmap(name, color, glyph, dpr);
    p.drawPixmap(QPointF((icon->width() - glyph) / 2.0, (icon->height() - glyph) / 2.0),
                 glyphPixmap);
    p.end();
    icon->setPixmap(square);
}

}  // namespace

AgentProcessTile::AgentProcessTile(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 18);  // 8 of the bottom is the tile's margin
    row->setSpacing(10);
    _icon = iconSquare(28, this);
    row->addWidget(_icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    _title = cardLabel({}, cardStyle(13, darkText(), 700), this);
    _title->setWordWrap(false);
    _repeat = new AgentProcessPill(10.5, this);
    _spinner = new framework::CircularSpinner(12, {}, this);
    titleRow->addWidget(_title);
    titleRow->addWidget(_repeat);
    titleRow->addWidget(_spinner);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    _detail = elidedCardLabel({}, cardStyle(12.5, greyText()), 1, this);
    column->addWidget(_detail);
    row->addLayout(column, 1);
}

void AgentProcessTile::setGroup(const AgentProcessTimelineGroup& group) {
    const AgentProcessTimelineEntry& entry = group.entry;
    if (entry.icon != _icon->property("icon").toString() || entry.color != _color) {
        paintIconSquare(_icon, entry.icon, entry.color, 16, 8);
        _icon->setProperty("icon", entry.icon);
    }
    _color = entry.color;
    _active = entry.active;
    _title->setText(entry.title);
    _repeat->setVisible(group.count > 1);
    if (group.count > 1) _repeat->setText(QStringLiteral("x") + QString::number(group.count));
    _spinner->setVisible(entry.active);
    const QString detail = entry.detail.value_or(QString());
    _detail->setVisible(!detail.isEmpty());
    _detail->setFullText(detail);
    _detail->setToolTip(detail.toHtmlEscaped());
    update();
}

QString AgentProcessTile::title() const { return _title->text(); }
QString AgentProcessTile::detail() const {
    return _detail->isHidden() ? QString() : _detail->fullText();
}
int AgentProcessTile::repeatCount() const {
    return _repeat->isHidden() ? 0 : _repeat->text().mid(1).toInt();
}
bool AgentProcessTile::showsSpinner() const { return !_spinner->isHidden(); }

void AgentProcessTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5);
    p.setPen(QPen(_active ? withAlpha(_color, 0.22) : QColor(0, 0, 0, 18), 1));
    p.setBrush(_active ? QColor(0xF4, 0xF8, 0xFF) : QColor(Qt::white));
    p.drawRoundedRect(box, 16, 16);
}

AgentProcessCard::AgentProcessCard(const QList<models::AgentProcessMessage>& processes, double,
                                   QWidget* parent)
    : QWidget(parent) {
    _stack = new QStackedLayout(this);

    // The empty state.
    framework::CommonContainerOptions paleBox;
    paleBox.color = QColor(0xF2, 0xF7, 0xFF);
    paleBox.noBorder = true;
    paleBox.radius = 16;
    _empty = new framework::CommonContainer(
        new framework::Empty(QStringLiteral("暂无过程消息"), {.padding = false}), -1, paleBox);
    _stack->addWidget(_empty);

    // The timeline: header, divider, hint and tiles.
    auto* content = new QWidget;
    auto* column = cardColumn(content, 0);
    auto* header = new QWidget(content);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->setSpacing(10);
    auto* badge = iconSquare(36, header);
    {
        QPixmap square(QSize(36, 36) * badge->devicePixelRatioF());
        square.setDevicePixelRatio(badge->devicePixelRatioF());
        square.fill(Qt::transparent);
        QPainter p(&square);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 36, 36);
        const QColor main = framework::AppColors::mainColor();
        gradient.setColorAt(0, main);
        gradient.setColorAt(1, withAlpha(main, 0.75));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0, 0, 36, 36), 10, 10);
        p.drawPixmap(QPointF(8, 8), framework::kitIconPixmap(QStringLiteral("history"), Qt::white,
                                                             20, badge->devicePixelRatioF()));
        p.end();
        badge->setPixmap(square);
    }
    headerRow->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(cardLabel(QStringLiteral("智能体"), cardStyle(15, darkText(), 800), header));
    _subtitle = cardLabel({}, cardStyle(12.5, greyText()), header);
    titles->addWidget(_subtitle);
    headerRow->addLayout(titles, 1);
    _status = new AgentProcessPill(12.5, header);
    _counter = new AgentProcessPill(12.5, header);
    headerRow->addWidget(_status);
    headerRow->addWidget(_counter);
    column->addWidget(header);
    auto* divider = new QWidget(content);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor(0, 0, 0, 18));
    divider->setPalette(line);
    column->addWidget(divider);

    auto* body = new QWidget(content);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 12, 12, 4);
    bodyColumn->setSpacing(0);
    framework::CommonContainerOptions hintBox;
    hintBox.color = QColor(0xF3, 0xF4, 0xF6);
    hintBox.noBorder = true;
    hintBox.radius = 12;
    hintBox.padding = 8;
    _hint = cardLabel({}, cardStyle(12.5, greyText(), 600));
    _hintBox = new framework::CommonContainer(_hint, -1, hintBox, body);
    bodyColumn->addWidget(_hintBox);
    bodyColumn->addSpacing(10);
    for (int i = 0; i < kMaxTiles; ++i) {
        if (i > 0) {
            auto* connector = new QWidget(body);
            connector->setFixedSize(1, 10);
            connector->setAutoFillBackground(true);
            QPalette faint = connector->palette();
            faint.setColor(QPalette::Window, QColor(0, 0, 0, 18));
            connector->setPalette(faint);
            auto* holder = new QHBoxLayout;
            holder->setContentsMargins(19, 0, 0, 0);
            holder->addWidget(connector);
            holder->addStretch(1);
            bodyColumn->addLayout(holder);
            _connectors[std::size_t(i - 1)] = connector;
        }
        _tiles[std::size_t(i)] = new AgentProcessTile(body);
        bodyColumn->addWidget(_tiles[std::size_t(i)]);
    }
    column->addWidget(body);

    framework::CommonContainerOptions cardBox;
    cardBox.color = QColor(0xFB, 0xFD, 0xFF);
    cardBox.radius = 20;
    cardBox.padding = 0;
    _timeline = new framework::CommonContainer(content, -1, cardBox);
    _stack->addWidget(_timeline);
    setProcesses(processes);
}

void AgentProcessCard::setProcesses(const QList<models::AgentProcessMessage>& processes) {
    if (processes.isEmpty()) {
        _stack->setCurrentWidget(_empty);
        _running = false;
        _groupCount = _hidden = _shown = 0;
        return;
    }
    // Three tiles while running, four otherwise: keep four and drop the oldest when running.
    AgentProcessRunSummary summary = AgentProcessTimelinePresenter::summarize(processes, kMaxTiles);
    _running = summary.running;
    _groupCount = summary.groupCount;
    const int limit = _running ? kMaxTiles - 1 : kMaxTiles;
    _shown = std::min(limit, _groupCount);
    _hidden = _groupCount - _shown;
    const QList<AgentProcessTimelineGroup>& kept = summary.lastGroups;
    const qsizetype firstShown = kept.size() - _shown;

    _subtitle->setText(_running ? QStringLiteral("执行中 · 仅保留最近事件")
                                : QStringLiteral("事件流 · 自动压缩重复状态"));
    _status->setText(_running ? QStringLiteral("进行中") : QStringLiteral("已完成"));
    if (_running) {
        _status->setColors(QColor::fromRgb(0x1A7F37), QColor::fromRgb(0xEAF6F1));
    } else {
        _status->setColors(QColor(0x42, 0x42, 0x42), QColor(0xEE, 0xEE, 0xEE));
    }
    _counter->setText(QString::number(_groupCount));
    _hintBox->setVisible(_hidden > 0);
    if (_hidden > 0) {
        _hint->setText(QStringLiteral("已折叠 ") + QString::number(_hidden) +
                       QStringLiteral(" 条较早事件"));
    }
    for (int i = 0; i < kMaxTiles; ++i) {
        const bool visible = i < _shown;
        if (visible) _tiles[std::size_t(i)]->setGroup(kept[firstShown + i]);
        _tiles[std::size_t(i)]->setVisible(visible);
        if (i > 0) _connectors[std::size_t(i - 1)]->setVisible(visible);
    }
    _stack->setCurrentWidget(_timeline);
}

bool AgentProcessCard::isEmptyState() const { return _stack->currentWidget() == _empty; }
QString AgentProcessCard::statusText() const { return _status->text(); }
QString AgentProcessCard::subtitleText() const { return _subtitle->text(); }
QString AgentProcessCard::hintText() const {
    return _hintBox->isHidden() ? QString() : _hint->text();
}

QList<const AgentProcessTile*> AgentProcessCard::tiles() const {
    QList<const AgentProcessTile*> shown;
    for (int i = 0; i < _shown; ++i) shown << _tiles[std::size_t(i)];
    return shown;
}

}  // namespace widgets

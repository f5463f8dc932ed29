#include "framework/widgets/group_button/group_button.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"

namespace framework {

namespace {

// A builder's content made pressable as a whole.
class GroupButtonCustomItem : public QAbstractButton {
public:
    GroupButtonCustomItem(QWidget* content, QWidget* parent) : QAbstractButton(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        content->setParent(this);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

GroupButtonItem::GroupButtonItem(QString text, bool selected, const GroupButtonOptions& options,
                                 QWidget* parent)
    : QAbstractButton(parent), _selected(selected), _options(options) {
    setText(std::move(text));
    setCursor(Qt::PointingHandCursor);
    if (_options.buttonWidth) setFixedWidth(qRound(*_options.buttonWidth));
    if (_options.buttonHeight) setFixedHeight(qRound(*_options.buttonHeight));
}

void GroupButtonItem::setSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    updateGeometry();
    update();
}

QColor GroupButtonItem::backgroundColor() const {
    if (!_selected) return AppTheme::tokens().scheme.surfaceContainerLowest;
    return _options.selectedBackgroundColor.isValid() ? _options.selectedBackgroundColor
                                                      : _options.selectedColor;
}

QColor GroupButtonItem::shadowColor() const {
    const ThemeTokens& t = AppTheme::tokens();
    if (_selected)
        return _options.selectedColor.isValid() ? _options.selectedColor : t.primaryColor;
    return _options.unselectedColor.isValid() ? _options.unselectedColor : t.canvasColor;
}

QColor GroupButtonItem::borderColor() const {
    if (_selected && _options.selectedBorderColor.isValid()) return _options.selectedBorderColor;
    return _options.unselectedBorderColor;
}

TextStyle GroupButtonItem::textStyle() const {
    return _selected ? _options.selectedTextStyle : _options.unselectedTextStyle;
}

const QList<BoxShadow>& GroupButtonItem::boxShadows() const {
    return _selected ? _options.selectedShadow : _options.unselectedShadow;
}

QSize GroupButtonItem::sizeHint() const {
    const QFontMetrics metrics(textStyle().font(font()));
    const QSize text = metrics.size(Qt::TextSingleLine, this->text());
    const QMargins& p = _options.textPadding;
    QSize size(text.width() + p.left() + p.right(), text.height() + p.top() + p.bottom());
    // Without a fixed size the button keeps a little room of its own around the label.
    if (!_options.buttonWidth) size.rwidth() += 16;
    if (!_options.buttonHeight) size.rheight() += 8;
    if (_options.buttonWidth) size.setWidth(qRound(*_options.buttonWidth));
    if (_options.buttonHeight) size.setHeight(qRound(*_options.buttonHeight));
    return size;
}

void GroupButtonItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = _options.borderRadius.value_or(0);
    const QColor border = borderColor();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(box, radius, radius);
    const TextStyle style = textStyle();
    painter.setFont(style.font(font()));
    painter.setPen(style.color.isValid() ? style.color : AppTheme::tokens().textColor);
    const QRect inner = rect().marginsRemoved(_options.textPadding);
    painter.drawText(inner, int(_options.textAlign | Qt::AlignVCenter), text());
}

GroupButtonBody::GroupButtonBody(Config config, GroupButtonController* controller, QWidget* parent)
    : QWidget(parent), _config(std::move(config)) {
    const GroupButtonOptions& o = _config.options;
    QLayout* layout = nullptr;
    switch (o.groupingType) {
        case GroupingType::row:
            layout = new QHBoxLayout(this);
            break;
        case GroupingType::column:
            layout = new QVBoxLayout(this);
            break;
        case GroupingType::wrap: {
            auto* flow = new FlowLayout(o.spacing, o.runSpacing, this);
            flow->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            layout = flow;
            break;
        }
    }
    layout->setContentsMargins(0, 0, 0, 0);
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) box->setSpacing(0);
    setController(controller);
}

void GroupButtonBody::setController(GroupButtonController* controller) {
    if (controller && controller == _controller) return;
    if (_controller) disconnect(_controller, nullptr, this, nullptr);
    if (!controller) {
        if (_ownController) _ownController->deleteLater();
        _ownController = new GroupButtonController({}, {}, {}, this);
        controller = _ownController;
    }
    _controller = controller;
    connect(_controller, &GroupButtonController::changed, this, &GroupButtonBody::refresh);
    rebuild();
}

bool GroupButtonBody::isSelected(int index) const {
    if (!_controller) return false;
    if (_config.isRadio) return _controller->selectedIndex() == index;
    return _controller->selectedIndexes().contains(index);
}

void GroupButtonBody::press(int index) {
    if (index < 0 || index >= _config.buttons.size()) return;
    if (_config.isRadio) {
        _controller->selectIndex(index);
    } else if (!(_config.maxSelected &&
                 _controller->selectedIndexes().size() >= *_config.maxSelected &&
                 !_controller->selectedIndexes().contains(index))) {
        _controller->toggleIndexes({index});
    }
    if (_config.onSelected) _config.onSelected(_config.buttons[index], index, isSelected(index));
}

void GroupButtonBody::rebuild() {
    QLayout* l = layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    _buttons.clear();
    const GroupButtonOptions& o = _config.options;
    auto* box = qobject_cast<QBoxLayout*>(l);
    if (box) box->addStretch();
    for (int i = 0; i < _config.buttons.size(); ++i) {
        const QVariant& value = _config.buttons[i];
        QAbstractButton* button = nullptr;
        if (_config.buttonBuilder) {
            button = new GroupButtonCustomItem(_config.buttonBuilder(isSelected(i), value), this);
        } else {
            button = new GroupButtonItem(value.toString(), isSelected(i), o, this);
        }
        connect(button, &QAbstractButton::clicked, this, [this, i] { press(i); });
        _buttons.append(button);
        if (!box) {
            l->addWidget(button);
            continue;
        }
        // Row and column pad each standard button on both sides along the run.
        const int pad = (!_config.buttonBuilder && o.spacing > 0) ? qRound(o.spacing) : 0;
        if (pad > 0) box->addSpacing(pad);
        box->addWidget(button, 0, Qt::AlignCenter);
        if (pad > 0) box->addSpacing(pad);
    }
    if (box) box->addStretch();
}

void GroupButtonBody::refresh() {
    if (_config.buttonBuilder) {
        rebuild();
        return;
    }
    for (int i = 0; i < _buttons.size(); ++i) {
        static_cast<GroupButtonItem*>(_buttons[i])->setSelected(isSelected(i));
    }
}

GroupButton::GroupButton(QVariantList buttons, GroupButtonBody::OnSelected onSelected, bool isRadio,
                         std::optional<int> maxSelected, GroupButtonController* controller,
                         GroupButtonOptions options, GroupButtonBody::ButtonBuilder buttonBuilder,
                         QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _body = new GroupButtonBody({.buttons = std::move(buttons),
                                 .onSelected = std::move(onSelected),
                                 .isRadio = isRadio,
                                 .maxSelected = maxSelected,
                                 .options = std::move(options),
                                 .buttonBuilder = std::move(buttonBuilder)},
                                controller, this);
    layout->addWidget(_body);
}

}  // namespace framework

#include "chat/widgets/card/sub_widgets/multi_options_widget.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

namespace {

// An option drawn as its picture above its text; the frame turns blue when chosen.
class IconTile : public QAbstractButton {
public:
    IconTile(const framework::OptionItem& option, QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("optionTile"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        _picture = new QWidget(this);
        auto* pictureBox = new QVBoxLayout(_picture);
        pictureBox->setContentsMargins(16, 16, 16, 16);
        pictureBox->addWidget(new framework::CommonImageView(
            *option.icon, std::nullopt, std::nullopt, 36, 36, 0, framework::BoxFit::cover));
        column->addWidget(_picture, 0, Qt::AlignHCenter);
        auto* text = new QLabel(option.text.value_or(QString()), this);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);
        column->addWidget(text);
        setText(option.text.value_or(QString()));
        restyle();
    }

    void setChosen(bool chosen) {
        if (_chosen == chosen) return;
        _chosen = chosen;
        restyle();
    }
    bool isChosen() const { return _chosen; }

protected:
    // The style sheet draws the frame; the children draw the rest.
    void paintEvent(QPaintEvent*) override {
        QStyleOption option;
        option.initFrom(this);
        QPainter p(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    }

private:
    void restyle() {
        _picture->setStyleSheet(QStringLiteral("background: %1; border-radius: 15px;")
                                    .arg(_chosen ? "#7BA25B" : "#BDD689"));
        setStyleSheet(_chosen
                          ? QStringLiteral("#optionTile { background: %1; border-radius: 15px; }")
                                .arg(framework::AppColors::mainColor().name())
                          : QString());
    }

    QWidget* _picture;
    bool _chosen = false;
};

}  // namespace

MultiOptionsWidget::MultiOptionsWidget(QList<framework::OptionItem> options,
                                       framework::GroupButtonController* controller,
                                       QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _controller(controller) {
    auto* layout = new framework::FlowLayout(10, 10, this);
    layout->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < _options.size(); ++i) {
        const framework::OptionItem& option = _options[i];
        const auto toggle = [this, i] { _controller->toggleIndexes({i}); };
        QWidget* button = nullptr;
        if (option.icon && !option.icon->isEmpty()) {
            auto* tile = new IconTile(option, this);
            connect(tile, &QAbstractButton::clicked, this, toggle);
            button = tile;
        } else {
            const QString text = option.text.value_or(QString());
            auto* plain = new CardOptionButton(text.isEmpty() ? QStringLiteral("无") : text, false,
                                               toggle, 12, this);
            plain->setMinimumWidth(160);
            button = plain;
        }
        layout->addWidget(button);
        _buttons.append(button);
    }
    connect(_controller, &framework::GroupButtonController::changed, this,
            &MultiOptionsWidget::refresh);
    refresh();
}

void MultiOptionsWidget::refresh() {
    const QSet<int> chosen = _controller->selectedIndexes();
    for (int i = 0; i < _buttons.size(); ++i) {
        if (auto* plain = qobject_cast<CardOptionButton*>(_buttons[i])) {
            plain->setSelected(chosen.contains(i));
        } else if (auto* tile = dynamic_cast<IconTile*>(_buttons[i])) {
            tile->setChosen(chosen.contains(i));
        }
    }
}

}  // namespace chat

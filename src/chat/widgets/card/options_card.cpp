#include "chat/widgets/card/options_card.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_question_header.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/celebration_burst.h"
#include "chat/widgets/card/sub_widgets/multi_options_widget.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

namespace {

std::optional<double> numberAt(const framework::Json& message, const char* key) {
    const auto it = message.find(key);
    if (it == message.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

QString textAt(const framework::Json& message, const char* key) {
    const auto it = message.find(key);
    return it != message.end() && it->is_string()
               ? framework::json::utf8Text(it->get<std::string>())
               : QString();
}

}  // namespace

int OptionsCard::indexOfValue(const QList<framework::OptionItem>& options, const QString& value) {
    if (value.isEmpty()) return -1;
    for (int i = 0; i < options.size(); ++i) {
        const framework::Json& v = options[i].value;
        const QString text = v.is_string() ? framework::json::utf8Text(v.get<std::string>())
                             : v.is_null() ? QString()
                                           : QString::fromStdString(v.dump());
        if (text == value) return i;
    }
    return -1;
}

OptionsCard::OptionsCard(Config config, QWidget* parent)
    : QWidget(parent),
      _config(std::move(config)),
      _singleController(new framework::GroupButtonController(std::nullopt, {}, {}, this)),
      _multiController(new framework::GroupButtonController(std::nullopt, {}, {}, this)) {
    const framework::Json& message = _config.message;
    const int preselected = indexOfValue(_config.options, _config.value);
    if (preselected >= 0) _singleController->selectIndex(preselected);
    _question = textAt(message, "text");
    {
        const auto style = message.find("style");
        _bottomStyle =
            style != message.end() && (style->is_string() ? style->get<std::string>() == "bottom"
                                                          : style->dump() == "bottom");
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's height is its own (heightForWidth): the area's minimum, room for its scroll
    // bar, would take that room from the options below it or hide a question that fits.
    _scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!_question.isEmpty()) {
        column->addWidget(new CardQuestionHeader(_question, QMargins(0, 25, 0, 0), content));
    }
    const auto showImg = message.find("showImg");
    const QString img = textAt(message, "img");
    if (showImg != message.end() && showImg->is_boolean() && showImg->get<bool>() &&
        !img.isEmpty()) {
        const bool farewell =
            std::any_of(_config.options.begin(), _config.options.end(),
                        [](const framework::OptionItem& o) { return o.type == u"bye"; });
        if (farewell) {
            _celebration = true;
            _picture = new CelebrationBurst(400, _config.textAttached ? 400 : 240, content);
        } else {
            const std::optional<double> width = numberAt(message, "imgWidth");
            const std::optional<double> height =
                width ? numberAt(message, "imgHeight") : std::nullopt;
            // Only an address: a server message never names a local file. A picture of its own
            // size keeps its shape when the card has less room than it.
            _picture = new framework::CommonImageView(
                img, std::nullopt, std::nullopt, height, width, 0,
                width && height ? framework::BoxFit::fill : framework::BoxFit::contain, content);
        }
        column->addWidget(_picture, 0, Qt::AlignHCenter);
    }
    if (_config.multiple) {
        _multi = new MultiOptionsWidget(_config.options, _multiController, content);
        column->addSpacing(12);
        column->addWidget(_multi);
    } else if (_bottomStyle) {
        column->addSpacing(18);
        buildSingleGroup(content, column);
    }
    column->addStretch();
    _scroll->setWidget(content);
    // A picture that arrives later grows the content; the card's own height follows it.
    _scroll->viewport()->installEventFilter(this);
    layout->addWidget(_scroll, 1);

    _footer = new QWidget(this);
    _footerLayout = new QVBoxLayout(_footer);
    _footerLayout->setContentsMargins(16, 8, 16, 12);
    _footerLayout->setSpacing(12);
    if (!_config.multiple && !_bottomStyle) buildSingleGroup(_footer, _footerLayout);
    if (_config.multiple) {
        connect(_multiController, &framework::GroupButtonController::changed, this, [this] {
            const QSet<int> chosen = _multiController->selectedIndexes();
            _chosenOrder.erase(std::remove_if(_chosenOrder.begin(), _chosenOrder.end(),
                                              [&](int i) { return !chosen.contains(i); }),
                               _chosenOrder.end());
            QList<int> added;
            for (int i : chosen) {
                if (!_chosenOrder.contains(i)) added.append(i);
            }
            std::sort(added.begin(), added.end());
            _chosenOrder.append(added);
            rebuildMultiBar();
        });
        rebuildMultiBar();
    } else if (_config.returnable) {
        _backBar = new CardActionBar({CardActionSpec::backAction([this] { back(); })}, {}, _footer);
        _footerLayout->addWidget(_backBar);
    }
    layout->addWidget(_footer);
}

OptionsCard::~OptionsCard() = default;

int OptionsCard::heightForWidth(int width) const {
    // The column gives the footer at least its size hint before the scroll area grows, so the
    // card asks for that beside its content.
    const int footer = std::max(cardNaturalHeight(_footer, width), _footer->sizeHint().height());
    const int total = cardNaturalHeight(_scroll->widget(), width) + footer;
    const int room = cardViewHeight(this);
    return room > 0 ? std::min(total, room) : total;
}

bool OptionsCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _scroll->viewport() && event->type() == QEvent::LayoutRequest) updateGeometry();
    // An area with nothing to show (no question or picture) has no height: Tab passes it by.
    if (watched == _scroll->viewport() && event->type() == QEvent::Resize)
        _scroll->setFocusPolicy(_scroll->viewport()->height() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    return QWidget::eventFilter(watched, event);
}

void OptionsCard::buildSingleGroup(QWidget* parent, QVBoxLayout* into) {
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 0, 6, 0);
    column->setSpacing(12);
    for (int i = 0; i < _config.options.size(); ++i) {
        const QString label = _config.options[i].displayText();
        auto* button = new CardOptionButton(
            label, _singleController->selectedIndex() == i,
            [this, i, label] {
                _singleController->selectIndex(i);
                if (_config.onSelected) _config.onSelected(label, i, true);
            },
            28, group);
        column->addWidget(button);
        _single.append(button);
    }
    connect(_singleController, &framework::GroupButtonController::changed, this, [this] {
        for (int i = 0; i < _single.size(); ++i) {
            _single[i]->setSelected(_singleController->selectedIndex() == i);
        }
    });
    into->addWidget(group);
}

void OptionsCard::rebuildMultiBar() {
    QList<CardActionSpec> actions;
    if (_config.returnable) actions.append(CardActionSpec::backAction([this] { back(); }));
    actions.append(CardActionSpec::confirmAction(
        [this] { confirmMultiple(); },
        QStringLiteral("确认 ( %1 )").arg(_multiController->selectedIndexes().size())));
    const bool hadFocus = _multiBar && _multiBar->isAncestorOf(focusWidget());
    if (_multiBar) _multiBar->deleteLater();
    _multiBar = new CardActionBar(actions, {}, _footer);
    _footerLayout->addWidget(_multiBar);
    if (hadFocus) _multiBar->buttons().last()->setFocus();
}

void OptionsCard::confirmMultiple() {
    if (_chosenOrder.isEmpty()) {
        CardSideEffects::toast(QStringLiteral("请选择"));
        return;
    }
    QString label;
    QList<framework::OptionItem> chosen;
    for (int i : _chosenOrder) {
        if (i < 0 || i >= _config.options.size()) continue;
        label += _config.options[i].text.value_or(QString()) + QLatin1Char(' ');
        chosen.append(_config.options[i]);
    }
    if (_config.onMultiConfirm) _config.onMultiConfirm(label, chosen);
}

void OptionsCard::back() { CardSideEffects::triggerBackOf(_config.chatMgr, _config.nodeId); }

QList<CardActionBar*> OptionsCard::actionBars() const {
    QList<CardActionBar*> bars;
    if (_multiBar) bars.append(_multiBar);
    if (_backBar) bars.append(_backBar);
    return bars;
}

void OptionsCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The question and picture scroll within what the footer's 140 leave of the view's height;
    // a card shorter than that shows them whole (its own height is their natural one).
    _scroll->setMaximumHeight(std::max(0, cardViewHeight(this) - 140));
}

}  // namespace chat

#include "chat/widgets/scenario_card_view/scenario_card_view.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_arrow_walk.h"
#include "chat/widgets/card/sub_widgets/card_date_input.h"
#include "chat/widgets/card/sub_widgets/card_image_presentation.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_question_header.h"
#include "chat/widgets/card/sub_widgets/card_slider_input.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/card_text_input_field.h"
#include "framework/core/json/json.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/text_editing_controller.h"

namespace chat {

namespace {

using models::LocalCardKind;

// The tab stop of `part` that holds the keyboard or contains it.
std::optional<qsizetype> focusedStop(QWidget* part) {
    QWidget* focused = QApplication::focusWidget();
    if (!part || !focused || !part->isAncestorOf(focused)) return std::nullopt;
    const QList<QWidget*> stops = cardTabStops(part);
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops[i] == focused || stops[i]->isAncestorOf(focused)) return i;
    }
    return std::nullopt;
}

QString answerText(const framework::Json& value) {
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    if (value.is_number()) return QString::number(value.get<double>());
    return framework::json::dump(value);
}

}  // namespace

QString ScenarioCardView::dateText(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

ScenarioCardView::ScenarioCardView(std::shared_ptr<models::LocalCardMessageSource> source,
                                   std::shared_ptr<models::LocalCardActionSink> sink,
                                   ShowType showType, int theme, bool mobileFrame,
                                   DatePicker picker, QWidget* parent)
    : QWidget(parent),
      _source(std::move(source)),
      _sink(std::move(sink)),
      _showType(showType),
      _theme(theme),
      _mobileFrame(mobileFrame),
      _picker(picker ? std::move(picker) : DatePicker([](QWidget* context, QDate initial) {
          return framework::DatePickerDialog::pick(context, initial, QDate(2000, 1, 1),
                                                   QDate(2100, 1, 1));
      })) {
    _text = new framework::TextEditingController({}, this);
    const CardViewThemeData theme_ = CardViewThemeData::from(_showType, _theme);
    _shell = new QWidget;
    _shell->setObjectName(QStringLiteral("scenarioCard"));
    _shell->setAttribute(Qt::WA_StyledBackground);
    _shell->setStyleSheet(
        QStringLiteral("QWidget#scenarioCard { background: %1; border: 1px solid rgba(0, 0, 0, 20);"
                       " border-radius: %2px; }")
            .arg(theme_.panelColor.name(QColor::HexArgb))
            .arg(theme_.panelTopRadius));
    auto* shellLayout = new QVBoxLayout(_shell);
    shellLayout->setContentsMargins(20, 20, 20, 20);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_shell);
    new CardArrowWalk(_shell);
    bind();
    if (_message.kind == LocalCardKind::start) submit();
}

ScenarioCardView::~ScenarioCardView() { QObject::disconnect(_subscription); }

void ScenarioCardView::setSource(std::shared_ptr<models::LocalCardMessageSource> source,
                                 std::shared_ptr<models::LocalCardActionSink> sink) {
    if (source == _source) return;
    _source = std::move(source);
    _sink = std::move(sink);
    bind();
}

void ScenarioCardView::bind() {
    QObject::disconnect(_subscription);
    if (!_source) return;
    // A connection with the view as context: a card added after the view went is not shown.
    _subscription = connect(_source.get(), &models::LocalCardMessageSource::messageAdded, this,
                            [this](const models::LocalCardMessage& m) { show(m); });
    show(_source->currentMessage());
}

void ScenarioCardView::show(const models::LocalCardMessage& message) {
    _message = message;
    synchronise();
    rebuild();
}

void ScenarioCardView::synchronise() {
    const std::optional<framework::Json>& value = _message.value;
    _text->setText(_message.kind == LocalCardKind::input && value && value->is_string()
                       ? answerText(*value)
                       : QString());
    _selected.clear();
    if (value && value->is_array()) {
        for (const auto& item : *value) {
            if (item.is_string())
                _selected.append(framework::json::utf8Text(item.get<std::string>()));
        }
    } else if (value && value->is_string() && !value->get<std::string>().empty()) {
        _selected.append(framework::json::utf8Text(value->get<std::string>()));
    }
    _sliderValue.reset();
    if (_message.kind == LocalCardKind::slider && value && value->is_number()) {
        _sliderValue = value->get<double>();
    }
    _pickedDate.reset();
    if (_message.kind == LocalCardKind::date && value && value->is_string()) {
        const QDate parsed = QDate::fromString(answerText(*value), Qt::ISODate);
        if (parsed.isValid()) _pickedDate = parsed;
    }
}

models::LocalCardAction ScenarioCardView::action() const {
    switch (_message.kind) {
        case LocalCardKind::select: {
            if (_message.multiple) {
                framework::Json list = framework::Json::array();
                for (const QString& v : _selected) list.push_back(v.toStdString());
                return {list};
            }
            return {framework::Json(_selected.isEmpty() ? std::string()
                                                        : _selected.first().toStdString())};
        }
        case LocalCardKind::input:
            return {framework::Json(_text->text().toStdString())};
        case LocalCardKind::slider:
            if (_sliderValue) return {framework::Json(*_sliderValue)};
            if (_message.min) return {framework::Json(*_message.min)};
            return {std::nullopt};
        case LocalCardKind::date:
            return {framework::Json(_pickedDate ? dateText(*_pickedDate).toStdString()
                                                : std::string())};
        default:
            return {std::nullopt};
    }
}

QString ScenarioCardView::inputText() const { return _text->text(); }

void ScenarioCardView::toggleOption(const QString& value, bool chosen) {
    if (_message.multiple) {
        _selected.removeAll(value);
        if (chosen) _selected.append(value);
    } else {
        _selected = chosen ? QStringList{value} : QStringList{};
    }
    rebuild();
}

void ScenarioCardView::setSliderValue(double value) { _sliderValue = value; }

void ScenarioCardView::pickDate() {
    const QDate initial = _pickedDate.value_or(QDate::currentDate());
    framework::bindTo(
        this, _picker(this, initial),
        [this](std::optional<QDate> date) {
            if (!date) return;
            _pickedDate = *date;
            rebuild();
        },
        QStringLiteral("preview date"));
}

void ScenarioCardView::run(QCoro::Task<> action, const QString& what) {
    // The sink's refusals are dropped: the card stays as it is.
    framework::bindTo(
        this, std::move(action), [] {}, what);
}

void ScenarioCardView::submit() {
    if (_sink) run(_sink->submit(action()), QStringLiteral("preview submit"));
}

void ScenarioCardView::back() {
    if (_sink) run(_sink->back(), QStringLiteral("preview back"));
}

void ScenarioCardView::reset() {
    if (_sink) run(_sink->reset(), QStringLiteral("preview reset"));
}

QWidget* ScenarioCardView::contentOf() {
    switch (_message.kind) {
        case LocalCardKind::select: {
            QList<CardOptionPresentation> options;
            for (const auto& o : _message.options) options.append({o.text, o.value});
            return new CardOptionSelector(
                options, QSet<QString>(_selected.begin(), _selected.end()),
                [this](const QString& value, bool chosen) { toggleOption(value, chosen); });
        }
        case LocalCardKind::input:
            return new CardTextInputField({.controller = _text,
                                           .hintText = _message.placeholder.value_or(QString()),
                                           .minLines = 1,
                                           .maxLines = 6});
        case LocalCardKind::slider: {
            const double min = _message.min.value_or(0);
            const double max = _message.max.value_or(1);
            return new CardSliderInput({.value = std::clamp(_sliderValue.value_or(min),
                                                            std::min(min, max), std::max(min, max)),
                                        .min = min,
                                        .max = max,
                                        .step = _message.step,
                                        .onChanged = [this](double v) { setSliderValue(v); }});
        }
        case LocalCardKind::date:
            return new CardDateInput(
                _pickedDate ? dateText(*_pickedDate) : QStringLiteral("未选择"),
                QStringLiteral("选择日期"), [this] { pickDate(); });
        case LocalCardKind::image:
            return new CardImagePresentation(
                _message.asset ? _message.asset->toString() : QString(),
                _message.altText.value_or(QString()));
        case LocalCardKind::summary: {
            auto* lines = new QWidget;
            auto* column = new QVBoxLayout(lines);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            for (auto it = _message.answers.cbegin(); it != _message.answers.cend(); ++it) {
                auto* line = new QLabel(it.key() + QStringLiteral(": ") + answerText(it.value()));
                line->setTextFormat(Qt::PlainText);
                line->setWordWrap(true);
                column->addWidget(line);
            }
            return lines;
        }
        case LocalCardKind::completed: {
            auto* done = new QLabel(QStringLiteral("本地预览已完成。"));
            done->setAlignment(Qt::AlignCenter);
            return done;
        }
        default:
            return nullptr;
    }
}

void ScenarioCardView::rebuild() {
    // Later: the tap that led here may still be running inside the old card.
    // Where the keyboard was: on an action (by its label) or in the card's controls (by place).
    std::optional<QString> focusedAction;
    std::optional<qsizetype> focusedControl;
    bool focusInCard = false;
    if (QLayoutItem* old = _shell->layout()->takeAt(0)) {
        QWidget* focused = QApplication::focusWidget();
        focusInCard = focused && old->widget()->isAncestorOf(focused);
        if (auto* action = qobject_cast<CardActionButton*>(focused); action && focusInCard) {
            focusedAction = action->spec().label;
        }
        focusedControl = focusedStop(_content);
        old->widget()->hide();
        old->widget()->deleteLater();
        delete old;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CardQuestionHeader(_message.text, {}));
    column->addSpacing(18);
    _content = contentOf();
    if (_content) column->addWidget(_content);
    column->addSpacing(20);
    column->addStretch();

    QList<CardActionSpec> actions;
    switch (_message.kind) {
        case LocalCardKind::completed: {
            CardActionSpec again = CardActionSpec::backAction([this] { reset(); });
            again.label = QStringLiteral("重新开始");
            again.icon = CardActionIcon::none;
            actions.append(again);
            break;
        }
        case LocalCardKind::start:
            actions.append(CardActionSpec::continueAction([this] { submit(); }));
            break;
        case LocalCardKind::end:
            actions.append(CardActionSpec::backAction([this] { back(); }));
            actions.append(
                CardActionSpec::continueAction([this] { submit(); }, QStringLiteral("完成")));
            break;
        default:
            actions.append(CardActionSpec::backAction([this] { back(); }));
            actions.append(CardActionSpec::continueAction([this] { submit(); }));
    }
    CardActionBar::Options options;
    if (_mobileFrame) options.leadingWidth = 92;
    _bar = new CardActionBar(actions, options);
    auto* stage =
        new CardStageContainer(CardStage::anchoredFooter, body, _bar, {.anchoredFooterHeight = 60});
    _shell->layout()->addWidget(stage);
    // The keyboard stays in the card, not on whatever follows the view: on the same control or
    // action when the new card has it, else on the card's last action, its primary one.
    if (focusInCard) {
        stage->show();
        QWidget* next = _bar->buttons().isEmpty() ? nullptr : _bar->buttons().last();
        const QList<QWidget*> controls = cardTabStops(_content);
        if (focusedControl && !controls.isEmpty()) {
            next = controls[std::min(*focusedControl, controls.size() - 1)];
        }
        for (CardActionButton* button : _bar->buttons()) {
            if (focusedAction && button->spec().label == *focusedAction) next = button;
        }
        if (next) next->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace chat

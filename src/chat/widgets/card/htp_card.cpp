#include "chat/widgets/card/htp_card.h"

#include <QTimer>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/core/json/json.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/user_api.h"

namespace chat {

HtpEditorFactory HtpCard::defaultEditor(std::shared_ptr<framework::AppApi> files) {
    return [files](widgets::HtpEditorInputs inputs) -> QWidget* {
        inputs.appApi = files;
        return new widgets::HtpEditor(std::move(inputs));
    };
}

HtpCard::HtpCard(models::DataVisualMessage message, std::function<void()> onNext,
                 std::function<void(const QString&)> onRegenerate, HtpEditorFactory editor,
                 std::shared_ptr<models::UserApi> api, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _onNext(std::move(onNext)),
      _onRegenerate(std::move(onRegenerate)),
      _editorFactory(editor ? std::move(editor) : defaultEditor(nullptr)),
      _api(std::move(api)) {
    _body = new QWidget;
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new framework::Empty(QStringLiteral("报告生成中...")));
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, _body, nullptr,
                                         {.bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    QTimer::singleShot(0, this, [this] { decode(); });
}

void HtpCard::decode() {
    try {
        const framework::Json user = framework::json::parse(_message.content);
        if (!user.is_object()) return;
        _userReport = models::UserReport::fromJson(user);
        const framework::Json contents =
            framework::json::parse(_userReport->contents.value_or(QString()));
        if (!contents.is_object()) return;
        _htpReport = models::HtpReport::fromJson(contents);
    } catch (const std::exception& e) {
        qCWarning(lcChat).noquote() << "drawing report not readable (non-fatal):" << e.what();
        return;
    }
    widgets::HtpEditorInputs inputs;
    inputs.reportId = _userReport->id;
    inputs.report = *_htpReport;
    inputs.extend = _extend;
    inputs.kvs = _userReport->kvs.value_or(QString());
    inputs.createTime = _message.timestamp.value_or(-1);
    if (_onRegenerate)
        inputs.onRegenerate = [regenerate = _onRegenerate](QString feature) {
            regenerate(feature);
        };
    inputs.onNext = _onNext;
    inputs.onEdited = [this](widgets::HtpSimpleReport edited) {
        return onEdited(std::move(edited));
    };
    _editor = _editorFactory(std::move(inputs));
    QLayoutItem* tip = _body->layout()->takeAt(0);
    delete tip->widget();
    delete tip;
    _body->layout()->addWidget(_editor);
}

QCoro::Task<> HtpCard::onEdited(widgets::HtpSimpleReport edited) {
    if (!_userReport || _userReport->id != edited.id) co_return;
    if (!_api) throw std::runtime_error("no report service");
    framework::Json body = framework::Json::object();
    body["id"] = edited.id;
    body["message"] = edited.report.report.value_or(QString()).toStdString();
    body["extend"] = framework::json::dump(edited.extend.toJson()).toStdString();
    body["contents"] = framework::json::dump(edited.report.toJson()).toStdString();
    body["type"] = framework::json::orNull(_userReport->type);
    // Held by the frame: the card may go while the save runs.
    std::shared_ptr<models::UserApi> api = _api;
    co_await api->updateHtpReport(framework::json::dump(body));
}

}  // namespace chat

#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "chat/widgets/card/card_registry.h"
#include "framework/core/event/event_bus.h"
#include "models/messages/question_messages.h"

namespace framework {
class DocumentScanner;
class FilePicker;
}  // namespace framework

namespace chat {

class ChatMgr;
class CardStageContainer;
class MatrixOcrFlow;
class MatrixViewport;

// The question matrix card (223): the questions of one step over a "继续" footer. "继续" checks
// the answers in list order and names the first unanswered one in the toast "<title> 未填写,
// 请填写后继续"; when all are answered it hands ("trigger_next", the answer list's JSON) to the
// action callback once: later presses do nothing until the runtime replaces the card. An
// "ocrResult" event fills the plain answers whose key the recognised form holds. The card owns
// the answer list its controls write into. Logs node ids, keys and lengths, never answers. UI
// thread.
class MatrixCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const QString& type, const QString& data)>;
    struct Deps {
        std::shared_ptr<ChatMgr> chatMgr;
        std::shared_ptr<framework::DocumentScanner> scanner;
        std::shared_ptr<framework::FilePicker> picker;
        bool isDesktop = true;
    };

    MatrixCard(models::MatrixMessage message, std::shared_ptr<QList<MatrixSlot>> categories,
               Action action, std::function<void()> onRecognitionStart,
               std::function<void()> onRecognitionFailed, Deps deps, QWidget* parent = nullptr);
    ~MatrixCard() override;

    // "继续".
    void submit();
    void ocrResult(const QVariant& payload);

    const QList<MatrixSlot>& categories() const { return *_categories; }
    const framework::Json& lastOcrResult() const { return _lastOcrResult; }
    MatrixViewport* viewport() const { return _viewport; }
    MatrixOcrFlow* ocrFlow() const { return _ocrFlow; }
    CardStageContainer* stage() const { return _stage; }
    bool hasSent() const { return _sent; }

    // The first item whose record is present and has `nodeId`; nullptr when none has.
    const models::MatrixItemData* queryItem(qint64 nodeId) const;
    bool isCategoryAnswered(const MatrixSlot& entry) const;
    QString categoryTitle(const MatrixSlot& entry) const;
    // The answer list as the JSON array "trigger_next" carries.
    static framework::Json categoriesJson(const QList<MatrixSlot>& categories);

private:
    void openOcr();

    models::MatrixMessage _message;
    std::shared_ptr<QList<MatrixSlot>> _categories;
    Action _action;
    std::function<void()> _onRecognitionStart;
    std::function<void()> _onRecognitionFailed;
    framework::Json _lastOcrResult = framework::Json::object();
    MatrixOcrFlow* _ocrFlow = nullptr;
    MatrixViewport* _viewport = nullptr;
    CardStageContainer* _stage = nullptr;
    framework::EventBus::Handle _ocrListener = 0;
    bool _sent = false;
};

}  // namespace chat

#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/data/models/inquiry_records.h"
#include "framework/core/event/event_bus.h"
#include "framework/models/page_result.h"
#include "framework/models/record/patient_record_selected.h"
#include "models/messages/dataflow_messages.h"

class QTabBar;
class QVBoxLayout;

namespace chat {
class ChatMgr;
}
namespace framework {
struct SocketData;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

class DialogPromptsEditor;
class DialogRecordSelection;
class DialogStore;
class ResearchApi;
class TaskBoardApi;

// "/dialog/bench", "话轮生成": inquiry dialogues made from record passages by the server's
// dialogue flow. Left, the record tab and the prompts editor; middle, the room's conversation
// and the selected passage ("直接保存"); right, the record's stored inquiries, the dialogue
// being edited ("保存"), "完成任务" and "重启". It joins the flow's room (table 25, mode 1)
// 500 ms after opening, adopts the store's record, and follows only its own room's frames
// once the room's join answer named its chat. "完成任务" finishes the store's task once.
// UI thread.
class DialogBench : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<DialogStore> store;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<chat::ChatMgr> chat;
        std::shared_ptr<TaskBoardApi> taskBoards;
        qint64 workflowId = -1;
        // The conversation of the middle panel; none in tests that follow the frames alone.
        std::function<QWidget*()> conversation;
        // Sends a user action of the room (type, text, data); ChatMgr::userAction by default.
        std::function<void(const QString&, const QString&, const QString&)> send;
    };

    explicit DialogBench(Services services, QWidget* parent = nullptr);
    ~DialogBench() override;

    // The record tab's callbacks.
    void onSelectedRecord(const framework::PatientRecordSelected& record);
    void onSelectedDim(const framework::PatientRecordSelected& record);
    void onSelectedText(const framework::PatientRecordSelected& record);
    void onChatMessageReceived(const framework::SocketData& frame);

    // The buttons.
    void saveSelection();  // "直接保存"
    void saveEdited();     // "保存"
    void restart();        // "重启"
    void finishTask();     // "完成任务"
    void refreshRecordInquiries();

    // The system prompt with the patient's age and gender filled in.
    static QString filledPrompt(QString prompt, const QString& age, const QString& gender);

    const QString& currentProp() const { return _prop; }
    const QString& selectedText() const { return _selectedText; }
    const std::optional<framework::PatientRecordSelected>& selection() const { return _selection; }
    const std::optional<models::DataflowRecordMessage>& prompts() const { return _prompts; }
    const std::optional<models::ModelsMessage>& models() const { return _models; }
    const std::optional<models::DataflowEditMessage>& edited() const { return _edited; }
    const std::optional<framework::PageResult<DwdRecordInquiry>>& inquiries() const {
        return _inquiries;
    }
    qint64 roomChatId() const { return _roomChatId; }
    DialogRecordSelection* recordTab() const { return _recordTab; }
    DialogPromptsEditor* promptsEditor() const { return _editor; }
    QTabBar* tabs() const { return _tabs; }
    // The selection box while shown.
    QWidget* selectionBox() const { return _selectionBox; }
    // The right column: the stored inquiries' cards (or "暂无问诊数据"), then the editing block.
    framework::VirtualMasonryGrid* inquiryGrid() const { return _inquiryGrid; }
    // The editing block while it is in the column's live window, and its speech bubbles.
    QWidget* editingBlock() const;
    int shownBubbles() const;

private:
    void join();
    void save(QList<framework::PromptItemData> turns);
    void rebuildMiddle();
    // The right column after the inquiries or the edited dialogue changed: only the changed
    // part's cards are made again.
    void showInquiries();
    void showEdited();
    void rebuildRight();
    QWidget* rightItem(int kind, qsizetype source);
    QWidget* buildEditingBlock();
    void adoptSavedInquiry(const DwdRecordInquiry& saved);

    Services _services;
    QString _prop;
    QString _selectedText;
    std::optional<framework::PatientRecordSelected> _selection;
    std::optional<models::DataflowRecordMessage> _prompts;
    std::optional<models::ModelsMessage> _models;
    std::optional<models::DataflowEditMessage> _edited;
    std::optional<framework::PageResult<DwdRecordInquiry>> _inquiries;
    qint64 _roomChatId = -1;
    bool _joinSent = false;
    quint64 _refreshes = 0;
    bool _taskFinished = false;
    framework::EventBus::Handle _listener = 0;

    QWidget* _conversation = nullptr;
    QTabBar* _tabs = nullptr;
    DialogRecordSelection* _recordTab = nullptr;
    DialogPromptsEditor* _editor = nullptr;
    QVBoxLayout* _selectionSlot = nullptr;
    QWidget* _selectionBox = nullptr;
    framework::VirtualMasonryGrid* _inquiryGrid = nullptr;
    quint64 _inquiriesShown = 0;
    quint64 _editsShown = 0;
};

}  // namespace client

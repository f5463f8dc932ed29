#include "client/features/review/dialog/dialog_bench.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/chat_view.h"
#include "client/data/research_api.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/task_board_api.h"
#include "client/features/common/expandable_text.h"
#include "client/features/review/components/dialog_prompts_editor.h"
#include "client/features/review/components/review_card_column.h"
#include "client/features/review/components/review_frames.h"
#include "client/features/review/components/review_labels.h"
#include "client/features/review/components/review_record_cards.h"
#include "client/features/review/dialog/dialog_record_selection.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

namespace {

constexpr int kDialogueRoom = 25;
constexpr int kDialogueMode = 1;
constexpr qint64 kDialogueFlowType = 39;
const QString kChatTopic = QStringLiteral("onSocketMsg_11");

// The right column's items; an inquiry card's height is guessed until it is measured.
constexpr int kRightInquiry = 0;
constexpr int kRightPlaceholder = 1;
constexpr int kRightEditing = 2;
constexpr int kInquiryCardEstimate = 120;

QLabel* bubble(const framework::PromptItemData& turn) {
    auto* label = plainLabel(turn.content);
    label->setObjectName(QStringLiteral("bubble"));
    const bool user = turn.role == QLatin1String("user");
    QColor back = user ? framework::AppColors::mainColor() : QColor(Qt::gray);
    back.setAlpha(user ? 200 : 20);
    label->setStyleSheet(
        QStringLiteral("background: %1; color: %2; padding: 8px; border-radius: 10px; %3")
            .arg(back.name(QColor::HexArgb),
                 user ? QStringLiteral("white") : QStringLiteral("black"),
                 user ? QStringLiteral("border-bottom-right-radius: 0px;")
                      : QStringLiteral("border-bottom-left-radius: 0px;")));
    return label;
}

}  // namespace

DialogBench::DialogBench(Services services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    if (!_services.send) {
        std::weak_ptr<chat::ChatMgr> chat = _services.chat;
        _services.send = [this, chat](const QString& type, const QString& text,
                                      const QString& data) {
            if (const auto mgr = chat.lock()) {
                framework::bindTo(
                    this, mgr->userAction(type, text, data, -1), [] {},
                    QStringLiteral("Sending a dialogue room action"));
            }
        };
    }
    const double side = framework::Config::calcSideWidth(1280, 0.4, 400);

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    _tabs = new QTabBar;
    _tabs->setFixedHeight(30);
    // The theme's tab padding needs more than 30: less of it keeps the labels whole.
    _tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 16px; }"));
    _tabs->addTab(QStringLiteral("病历数据"));
    _tabs->addTab(QStringLiteral("话轮提示语"));
    auto* tabPages = new QStackedWidget;
    _recordTab = new DialogRecordSelection(
        {.store = _services.store, .api = _services.api, .chat = _services.chat},
        {.onSelectedDim = [this](const auto& r) { onSelectedDim(r); },
         .onSelectedText = [this](const auto& r) { onSelectedText(r); },
         .onSelectedRecord = [this](const auto& r) { onSelectedRecord(r); }});
    _editor = new DialogPromptsEditor(
        [this](const QString& type, const QString& text) { _services.send(type, text, {}); });
    tabPages->addWidget(_recordTab);
    tabPages->addWidget(_editor);
    connect(_tabs, &QTabBar::currentChanged, tabPages, &QStackedWidget::setCurrentIndex);
    leftColumn->addWidget(_tabs);
    leftColumn->addWidget(tabPages, 1);

    auto* middle = new QWidget;
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    if (_services.conversation) {
        _conversation = _services.conversation();
        middleColumn->addWidget(_conversation, 1);
    }
    _selectionSlot = new QVBoxLayout;
    middleColumn->addLayout(_selectionSlot);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    _inquiryGrid = reviewCardColumn(
        [this](const framework::KeyedCards::Entry& entry) {
            return rightItem(entry.kind, entry.source);
        },
        kInquiryCardEstimate);
    rightColumn->addWidget(new framework::CommonContainer(_inquiryGrid, -1), 1);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    auto* finish = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                   QStringLiteral("完成任务"));
    auto* again =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("重启"));
    finish->setObjectName(QStringLiteral("finishTask"));
    again->setObjectName(QStringLiteral("restart"));
    for (QPushButton* b : {finish, again}) setTextButtonLook(b);
    connect(finish, &QPushButton::clicked, this, &DialogBench::finishTask);
    connect(again, &QPushButton::clicked, this, &DialogBench::restart);
    actionRow->addWidget(finish);
    actionRow->addStretch();
    actionRow->addWidget(again);
    rightColumn->addSpacing(10);
    rightColumn->addWidget(new framework::CommonContainer(actions, -1));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // Opened over its list without the sidebar: the arrow is the way back.
    auto* bar = new framework::PageAppBar(QStringLiteral("话轮生成"));
    bar->showBackWhenPoppable();
    page->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new framework::CommonContainer(left, side));
    row->addWidget(new framework::CommonContainer(middle, -1), 1);
    auto* rightBox = new QWidget;
    rightBox->setFixedWidth(int(side));
    auto* rightBoxColumn = new QVBoxLayout(rightBox);
    rightBoxColumn->setContentsMargins(0, 0, 0, 0);
    rightBoxColumn->addWidget(right);
    row->addWidget(rightBox);
    page->addLayout(row, 1);

    _listener = framework::Application::on(
        kChatTopic,
        [this](const QVariant& v) {
            if (const auto* frame = framework::socketDataIn(v)) onChatMessageReceived(*frame);
        },
        true);
    rebuildMiddle();
    showInquiries();
    QTimer::singleShot(500, this, &DialogBench::join);
    QTimer::singleShot(0, this, [this] {
        if (const auto& record = _services.store->recordSelected()) {
            onSelectedRecord(*record);
        } else {
            framework::Application::toast(QStringLiteral("请先选择病历"));
        }
    });
}

DialogBench::~DialogBench() { framework::Application::off(kChatTopic, _listener); }

void DialogBench::join() {
    _roomChatId = -1;  // the next join answer names the room
    _joinSent = true;
    if (!_services.chat) return;
    framework::bindTo(
        this,
        _services.chat->join(kDialogueRoom, int(_services.workflowId), QString(), kDialogueMode),
        [] {}, QStringLiteral("Joining the dialogue room"));
}

void DialogBench::restart() {
    if (_services.chat) _services.chat->leave();
    _joinSent = false;
    framework::Application::toast(QStringLiteral("重启中..."));
    QTimer::singleShot(1000, this, [this] {
        join();
        framework::Application::toast(QStringLiteral("已重启"));
    });
}

QString DialogBench::filledPrompt(QString prompt, const QString& age, const QString& gender) {
    prompt.replace(QStringLiteral("{age}"), age);
    prompt.replace(QStringLiteral("{gender}"), gender);
    return prompt;
}

void DialogBench::onChatMessageReceived(const framework::SocketData& frame) {
    const ReviewFrame read = readReviewFrame(frame, _roomChatId);
    switch (read.kind) {
        case ReviewFrame::Kind::joined:
            if (_joinSent && _roomChatId <= 0) {
                _roomChatId = read.chatId;
                // The conversation follows the same room only.
                if (auto* view = qobject_cast<chat::ChatView*>(_conversation)) {
                    view->setChatId(read.chatId);
                }
            }
            break;
        case ReviewFrame::Kind::models:
            _models = read.models;
            _editor->setModels(_models);
            break;
        case ReviewFrame::Kind::prompts:
            _prompts = read.prompts;
            _editor->setConfiguration(_prompts);
            break;
        case ReviewFrame::Kind::edit:
            _edited = read.edit;
            showEdited();
            QTimer::singleShot(1000, this, [this] {
                auto* bar = _inquiryGrid->verticalScrollBar();
                auto* animation = new QPropertyAnimation(bar, "value", this);
                animation->setDuration(500);
                animation->setEndValue(bar->maximum());
                animation->setEasingCurve(QEasingCurve::InQuad);
                animation->start(QAbstractAnimation::DeleteWhenStopped);
            });
            break;
        case ReviewFrame::Kind::ignored:
        case ReviewFrame::Kind::other:
            break;
    }
}

void DialogBench::onSelectedRecord(const framework::PatientRecordSelected& record) {
    _selection = record;
    if (!record.content.isEmpty()) {
        _prop = record.tableProp;
        _selection->content.clear();
    }
    if (_prompts && _prompts->systemPrompt &&
        _prompts->systemPrompt->contains(QStringLiteral("{age}"))) {
        const auto& info = _services.store->adsPatientInfo();
        const QString age = info && info->age ? QString::number(*info->age) : QString();
        const QString gender = info ? info->gender.value_or(QString()) : QString();
        _services.send(QStringLiteral("sys_prompt_update"),
                       filledPrompt(*_prompts->systemPrompt, age, gender), {});
    }
    refreshRecordInquiries();
    rebuildMiddle();
}

void DialogBench::onSelectedText(const framework::PatientRecordSelected& record) {
    if (record.tableProp != _prop) {
        onSelectedDim(record);
        return;
    }
    _selection = record;
    _selectedText = record.content;
    rebuildMiddle();
    _services.send(QStringLiteral("text_selection"), record.content, {});
}

void DialogBench::onSelectedDim(const framework::PatientRecordSelected& record) {
    if (record.tableProp == _prop) return;
    _selection = record;
    _prop = record.tableProp;
    _selectedText.clear();
    _selection->content.clear();
    rebuildMiddle();
}

void DialogBench::refreshRecordInquiries() {
    if (!_selection || _selection->empi.isEmpty()) return;
    _inquiries.reset();
    showInquiries();
    const quint64 refresh = ++_refreshes;
    const qint64 tableId = _selection->tableId;
    framework::bindTo(
        this,
        _services.api->recordInquiryPage(
            DwdRecordInquiryQuery::of(_selection->empi, kDialogueFlowType, _services.workflowId,
                                      _selection->tableId, _selection->tableType)),
        [this, refresh, tableId](const framework::PageResult<DwdRecordInquiry>& page) {
            // Only the newest load of the record still shown.
            if (refresh != _refreshes || !_selection || _selection->tableId != tableId) return;
            _inquiries = page;
            showInquiries();
        },
        QStringLiteral("Loading the record's inquiries"));
}

void DialogBench::save(QList<framework::PromptItemData> turns) {
    if (!_selection || _selection->empi.isEmpty()) return;
    DwdRecordInquiryRequest request{.empi = _selection->empi,
                                    .jsonId = _services.workflowId,
                                    .flowType = kDialogueFlowType,
                                    .tableId = _selection->tableId,
                                    .tableType = _selection->tableType,
                                    .tableProp = _selection->tableProp,
                                    .code = _selection->code,
                                    .input = _selectedText,
                                    .prompts = std::move(turns)};
    framework::bindTo(
        this, _services.api->recordInquirySave(std::move(request)),
        [this](qint64) {
            _edited.reset();
            showEdited();
            refreshRecordInquiries();
        },
        QStringLiteral("Saving an inquiry"));
}

void DialogBench::saveSelection() {
    save({});
    _selectedText.clear();
    rebuildMiddle();
}

void DialogBench::saveEdited() {
    if (_edited) save(_edited->messages);
}

void DialogBench::finishTask() {
    const qint64 task = _services.store->taskId();
    if (task == -1 || _taskFinished || !_services.taskBoards) return;
    _taskFinished = true;
    framework::bindTo(
        this, _services.taskBoards->finishTaskBoard(task), [](qint64) {},
        QStringLiteral("Finishing the dialogue task"));
}

void DialogBench::rebuildMiddle() {
    if (_selectionBox) _selectionBox->deleteLater();
    _selectionBox = nullptr;
    if (_selectedText.isEmpty()) return;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* head = new QHBoxLayout;
    head->addWidget(plainLabel(QStringLiteral("已选中: "),
                               QStringLiteral("color: %1; font-size: 16px;").arg(mainColorName())));
    head->addStretch();
    auto* direct = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                   QStringLiteral("直接保存"));
    direct->setObjectName(QStringLiteral("saveSelection"));
    setTextButtonLook(direct);
    connect(direct, &QPushButton::clicked, this, &DialogBench::saveSelection);
    head->addWidget(direct);
    column->addLayout(head);
    column->addWidget(new ExpandableText(
        _selectedText, 1,
        {.expand = QStringLiteral("...展开"), .collapse = QStringLiteral(" 收起")}));
    _selectionBox = new framework::BorderContainer(content, {.width = std::nullopt});
    _selectionSlot->addWidget(_selectionBox);
}

void DialogBench::showInquiries() {
    ++_inquiriesShown;
    rebuildRight();
}

void DialogBench::showEdited() {
    ++_editsShown;
    rebuildRight();
}

void DialogBench::rebuildRight() {
    QList<framework::KeyedCards::Entry> entries;
    if (!_inquiries || !_inquiries->result || _inquiries->result->isEmpty()) {
        entries.append({QStringLiteral("none"), 0, kRightPlaceholder, -1});
    } else {
        for (qsizetype i = 0; i < _inquiries->result->size(); ++i)
            entries.append({QString::number(i), _inquiriesShown, kRightInquiry, i});
    }
    if (_edited && !_edited->messages.isEmpty())
        entries.append({QStringLiteral("editing"), _editsShown, kRightEditing, -1});
    reviewCards(_inquiryGrid)->setEntries(std::move(entries));
}

QWidget* DialogBench::rightItem(int kind, qsizetype source) {
    switch (kind) {
        case kRightInquiry: {
            auto* card =
                new RecordInquiryCard((*_inquiries->result)[source], _services.api, [this] {
                    // The card that asked is still running: the column changes once it returned.
                    QTimer::singleShot(0, this, &DialogBench::refreshRecordInquiries);
                });
            card->setOnSaved([this](const DwdRecordInquiry& saved) { adoptSavedInquiry(saved); });
            return card;
        }
        case kRightEditing:
            return buildEditingBlock();
        default: {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(plainLabel(QStringLiteral("暂无问诊数据")), 0, Qt::AlignCenter);
            return box;
        }
    }
}

void DialogBench::adoptSavedInquiry(const DwdRecordInquiry& saved) {
    if (!_inquiries || !_inquiries->result) return;
    for (auto& inquiry : *_inquiries->result) {
        if (inquiry.id == saved.id) inquiry = saved;
    }
}

QWidget* DialogBench::buildEditingBlock() {
    auto* editingBlock = new QWidget;
    auto* block = new QVBoxLayout(editingBlock);
    block->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(plainLabel(QStringLiteral("正在编辑"),
                               QStringLiteral("color: %1; font-size: 16px;").arg(mainColorName())));
    head->addStretch();
    auto* save =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("saveEdited"));
    setTextButtonLook(save);
    connect(save, &QPushButton::clicked, this, &DialogBench::saveEdited);
    head->addWidget(save);
    block->addLayout(head);
    for (const auto& turn : _edited->messages) {
        const bool user = turn.role == QLatin1String("user");
        if (!user && turn.role != QLatin1String("assistant")) continue;
        auto* line = new QHBoxLayout;
        if (user) line->addSpacing(20);
        line->addWidget(bubble(turn), 1);
        if (!user) line->addSpacing(20);
        block->addLayout(line);
    }
    return editingBlock;
}

QWidget* DialogBench::editingBlock() const {
    return liveReviewCard(_inquiryGrid, QStringLiteral("editing"));
}

int DialogBench::shownBubbles() const {
    const QWidget* block = editingBlock();
    return block ? int(block->findChildren<QLabel*>(QStringLiteral("bubble")).size()) : 0;
}

}  // namespace client

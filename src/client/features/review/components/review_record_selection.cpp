#include "client/features/review/components/review_record_selection.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "chat/manager/chat_mgr.h"
#include "client/data/research_api.h"
#include "client/data/stores/clinical_review_store.h"
#include "client/features/review/components/review_labels.h"
#include "client/features/review/record/null_text.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/json/json_text_form.h"
#include "framework/models/chat/chat_data.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/running_border.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

const QRegularExpression kRecordId(QStringLiteral("^[0-9]{1,18}$"));

// A read-only section whose height follows its text.
QTextEdit* sectionTextView(const QString& text) {
    auto* view = new QTextEdit;
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setPlainText(text);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // As high as its text at the current width.
    QObject::connect(
        view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, view,
        [view](const QSizeF& size) {
            view->setFixedHeight(int(std::ceil(size.height())) + 2 * view->frameWidth() + 4);
        });
    return view;
}

QCoro::Task<std::optional<QueryAdmissionRecord>> recordOrNone(std::shared_ptr<ResearchApi> api,
                                                              QString id) {
    try {
        QCoro::Task<QueryAdmissionRecord> load = api->queryAdmissionRecord(id);
        co_return co_await std::move(load);
    } catch (const std::exception&) {
        co_return std::nullopt;  // reported by the client's error hook
    }
}

}  // namespace

ReviewRecordSelection::ReviewRecordSelection(Services services, Callbacks callbacks, int minPassage,
                                             QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _callbacks(std::move(callbacks)),
      _minPassage(minPassage),
      _recordId(new QLineEdit),
      _body(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("病历详情"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(mainColorName()));
    column->addWidget(title);
    column->addWidget(mainDivider());
    auto* row = new QHBoxLayout;
    _recordId->setFixedWidth(100);
    _recordId->setPlaceholderText(QStringLiteral("输入病例 ID"));
    _recordId->setValidator(new QRegularExpressionValidator(kRecordId, _recordId));
    _recordId->setInputMethodHints(Qt::ImhDigitsOnly);
    _recordId->setStyleSheet(
        QStringLiteral(
            "QLineEdit { border: none; border-bottom: 1px solid #cccccc; background: white; }"
            "QLineEdit:focus { border-bottom: 1px solid %1; }")
            .arg(mainColorName()));
    row->addWidget(_recordId);
    auto* exchange = new QPushButton(QStringLiteral("切换"));
    setTextButtonLook(exchange);
    connect(exchange, &QPushButton::clicked, this, &ReviewRecordSelection::preExchange);
    row->addWidget(exchange);
    row->addStretch();
    _scoring = new QPushButton(QStringLiteral("AI评分"));
    setTextButtonLook(_scoring);
    connect(_scoring, &QPushButton::clicked, this, &ReviewRecordSelection::preScoring);
    row->addWidget(_scoring);
    column->addLayout(row);
    column->addLayout(_body, 1);

    ClinicalReviewStore* store = _services.store.get();
    for (auto signal :
         {&ClinicalReviewStore::recordSelectedChanged, &ClinicalReviewStore::recordPropsChanged,
          &ClinicalReviewStore::adsPatientInfoChanged}) {
        connect(store, signal, this, &ReviewRecordSelection::rebuild);
    }
}

int ReviewRecordSelection::chiefComplaintLength(const QString& text) {
    return int(text.size()) - (text.contains(QStringLiteral("主诉：")) ? 3 : 0);
}

void ReviewRecordSelection::rebuild() {
    while (QLayoutItem* item = _body->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    _sections.clear();
    _borders.clear();
    ClinicalReviewStore& store = *_services.store;
    _scoring->setVisible(store.recordSelected().has_value());
    if (store.recordProps().isEmpty() || !store.adsPatientInfo()) {
        if (QWidget* more = footer()) _body->addWidget(more, 0, Qt::AlignHCenter);
        _body->addStretch();
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const models::AdsPatientInfo& info = *store.adsPatientInfo();
    const qint64 tableId = store.recordSelected() ? store.recordSelected()->tableId : -1;
    auto* id = plainLabel(QStringLiteral("#") + QString::number(tableId));
    id->setStyleSheet(QStringLiteral("color: %1;").arg(mainColorName()));
    column->addWidget(id);
    column->addWidget(plainLabel(QStringLiteral("性别: ") + nullText(info.gender)));
    column->addWidget(plainLabel(QStringLiteral("年龄: ") + nullText(info.age)));
    column->addWidget(plainLabel(QStringLiteral("诊断编码: ") + nullText(info.diagnosisCode)));
    if (const auto time = recordTime()) {
        column->addWidget(plainLabel(QStringLiteral("记录时间: ") + *time));
    }
    column->addWidget(mainDivider());
    for (const framework::RecordPropInfo& prop : store.recordProps()) {
        if (prop.prop == QLatin1String("chiefComplaint")) {
            column->addWidget(
                plainLabel(QStringLiteral("(%1字)").arg(chiefComplaintLength(prop.content))));
        }
        QTextEdit* view = sectionTextView(prop.content);
        view->setObjectName(prop.prop);
        view->viewport()->installEventFilter(this);
        const QString key = prop.prop;
        connect(view, &QTextEdit::selectionChanged, this,
                [this, key, view] { onSelection(key, view); });
        auto* border =
            new framework::RunningBorder(view, framework::AppColors::mainColor(), Qt::black, 2);
        _sections.insert(key, view);
        _borders.insert(key, border);
        column->addWidget(border);
        column->addWidget(mainDivider());
    }
    if (QWidget* more = footer()) column->addWidget(more, 0, Qt::AlignHCenter);
    column->addStretch();
    scroll->setWidget(content);
    _body->addWidget(scroll, 1);
    restyle();
}

void ReviewRecordSelection::restyle() {
    const bool required = wantsEvidence();
    for (auto it = _sections.cbegin(); it != _sections.cend(); ++it) {
        const bool selected = it.key() == _selectedProp;
        it.value()->setStyleSheet(
            QStringLiteral("QTextEdit { color: %1; border: none; border-left: 5px solid %2; "
                           "padding-left: 5px; background: white; }")
                .arg(selected ? QStringLiteral("black") : QStringLiteral("grey"),
                     selected ? mainColorName() : QStringLiteral("white")));
        _borders.value(it.key())->setActive(selected && required);
    }
}

framework::PatientRecordSelected ReviewRecordSelection::recordFor(const QString& prop,
                                                                  const QString& text) const {
    framework::PatientRecordSelected record;
    if (const auto& selected = _services.store->recordSelected()) record = *selected;
    record.tableProp = prop;
    record.content = text;
    return record;
}

void ReviewRecordSelection::tapSection(const QString& prop) {
    QTextEdit* view = _sections.value(prop);
    if (!view) return;
    if (_callbacks.onSelectedDim) _callbacks.onSelectedDim(recordFor(prop, view->toPlainText()));
    _selectedProp = prop;
    restyle();
}

void ReviewRecordSelection::onSelection(const QString& prop, QTextEdit* view) {
    QString passage = view->textCursor().selectedText();
    passage.replace(QChar(0x2029), QLatin1Char('\n'));
    if (passage.size() < _minPassage) return;
    if (_selectedProp != prop) {
        _selectedProp = prop;
        restyle();
    }
    if (_callbacks.onSelectedText) _callbacks.onSelectedText(recordFor(prop, passage));
}

bool ReviewRecordSelection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (auto it = _sections.cbegin(); it != _sections.cend(); ++it) {
            if (it.value()->viewport() == watched && !it.value()->textCursor().hasSelection()) {
                tapSection(it.key());
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReviewRecordSelection::preScoring() {
    const auto& selected = _services.store->recordSelected();
    if (!selected) return;
    const framework::RecordChatData data(selected->tableId, selected->tableType);
    const QString text = framework::json::textForm(data.toJson());
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("是否开始 AI 评分？"),
                               {.confirmButtonText = QStringLiteral("开始"),
                                .dialogType = framework::DialogType::warning}),
        [this, text](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            framework::bindTo(
                this,
                _services.chat->userAction(QStringLiteral("trigger_recording"), QString(), text,
                                           -1),
                [] {}, QStringLiteral("Asking for the model's scoring"));
        },
        QStringLiteral("Asking before the model's scoring"));
}

void ReviewRecordSelection::preExchange() {
    const QString id = _recordId->text().trimmed();
    if (!kRecordId.match(id).hasMatch()) {
        framework::Application::toast(QStringLiteral("请输入病例 ID"));
        return;
    }
    framework::bindTo(
        this,
        framework::showConfirm(this,
                               QStringLiteral("是否切换病历ID到： ") + id + QStringLiteral(" ？"),
                               {.confirmButtonText = QStringLiteral("切换"),
                                .dialogType = framework::DialogType::warning}),
        [this, id](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            framework::bindTo(
                this, recordOrNone(_services.api, id),
                [this](const std::optional<QueryAdmissionRecord>& reply) {
                    if (!reply) return;
                    ClinicalReviewStore& store = *_services.store;
                    store.setRecordProps(reply->admission.props());
                    const framework::PatientRecordSelected record{
                        .empi = reply->admission.empi,
                        .tableId = reply->admission.id,
                        .tableType = 12,
                        .tableProp = QStringLiteral("chiefComplaint"),
                        .code = reply->info.diagnosisCode.value_or(QString()),
                        .content = reply->admission.chiefComplaint.value_or(QString())};
                    store.setRecordSelected(record);
                    store.setAdsPatientInfo(reply->info);
                    if (_callbacks.onSelectedRecord) _callbacks.onSelectedRecord(record);
                },
                QStringLiteral("Switching the scored record"));
        },
        QStringLiteral("Asking before a record switch"));
}

}  // namespace client

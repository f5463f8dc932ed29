#include "client/features/review/components/review_record_cards.h"

#include <QColor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/features/common/expandable_text.h"
#include "client/features/review/components/review_labels.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/constants/code_labels.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/str_format.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

QLabel* timeLabel(qint64 ms) {
    auto* label = new QLabel(
        QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    setTextLook(label, Qt::gray, 14);
    return label;
}

ExpandableText* smallCollapsed(const QString& text) {
    auto* view = new ExpandableText(text, 2, {QStringLiteral("更多"), QStringLiteral("收回")});
    QFont f = view->font();
    f.setPixelSize(12);
    view->setFont(f);
    return view;
}

QPushButton* iconButton(const QString& text, const QColor& colour) {
    auto* b = new QPushButton(text);
    setTextButtonLook(b);
    setTextLook(b, colour);
    return b;
}

// Asks, deletes through `remove` and on the server's answer toasts and runs `onChanged`.
void deleteAfterAsking(QWidget* card, std::function<QCoro::Task<qint64>()> remove,
                       std::function<void()> onChanged) {
    framework::bindTo(
        card,
        framework::showConfirmDel(card, QStringLiteral("是否删除？"), {}, QStringLiteral("删除")),
        [card, remove = std::move(remove),
         onChanged = std::move(onChanged)](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            framework::bindTo(
                card, remove(),
                [onChanged](qint64) {
                    framework::Application::toast(QStringLiteral("删除成功"));
                    if (onChanged) onChanged();
                },
                QStringLiteral("Deleting a review record"));
        },
        QStringLiteral("Asking before a deletion"));
}

QWidget* bordered(QWidget* body) {
    return new framework::BorderContainer(body, {.width = std::nullopt});
}

}  // namespace

RecordInquiryCard::RecordInquiryCard(DwdRecordInquiry inquiry, std::shared_ptr<ResearchApi> api,
                                     std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent),
      _stored(inquiry),
      _edited(std::move(inquiry)),
      _api(std::move(api)),
      _onChanged(std::move(onChanged)),
      _column(new QVBoxLayout(this)) {
    _column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void RecordInquiryCard::setEditedTexts(const QString& input, const QString& output) {
    _edited.input = input;
    _edited.output = output;
}

void RecordInquiryCard::rebuild() {
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    const DwdRecordInquiry& shown = _editing ? _edited : _stored;
    if (_editing) {
        auto* input = new QLineEdit(shown.input.value_or(QString()));
        input->setFrame(false);
        input->setPlaceholderText(QStringLiteral("请输入输入"));
        connect(input, &QLineEdit::textEdited, this,
                [this](const QString& text) { _edited.input = text; });
        column->addWidget(input);
        column->addSpacing(5);
    } else {
        auto* title =
            new QLabel(shown.code.value_or(QString()) + u' ' + shown.input.value_or(QString()));
        title->setTextFormat(Qt::PlainText);
        setTextLook(title, framework::AppColors::mainColor(), 0, true);
        column->addWidget(title);
    }
    if (!_stored.output.value_or(QString()).isEmpty()) {
        if (_editing) {
            auto* output = new QPlainTextEdit(shown.output.value_or(QString()));
            output->setFrameShape(QFrame::NoFrame);
            output->setPlaceholderText(QStringLiteral("请输入输出"));
            connect(output, &QPlainTextEdit::textChanged, this,
                    [this, output] { _edited.output = output->toPlainText(); });
            column->addWidget(output);
        } else {
            column->addWidget(new framework::AssistantContainer(
                smallCollapsed(shown.output.value_or(QString()))));
        }
    }
    auto* row = new QHBoxLayout;
    row->addWidget(timeLabel(shown.createTime));
    row->addStretch();
    _edit = iconButton(_editing ? QStringLiteral("保存") : QStringLiteral("编辑"),
                       QColor(0, 0, 255, 128));
    _delete = iconButton(QStringLiteral("删除"), QColor(255, 0, 0, 128));
    row->addWidget(_edit);
    row->addWidget(_delete);
    column->addLayout(row);
    _column->addWidget(bordered(body));
    connect(_edit, &QPushButton::clicked, this, &RecordInquiryCard::toggleEditing);
    connect(_delete, &QPushButton::clicked, this, [this] {
        const qint64 id = _stored.id;
        deleteAfterAsking(
            this, [api = _api, id] { return api->recordInquiryDelete({id}); }, _onChanged);
    });
}

void RecordInquiryCard::toggleEditing() {
    if (!_editing) {
        _edited = _stored;
        _editing = true;
        rebuild();
        return;
    }
    _editing = false;
    const QString input = _edited.input.value_or(QString());
    const QString output = _edited.output.value_or(QString());
    if (!input.isEmpty() && !output.isEmpty()) {
        const DwdRecordInquiry saved = _edited;
        framework::bindTo(
            this, _api->recordInquiryUpdate({_stored.id, input, output}),
            [this, saved](qint64) {
                _stored = saved;
                rebuild();
                framework::Application::toast(QStringLiteral("保存成功"));
                if (_onSaved) _onSaved(_stored);
            },
            QStringLiteral("Saving an inquiry"));
    }
    rebuild();
}

ScoringManualCard::ScoringManualCard(DwdScoringManual scoring, std::shared_ptr<ResearchApi> api,
                                     std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent),
      _scoring(std::move(scoring)),
      _api(std::move(api)),
      _onChanged(std::move(onChanged)),
      _delete(iconButton(QStringLiteral("删除"), QColor(255, 0, 0, 128))) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* prop = new QLabel(u'[' + framework::RecordProp::toName(_scoring.tableProp) + u']');
    setTextLook(prop, framework::AppColors::mainColor(), 0, true);
    column->addWidget(prop);
    if (!_scoring.inputs.isEmpty()) {
        QStringList lines;
        for (const QString& input : _scoring.inputs) lines.append(QStringLiteral("· ") + input);
        auto* inputs = new QLabel(lines.join(u'\n'));
        inputs->setTextFormat(Qt::PlainText);
        inputs->setAlignment(Qt::AlignRight);
        setTextLook(inputs, Qt::white, 14);
        auto* right = new QHBoxLayout;
        right->addStretch();
        right->addWidget(new framework::UserContainer(inputs));
        column->addLayout(right);
    }
    column->addWidget(new framework::AssistantContainer(
        smallCollapsed(scoreText(_scoring.score) + u' ' + _scoring.output.value_or(QString()))));
    auto* row = new QHBoxLayout;
    row->addWidget(timeLabel(_scoring.createTime));
    row->addStretch();
    row->addWidget(_delete);
    column->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(bordered(body));
    connect(_delete, &QPushButton::clicked, this, [this] {
        const qint64 id = _scoring.id;
        deleteAfterAsking(
            this, [api = _api, id] { return api->scoringManualDelete({id}); }, _onChanged);
    });
}

QString ScoringManualCard::scoreText(double score) {
    return score > 0 ? u'+' + framework::decimalText(score) : QStringLiteral("+0");
}

ScoringAutomaticCard::ScoringAutomaticCard(const DwdScoringAutomatic& scoring, QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* input = smallCollapsed(scoring.input.value_or(QString()));
    QFont bold = input->font();
    bold.setBold(true);
    input->setFont(bold);
    input->setTextColor(framework::AppColors::mainColor());
    column->addWidget(new framework::UserContainer(input));
    column->addWidget(
        new framework::AssistantContainer(smallCollapsed(scoring.output.value_or(QString()))));
    column->addWidget(timeLabel(scoring.createTime));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(bordered(body));
}

}  // namespace client

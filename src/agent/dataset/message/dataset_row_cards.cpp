#include "agent/dataset/message/dataset_row_cards.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "agent/dataset/message/dataset_bubble.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "models/dataset/dataset_message.h"

namespace agent {

namespace {

const QColor kMain(0x43, 0x8A, 0xFF);
const QColor kBlack(0x21, 0x21, 0x21);
const QColor kGreyText(0x9E, 0x9E, 0x9E);
constexpr int kCellWidth = 400;
// A label lays out all the text it holds on the UI thread, which for the file text of a few
// megabytes took minutes: cards show the start of a longer text. The row keeps it whole.
constexpr qsizetype kShownChars = 10'000;

QString shownText(const QString& text) {
    if (text.size() <= kShownChars) return text;
    // A pair of surrogates is not cut in half.
    const qsizetype cut = text[kShownChars - 1].isHighSurrogate() ? kShownChars - 1 : kShownChars;
    return text.left(cut) + QStringLiteral("…");
}

// One part of a sample: its text, its side in the full view and its colour in line mode.
struct SamplePart {
    QString text;
    bool user = false;
    QColor lineColor = kBlack;
    int lineRows = 1;
    bool fullView = true;
    bool collapsible = false;
};

struct Sample {
    QList<SamplePart> parts;
    QString lineDeleteQuestion = QStringLiteral("删除？");
    QString fullDeleteQuestion = QStringLiteral("删除？");
    bool warningInLineMode = true;
    bool warningInFullMode = true;
    bool cells = true;
};

std::optional<Sample> sampleOf(const models::DatasetMessage& row) {
    Sample s;
    if (const auto* a = dynamic_cast<const models::AlpacaJson*>(&row)) {
        s.lineDeleteQuestion = s.fullDeleteQuestion = QStringLiteral("确认删除？");
        s.warningInFullMode = false;
        if (a->system)
            s.parts.append({QStringLiteral("[system] ") + *a->system, false, kGreyText, 2});
        if (a->history) {
            for (qsizetype i = 0; i < a->history->size(); ++i) {
                const QStringList& entry = a->history->at(i);
                const QString n = QString::number(i);
                s.parts.append(
                    {QStringLiteral("[history[%1][0]] ").arg(n) + entry.value(0), true, kBlack, 2});
                s.parts.append({QStringLiteral("[history[%1][1]] ").arg(n) + entry.value(1), false,
                                kGreyText, 2});
            }
        }
        if (a->instruction) {
            s.parts.append({QStringLiteral("[instruction] ") + *a->instruction + QLatin1Char(' ') +
                                a->input.value_or(QString()),
                            true, kMain, 2});
        }
        if (a->output) {
            s.parts.append({QStringLiteral("[output] ") + *a->output, false, kBlack, 2});
        }
        return s;
    }
    if (const auto* g = dynamic_cast<const models::SharegptJson*>(&row)) {
        for (const auto& turn : g->conversations) {
            const bool human = turn.from == QLatin1String("human");
            s.parts.append({QStringLiteral("[") + turn.from + QStringLiteral("] ") + turn.value,
                            human, human ? kMain : kBlack});
        }
        return s;
    }
    if (const auto* o = dynamic_cast<const models::OpenAIJson*>(&row)) {
        s.fullDeleteQuestion = QStringLiteral("确认删除？");
        for (const auto& m : o->messages.value_or(QList<models::DatasetChatMessage>())) {
            const QString& content = m.content;
            const bool user = m.role == QLatin1String("user");
            SamplePart part{
                QStringLiteral("[") + m.role + QStringLiteral("] ") + content, user,
                m.role == QLatin1String("system") ? kGreyText : (user ? kMain : kBlack)};
            part.fullView =
                user || m.role == QLatin1String("system") || m.role == QLatin1String("assistant");
            part.collapsible = user;
            s.parts.append(part);
        }
        return s;
    }
    if (const auto* p = dynamic_cast<const models::PreTrainTextJson*>(&row)) {
        s.cells = false;
        s.parts.append({QStringLiteral("[text] ") + p->text.value_or(QString()), false, kBlack});
        return s;
    }
    return std::nullopt;
}

QLabel* selectableLabel(const QString& text, QWidget* parent, const QColor& color = {}) {
    QLabel* label = bubbleText(shownText(text), parent);
    if (color.isValid()) label->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
    return label;
}

QWidget* bubble(QWidget* child, bool user) {
    if (user) {
        child->setStyleSheet(QStringLiteral("color:white;"));
        return new framework::UserContainer(child);
    }
    return new framework::AssistantContainer(child);
}

QToolButton* iconButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

void confirmThen(QWidget* owner, const QString& question, bool warning,
                 const std::function<void()>& then) {
    if (warning) {
        framework::fireAndForget(
            [](QPointer<QWidget> context, QString q,
               std::function<void()> confirmed) -> QCoro::Task<> {
                co_await framework::showConfirmDel(context, q, std::move(confirmed));
            }(owner, question, then),
            QStringLiteral("row delete question"));
        return;
    }
    framework::bindTo(
        owner, framework::showConfirm(owner, question),
        [then](std::optional<bool> answer) {
            if (answer.value_or(false)) then();
        },
        QStringLiteral("row delete question"));
}

QWidget* framed(QWidget* content) {
    framework::CommonContainerOptions options;
    options.margin = 5;
    return new framework::CommonContainer(content, 0, options);
}

// A user part collapsed to three lines with "展开"/"收起".
QWidget* collapsibleText(const QString& text) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = selectableLabel(text, box);
    label->setStyleSheet(QStringLiteral("color:white;"));
    const int threeLines = label->fontMetrics().lineSpacing() * 3;
    label->setMaximumHeight(threeLines);
    auto* toggle = new QPushButton(QStringLiteral("展开"), box);
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("color:white;text-decoration:underline;"));
    QObject::connect(toggle, &QPushButton::clicked, box, [label, toggle, threeLines] {
        const bool expand = toggle->text() == QStringLiteral("展开");
        label->setMaximumHeight(expand ? QWIDGETSIZE_MAX : threeLines);
        toggle->setText(expand ? QStringLiteral("收起") : QStringLiteral("展开"));
    });
    column->addWidget(label);
    column->addWidget(toggle, 0, Qt::AlignRight);
    return new framework::UserContainer(box);
}

QWidget* messageCard(const std::shared_ptr<models::DatasetMessage>& row, const Sample& sample,
                     const DatasetRowCardOptions& options) {
    auto* content = new QWidget;
    if (options.lineMode != 0) {
        auto* row_ = new QHBoxLayout(content);
        row_->setContentsMargins(0, 0, 0, 0);
        auto* strip = new QWidget;
        auto* cells = new QHBoxLayout(strip);
        cells->setContentsMargins(0, 0, 0, 0);
        auto* number = new QLabel(QString::number(options.index) + QStringLiteral(". "), strip);
        number->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
        cells->addWidget(number);
        for (const SamplePart& part : sample.parts) {
            auto* cell = new QLabel(strip);
            cell->setObjectName(QStringLiteral("datasetRowCell"));
            cell->setStyleSheet(QStringLiteral("color:%1;").arg(part.lineColor.name()));
            const QFontMetrics metrics = cell->fontMetrics();
            if (sample.cells) {
                cell->setFixedWidth(kCellWidth);
                cell->setWordWrap(part.lineRows > 1);
                QString shown = metrics.elidedText(shownText(part.text), Qt::ElideRight,
                                                   kCellWidth * part.lineRows - 8);
                cell->setText(shown);
            } else {
                cell->setText(shownText(part.text));
            }
            cell->setToolTip(part.text.left(2000));
            cells->addWidget(cell);
        }
        cells->addStretch(1);
        auto* scroll = new QScrollArea(content);
        scroll->setWidget(strip);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFixedHeight(strip->sizeHint().height() + 14);
        row_->addWidget(scroll, 1);
        auto* chat = iconButton(QStringLiteral("💬"), QStringLiteral("对话数据"), content);
        chat->setObjectName(QStringLiteral("datasetRowChat"));
        QObject::connect(chat, &QToolButton::clicked, content,
                         [content, row] { showDatasetChatModal(content, row); });
        row_->addWidget(chat);
        if (options.onDelete) {
            auto* del = iconButton(QStringLiteral("🗑"), QStringLiteral("删除"), content);
            del->setObjectName(QStringLiteral("datasetRowDelete"));
            QObject::connect(del, &QToolButton::clicked, content,
                             [content, sample, onDelete = options.onDelete] {
                                 confirmThen(content, sample.lineDeleteQuestion,
                                             sample.warningInLineMode, onDelete);
                             });
            row_->addWidget(del);
        }
        return framed(content);
    }
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (options.onDelete) {
        auto* del = iconButton(QStringLiteral("🗑"), QStringLiteral("删除"), content);
        del->setObjectName(QStringLiteral("datasetRowDelete"));
        QObject::connect(
            del, &QToolButton::clicked, content, [content, sample, onDelete = options.onDelete] {
                confirmThen(content, sample.fullDeleteQuestion, sample.warningInFullMode, onDelete);
            });
        column->addWidget(del, 0, Qt::AlignRight);
    }
    for (const SamplePart& part : sample.parts) {
        if (!part.fullView) continue;
        QWidget* b = part.collapsible ? collapsibleText(part.text)
                                      : bubble(selectableLabel(part.text, nullptr), part.user);
        b->setObjectName(QStringLiteral("datasetRowBubble"));
        column->addLayout(bubbleRow(b, part.user));
    }
    return framed(content);
}

// A card that shows a row and, after "编辑", edits it in place until "保存".
class EditableRowCard : public QWidget {
public:
    EditableRowCard(std::function<void(EditableRowCard*)> build, QWidget* parent = nullptr)
        : QWidget(parent), _build(std::move(build)) {
        _layout = new QVBoxLayout(this);
        _layout->setContentsMargins(0, 0, 0, 0);
        rebuild();
    }
    void rebuild() {
        while (QLayoutItem* item = _layout->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        _build(this);
    }
    QVBoxLayout* column() const { return _layout; }
    bool editing = false;

private:
    std::function<void(EditableRowCard*)> _build;
    QVBoxLayout* _layout;
};

QPlainTextEdit* editor(const QString& text, int maxLines, QWidget* parent,
                       std::function<void(const QString&)> write) {
    auto* field = new QPlainTextEdit(text, parent);
    field->setObjectName(QStringLiteral("datasetRowEditor"));
    field->setMaximumHeight(field->fontMetrics().lineSpacing() * maxLines + 12);
    QObject::connect(field, &QPlainTextEdit::textChanged, field,
                     [field, write = std::move(write)] { write(field->toPlainText()); });
    return field;
}

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("datasetRowEdit"));
    button->setFlat(true);
    return button;
}

QWidget* fileTextCard(const std::shared_ptr<models::FileText>& row,
                      const DatasetRowCardOptions& options) {
    auto* card = new EditableRowCard([row, onEdited = options.onEdited](EditableRowCard* self) {
        QPushButton* toggle =
            textButton(self->editing ? QStringLiteral("保存") : QStringLiteral("编辑"), self);
        QObject::connect(toggle, &QPushButton::clicked, self, [self] {
            self->editing = !self->editing;
            self->rebuild();
        });
        self->column()->addWidget(toggle, 0, Qt::AlignRight);
        if (self->editing) {
            self->column()->addWidget(editor(row->content.value_or(QString()), 50, self,
                                             [row, onEdited](const QString& text) {
                                                 row->content = text;
                                                 if (onEdited) onEdited();
                                             }));
        } else {
            self->column()->addLayout(bubbleRow(
                bubble(selectableLabel(row->content.value_or(QString()), nullptr), false), false));
        }
    });
    return framed(card);
}

QLabel* tag(const QString& text, const QColor& color) {
    auto* label = new QLabel(shownText(text));
    label->setObjectName(QStringLiteral("datasetChunkTag"));
    label->setStyleSheet(QStringLiteral("color:%1;border:1px solid %1;border-radius:4px;"
                                        "padding:1px 6px;")
                             .arg(color.name()));
    return label;
}

QWidget* chunkCard(const std::shared_ptr<models::EmbeddingChunk>& row,
                   const DatasetRowCardOptions& options) {
    auto* card = new EditableRowCard([row, options](EditableRowCard* self) {
        if (self->editing) {
            QPushButton* save = textButton(QStringLiteral("保存"), self);
            QObject::connect(save, &QPushButton::clicked, self, [self] {
                self->editing = false;
                self->rebuild();
            });
            self->column()->addWidget(save, 0, Qt::AlignRight);
            auto edited = options.onEdited;
            self->column()->addWidget(editor(row->input, 10, self, [row, edited](const QString& t) {
                row->input = t;
                if (edited) edited();
            }));
            if (!row->output.isEmpty()) {
                self->column()->addWidget(
                    editor(row->output, 10, self, [row, edited](const QString& t) {
                        row->output = t;
                        if (edited) edited();
                    }));
            }
            return;
        }
        auto* body = new QWidget(self);
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        auto* left = new QVBoxLayout;
        auto* tags = new QHBoxLayout;
        tags->addWidget(row->status == 1 ? tag(QStringLiteral("已启用"), QColor(0x4C, 0xAF, 0x50))
                                         : tag(QStringLiteral("已禁用"), QColor(0xF4, 0x43, 0x36)));
        tags->addWidget(tag(QStringLiteral("ID: ") + QString::number(row->id), kMain));
        tags->addWidget(tag(QStringLiteral("来源: ") + row->source, kMain));
        tags->addWidget(
            tag(QStringLiteral("向量: ") + QString::number(row->vectorLength()), kMain));
        tags->addStretch(1);
        left->addLayout(tags);
        if (!row->input.isEmpty()) {
            left->addLayout(bubbleRow(
                bubble(selectableLabel(QStringLiteral("[input] ") + row->input, nullptr), true),
                true));
        }
        if (!row->output.isEmpty()) {
            left->addLayout(bubbleRow(
                bubble(selectableLabel(QStringLiteral("[output] ") + row->output, nullptr), false),
                false));
        }
        line->addLayout(left, 1);
        auto* buttons = new QVBoxLayout;
        auto* edit = iconButton(QStringLiteral("✎"), QStringLiteral("编辑"), body);
        edit->setObjectName(QStringLiteral("datasetRowEdit"));
        QObject::connect(edit, &QToolButton::clicked, self, [self] {
            self->editing = true;
            self->rebuild();
        });
        buttons->addWidget(edit);
        auto* del = iconButton(QStringLiteral("🗑"), QStringLiteral("删除"), body);
        del->setObjectName(QStringLiteral("datasetRowDelete"));
        QObject::connect(del, &QToolButton::clicked, self, [self, onDelete = options.onDelete] {
            if (onDelete) confirmThen(self, QStringLiteral("确定删除该条数据？"), true, onDelete);
        });
        buttons->addWidget(del);
        auto* status = iconButton(row->status != 0 ? QStringLiteral("◉") : QStringLiteral("○"),
                                  QStringLiteral("启用"), body);
        status->setObjectName(QStringLiteral("datasetChunkStatus"));
        QObject::connect(status, &QToolButton::clicked, self, [self, row, options] {
            row->status = row->status != 0 ? 0 : 1;
            if (options.onEdited) options.onEdited();
            self->rebuild();
        });
        buttons->addWidget(status);
        buttons->addStretch(1);
        line->addLayout(buttons);
        self->column()->addWidget(body);
    });
    return framed(card);
}

}  // namespace

QWidget* buildDatasetRowCard(const std::shared_ptr<models::DatasetMessage>& row,
                             DatasetRowCardOptions options, QWidget* parent) {
    QWidget* card = nullptr;
    if (auto text = std::dynamic_pointer_cast<models::FileText>(row)) {
        card = fileTextCard(text, options);
    } else if (auto chunk = std::dynamic_pointer_cast<models::EmbeddingChunk>(row)) {
        card = chunkCard(chunk, options);
    } else if (const std::optional<Sample> sample = row ? sampleOf(*row) : std::nullopt) {
        card = messageCard(row, *sample, options);
    } else {
        card = framed(new QLabel(QStringLiteral("未知数据结构")));
    }
    card->setParent(parent);
    return card;
}

void showDatasetChatModal(QWidget* context, const std::shared_ptr<models::DatasetMessage>& row) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* title = new QLabel(QStringLiteral("对话数据"), content);
    title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    column->addWidget(title);
    auto* scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const std::optional<Sample> sample = row ? sampleOf(*row) : std::nullopt;
    scroll->setWidget(sample ? messageCard(row, *sample, {1, 0, {}, {}}) : new QWidget);
    column->addWidget(scroll, 1);
    framework::BottomSheetOverlay::open(context, content, {0.7, 0.3, 0.9});
}

}  // namespace agent

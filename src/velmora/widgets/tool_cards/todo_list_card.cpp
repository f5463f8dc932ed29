#include "velmora/widgets/tool_cards/todo_list_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/focus_place.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/tool_cards/todo_edit_dialog.h"
#include "velmora/widgets/tool_cards/tool_card_parts.h"

namespace velmora {

namespace {

const QColor draftOrange{0xF5, 0x7C, 0x00};
const QColor pendingOrange{0xEF, 0x6C, 0x00};
const QColor doneGreen{0x43, 0xA0, 0x47};
const QColor syncedGreen{0x38, 0x8E, 0x3C};
const QColor lightOrange{0xFF, 0xF3, 0xE0};

// A compact icon button: a 16-pixel icon in at least 26 × 26, with a plain-text tooltip.
class _TinyIconButton final : public QToolButton {
public:
    _TinyIconButton(const QString& icon, const QString& tooltip, const QColor& color,
                    std::function<void()> onTap, QWidget* parent)
        : QToolButton(parent) {
        setIcon(framework::kitIcon(icon, color, 16));
        setIconSize({16, 16});
        setMinimumSize(26, 26);
        setAutoRaise(true);
        setToolTip(tooltip.toHtmlEscaped());
        setCursor(Qt::PointingHandCursor);
        connect(this, &QToolButton::clicked, this, std::move(onTap));
    }
};

// A small outlined pill of an icon and a text.
QWidget* _MetaChip(const QString& icon, const QString& text, const QString& name, QWidget* parent) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(name);
    chip->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 9px; }")
                            .arg(name, cssColor(chatScheme().outlineVariant)));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 1, 8, 1);
    row->setSpacing(4);
    auto* glyph = new QLabel(chip);
    glyph->setPixmap(framework::kitIconPixmap(icon, chatScheme().onSurfaceVariant, 12,
                                              parent->devicePixelRatioF()));
    row->addWidget(glyph);
    QLabel* label = plainTextLabel(text, chip, false);
    label->setWordWrap(false);
    label->setObjectName(name + QStringLiteral("Text"));
    row->addWidget(label);
    return chip;
}

QLabel* statusChip(const QString& text, const QColor& color, const QColor& ground,
                   QWidget* parent) {
    QLabel* chip = plainTextLabel(text, parent, false);
    chip->setObjectName(QStringLiteral("todoRowChip"));
    chip->setWordWrap(false);
    chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; "
                                       "padding: 0 6px; font-size: 11px;")
                            .arg(cssColor(ground), cssColor(color)));
    return chip;
}

}  // namespace

// The row that had the keyboard, by item id and by place, and its control that had it.
struct TodoRowFocus {
    QString id;
    qsizetype row = -1;
    framework::FocusPlace control;
};

class TodoListCardContent {
public:
    TodoListCard* owner;
    QPointer<TodoListStore> store;
    QMetaObject::Connection changes;
    QMetaObject::Connection gone;
    QPointer<TodoEditDialog> dialog;
    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QPushButton* confirmAll = nullptr;
    QLabel* chip = nullptr;
    QWidget* items = nullptr;
    QVBoxLayout* itemsLayout = nullptr;

    // Starts a store action; the card shows its outcome through the store's change.
    void run(QCoro::Task<> task, const QString& what) {
        framework::bindTo(
            owner, std::move(task), [] {}, what);
    }

    QList<QWidget*> rows() const {
        QList<QWidget*> found;
        for (int i = 0; i < itemsLayout->count(); ++i) {
            QWidget* w = itemsLayout->itemAt(i)->widget();
            if (w && w->objectName() == u"todoRow") found.append(w);
        }
        return found;
    }

    TodoRowFocus rowFocus() const {
        const QList<QWidget*> all = rows();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const framework::FocusPlace place = framework::FocusPlace::among({all[i]});
            if (place.index >= 0) return {all[i]->property("todoId").toString(), i, place};
        }
        return {};
    }

    // The same control of the same row; a row that went hands the keyboard to the one that took
    // its place (the last when it was last), a control that left its row (the confirm button
    // once confirmed) to the row's edit button beside it.
    void restore(const TodoRowFocus& focus) const {
        const QList<QWidget*> all = rows();
        if (focus.row < 0 || all.isEmpty()) return;
        auto same = std::find_if(all.begin(), all.end(), [&](QWidget* r) {
            return r->property("todoId").toString() == focus.id;
        });
        QWidget* heir = same != all.end() ? *same : all[std::min(focus.row, all.size() - 1)];
        framework::FocusPlace control = focus.control;
        if (!heir->findChild<QWidget*>(control.name)) control = {QStringLiteral("todoEdit"), 0};
        control.restore({heir});
    }

    void rebuild() {
        // Taken before the old rows hide, which would move the keyboard on past the card.
        const TodoRowFocus focus = rowFocus();
        discardLayoutItems(itemsLayout);
        TodoListStore* s = store;
        if (!s) {
            invalidateUpTo(items, owner);
            owner->updateGeometry();
            return;
        }
        const QList<TodoItem> visible = s->visibleItems();
        const int n = s->itemCount();
        const int p = s->pendingCount();
        const int d = s->draftCount();
        const bool allDone = n >= 1 && p == 0;
        const bool failure = std::any_of(visible.begin(), visible.end(), [](const TodoItem& i) {
            return i.status == u"syncFailed";
        });
        const bool syncing = std::any_of(visible.begin(), visible.end(),
                                         [](const TodoItem& i) { return i.status == u"syncing"; });
        const framework::ColorScheme& scheme = chatScheme();
        const QColor color = failure   ? scheme.error
                             : syncing ? scheme.primary
                             : d >= 1  ? draftOrange
                             : allDone ? doneGreen
                                       : scheme.primary;
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("checklist"), color, 18,
                                                 owner->devicePixelRatioF()));
        title->setText(d == 0 ? QStringLiteral("待办清单") : QStringLiteral("待确认的待办"));
        confirmAll->setVisible(d >= 1);
        const QString chipText = n == 0    ? QStringLiteral("空")
                                 : failure ? QStringLiteral("同步失败")
                                 : syncing ? QStringLiteral("同步中")
                                 : d >= 1  ? QString::number(d) + QStringLiteral(" 项待确认")
                                 : allDone ? QString::number(n) + QStringLiteral(" 项已完成")
                                           : QStringLiteral("%1 / %2 已完成").arg(n - p).arg(n);
        chip->setText(chipText);
        chip->setStyleSheet(tintedChipStyle(color, 9));
        if (visible.isEmpty()) {
            QLabel* empty = plainTextLabel(QStringLiteral("暂无待办项。"), items, false);
            empty->setObjectName(QStringLiteral("todoEmpty"));
            QFont italic = empty->font();
            italic.setItalic(true);
            empty->setFont(italic);
            empty->setStyleSheet(
                QStringLiteral("color: %1;").arg(cssColor(scheme.onSurfaceVariant)));
            itemsLayout->addWidget(empty);
        }
        QList<TodoItem> sorted = visible;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TodoItem& a, const TodoItem& b) { return a.order < b.order; });
        for (const TodoItem& item : sorted) itemsLayout->addWidget(row(item));
        for (QWidget* child : items->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
        restore(focus);
        invalidateUpTo(items, owner);
        owner->updateGeometry();
        Q_EMIT owner->contentHeightChanged();
    }

    QWidget* row(const TodoItem& item) {
        const framework::ColorScheme& scheme = chatScheme();
        const bool draft = item.status == u"draft";
        const bool failed = item.status == u"syncFailed";
        const bool syncing = item.status == u"syncing";
        const QColor accent = draft                        ? draftOrange
                              : failed                     ? scheme.error
                              : item.completed && !syncing ? doneGreen
                                                           : scheme.primary;
        auto* frame = new QFrame(items);
        frame->setObjectName(QStringLiteral("todoRow"));
        frame->setProperty("todoId", item.id);
        frame->setStyleSheet(QStringLiteral("#todoRow { border: 1px solid %1; border-radius: 10px; "
                                            "background: %2; }")
                                 .arg(cssColor(withAlpha(accent, draft ? 0.7 : 0.3)),
                                      draft ? cssColor(withAlpha(draftOrange, 0.06))
                                            : QStringLiteral("transparent")));
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(8, 6, 6, 6);
        line->setSpacing(8);
        const QString id = item.id;
        const bool completed = item.completed;
        auto* check = new TapTarget<QLabel>(
            [this, id, completed, draft] {
                TodoListStore::Update update;
                update.completed = !completed;
                if (draft) update.status = QStringLiteral("confirmed");
                run(store->updateItemDetails(id, std::move(update)), QStringLiteral("Todo tick"));
            },
            frame);
        check->setObjectName(QStringLiteral("todoCheck"));
        check->setPixmap(framework::kitIconPixmap(
            completed ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank"),
            completed ? doneGreen : scheme.onSurfaceVariant, 20, owner->devicePixelRatioF()));
        line->addWidget(check, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        QLabel* name = plainTextLabel(item.content, frame);
        name->setObjectName(QStringLiteral("todoRowTitle"));
        QFont f = name->font();
        f.setStrikeOut(item.completed);
        if (draft) f.setWeight(QFont::DemiBold);
        name->setFont(f);
        if (item.completed)
            name->setStyleSheet(
                QStringLiteral("color: %1;").arg(cssColor(scheme.onSurfaceVariant)));
        titleRow->addWidget(name, 1);
        if (item.isConfirmable())
            titleRow->addWidget(
                failed ? statusChip(QStringLiteral("同步失败"), scheme.error, lightOrange, frame)
                       : statusChip(QStringLiteral("待确认"), pendingOrange, lightOrange, frame));
        else if (syncing)
            titleRow->addWidget(statusChip(QStringLiteral("同步中"), scheme.primary,
                                           withAlpha(scheme.primary, 0.1), frame));
        else if (item.status == u"confirmed" && item.metadata.is_object() &&
                 item.metadata.contains("businessTaskId") &&
                 !item.metadata["businessTaskId"].is_null())
            titleRow->addWidget(statusChip(QStringLiteral("已同步"), syncedGreen,
                                           withAlpha(syncedGreen, 0.1), frame));
        texts->addLayout(titleRow);
        if (item.description && !item.description->trimmed().isEmpty()) {
            QLabel* description = plainTextLabel(*item.description, frame);
            description->setObjectName(QStringLiteral("todoRowDescription"));
            description->setStyleSheet(
                QStringLiteral("color: %1;").arg(cssColor(scheme.onSurfaceVariant)));
            texts->addWidget(description);
        }
        if (item.dueAt || item.priority) {
            auto* meta = new QHBoxLayout;
            meta->setSpacing(6);
            if (item.dueAt)
                meta->addWidget(_MetaChip(QStringLiteral("access_time"),
                                          TodoListCard::_formatDateTime(*item.dueAt),
                                          QStringLiteral("todoDue"), frame));
            if (item.priority)
                meta->addWidget(_MetaChip(QStringLiteral("flag"), *item.priority,
                                          QStringLiteral("todoPriority"), frame));
            meta->addStretch(1);
            texts->addLayout(meta);
        }
        line->addLayout(texts, 1);

        if (syncing) {
            auto* spinner = new framework::CircularSpinner(16, scheme.primary, frame);
            spinner->setObjectName(QStringLiteral("todoSyncing"));
            line->addWidget(spinner, 0, Qt::AlignTop);
        } else if (item.isConfirmable()) {
            auto* confirm = new _TinyIconButton(
                QStringLiteral("check"),
                failed ? QStringLiteral("重试同步") : QStringLiteral("确认并同步"), syncedGreen,
                [this, id] { run(store->confirmItem(id), QStringLiteral("Todo confirm")); }, frame);
            confirm->setObjectName(QStringLiteral("todoConfirm"));
            line->addWidget(confirm, 0, Qt::AlignTop);
        }
        const TodoItem copy = item;
        auto* edit = new _TinyIconButton(
            QStringLiteral("edit"), QStringLiteral("编辑"), scheme.onSurfaceVariant,
            [this, copy] {
                if (copy.status == u"syncing") return;
                owner->_showEditDialog(copy);
            },
            frame);
        edit->setObjectName(QStringLiteral("todoEdit"));
        line->addWidget(edit, 0, Qt::AlignTop);
        auto* ignore = new _TinyIconButton(
            QStringLiteral("close"), QStringLiteral("忽略"), scheme.onSurfaceVariant,
            [this, id] { run(store->dismissItem(id), QStringLiteral("Todo ignore")); }, frame);
        ignore->setObjectName(QStringLiteral("todoIgnore"));
        line->addWidget(ignore, 0, Qt::AlignTop);
        return frame;
    }
};

TodoListCard::TodoListCard(QWidget* parent)
    : QWidget(parent), _content(std::make_unique<TodoListCardContent>()) {
    TodoListCardContent& c = *_content;
    c.owner = this;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QFrame* frame = toolCardFrame(this, QStringLiteral("todoCard"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    c.icon = new QLabel(frame);
    header->addWidget(c.icon);
    c.title = plainTextLabel({}, frame, false);
    c.title->setObjectName(QStringLiteral("todoTitle"));
    c.title->setWordWrap(false);
    QFont bold = c.title->font();
    bold.setWeight(QFont::DemiBold);
    c.title->setFont(bold);
    header->addWidget(c.title);
    header->addStretch(1);
    c.confirmAll = new QPushButton(QStringLiteral("全部确认"), frame);
    c.confirmAll->setObjectName(QStringLiteral("todoConfirmAll"));
    c.confirmAll->setFlat(true);
    c.confirmAll->setCursor(Qt::PointingHandCursor);
    connect(c.confirmAll, &QPushButton::clicked, this, [this] {
        TodoListCardContent& c = *_content;
        if (c.store) c.run(c.store->confirmAllDrafts(), QStringLiteral("Todo confirm all"));
    });
    header->addWidget(c.confirmAll);
    c.chip = plainTextLabel({}, frame, false);
    c.chip->setObjectName(QStringLiteral("todoChip"));
    c.chip->setWordWrap(false);
    header->addWidget(c.chip);
    column->addLayout(header);
    c.items = new QWidget(frame);
    c.itemsLayout = new QVBoxLayout(c.items);
    c.itemsLayout->setContentsMargins(0, 0, 0, 0);
    c.itemsLayout->setSpacing(6);
    column->addWidget(c.items);
}

TodoListCard::~TodoListCard() = default;

void TodoListCard::bind(TodoListStore* store) {
    TodoListCardContent& c = *_content;
    if (c.store == store && store) return;
    QObject::disconnect(c.changes);
    QObject::disconnect(c.gone);
    c.store = store;
    if (store) {
        c.changes =
            connect(store, &TodoListStore::itemsChanged, this, [this] { _content->rebuild(); });
        c.gone = connect(store, &QObject::destroyed, this, [this] { _content->rebuild(); });
    }
    c.rebuild();
}

void TodoListCard::reset() { bind(nullptr); }

TodoListStore* TodoListCard::store() const { return _content->store; }

TodoEditDialog* TodoListCard::editDialog() const { return _content->dialog; }

QString TodoListCard::_formatDateTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("M/d HH:mm"));
}

namespace {

// What a saved dialog changes; none when nothing is to be saved.
std::optional<TodoListStore::Update> editUpdate(const TodoEditDialog& dialog, const TodoItem& item,
                                                bool& unreadableTime) {
    const QString title = dialog.titleField()->text().trimmed();
    if (title.isEmpty()) return std::nullopt;
    TodoListStore::Update update;
    update.content = title;
    const QString description = dialog.descriptionField()->toPlainText().trimmed();
    if (description.isEmpty())
        update.clearDescription = true;
    else
        update.description = description;
    const QString time = dialog.timeField()->text().trimmed();
    if (time.isEmpty()) {
        update.clearDueAt = true;
    } else {
        const QDateTime due = QDateTime::fromString(time, Qt::ISODate);
        if (due.isValid())
            update.dueAt = due;
        else
            unreadableTime = true;
    }
    const QString priority = dialog.priorityField()->text().trimmed();
    if (priority.isEmpty())
        update.clearPriority = true;
    else
        update.priority = priority;
    if (item.status == u"draft") update.status = QStringLiteral("confirmed");
    return update;
}

}  // namespace

void TodoListCard::_showEditDialog(const TodoItem& item) {
    TodoListCardContent& c = *_content;
    if (c.dialog) return;
    auto* dialog = new TodoEditDialog(item, window());
    dialog->setLayerIfWindowShown();
    c.dialog = dialog;
    framework::endWith(this, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    const auto apply = [this, item](bool saved) {
        TodoListCardContent& c = *_content;
        TodoEditDialog* dialog = c.dialog;
        c.dialog = nullptr;
        // Not finished: the dialog is being destroyed and is touched no more.
        if (!saved || !dialog) return;
        dialog->deleteLater();
        if (dialog->result() != QDialog::Accepted || !c.store) return;
        bool unreadableTime = false;
        std::optional<TodoListStore::Update> update = editUpdate(*dialog, item, unreadableTime);
        if (!update) return;
        if (unreadableTime)
            framework::Application::toast(QStringLiteral("时间格式无法识别，未修改时间"));
        c.run(c.store->updateItemDetails(item.id, std::move(*update)), QStringLiteral("Todo edit"));
    };
    framework::bindTo(this, framework::signalOrGone(dialog, &QDialog::finished), apply,
                      QStringLiteral("Todo edit dialog"));
}

int TodoListCard::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize TodoListCard::sizeHint() const {
    const int width = QWidget::width() > 0 ? QWidget::width() : 720;
    return {width, heightForWidth(width)};
}

}  // namespace velmora

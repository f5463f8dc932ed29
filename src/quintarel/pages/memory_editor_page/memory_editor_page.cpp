#include "quintarel/pages/memory_editor_page/memory_editor_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/push_widget_page.h"
#include "framework/theme/text_colour.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/memory_section_color.h"
#include "quintarel/widgets/swipe_card.h"
#include "quintarel/widgets/user_profile_form.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

constexpr MemorySection kMemorySectionOrder[] = {MemorySection::focus, MemorySection::recentTasks,
                                                 MemorySection::knowledgeAccumulation,
                                                 MemorySection::followUp, MemorySection::other};
const QColor kMemoryGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kMemoryGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kMemoryRed = QColor::fromRgba(0xFFF44336);

QString memoryCss(const QColor& color, double alpha = 1.0) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha, 0, 'f', 2);
}

QLabel* memoryDot(const QColor& color, QWidget* parent) {
    auto* dot = new QLabel(parent);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(memoryCss(color)));
    return dot;
}

QCoro::Task<MemoryWriteResult> addMemoryNote(std::shared_ptr<MurnAssetStore> assets, QString text) {
    std::exception_ptr failure;
    try {
        QCoro::Task<MemoryWriteResult> add = assets->addMemoryEntry(std::move(text));
        co_return co_await std::move(add);
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = framework::errorText(failure);
    qCWarning(lcQuintarel).noquote() << "MemoryEditorPage: addEntry failed" << error;
    co_return MemoryWriteResult{.written = false, .reason = error};
}

// Keeps the old text as a snapshot, then writes the new one; the failure's text, or none.
QCoro::Task<std::optional<QString>> replaceMemoryNotes(
    std::shared_ptr<MurnAssetStore> assets, std::shared_ptr<MurnDirectoryService> directory,
    std::optional<QString> dirName, QString oldText, QString newText) {
    std::optional<QString> failure;
    try {
        if (directory && dirName) {
            QCoro::Task<QString> snapshot =
                directory->saveMemorySnapshot(*dirName, std::move(oldText));
            co_await std::move(snapshot);
        }
        QCoro::Task<MemoryWriteResult> replace = assets->replaceMemoryContent(std::move(newText));
        const MemoryWriteResult result = co_await std::move(replace);
        if (!result.written) failure = result.reason.value_or(QStringLiteral("未加载助理"));
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure)
        qCWarning(lcQuintarel).noquote() << "MemoryEditorPage: deleteEntry failed" << *failure;
    co_return failure;
}

}  // namespace

QColor MemoryEditorPage::capacityColor(qsizetype characters) {
    const double ratio =
        std::clamp(double(characters) / double(MurnAssetStore::kMaxMemoryChars), 0.0, 1.0);
    if (ratio > 0.9) return kMemoryRed;
    if (ratio > 0.7) return framework::AppColors::mainColor();
    return kMemoryGreen;
}

QString MemoryEditorPage::serializeEntries(const QList<MemoryEntry>& entries) {
    QStringList blocks;
    for (const MemorySection section : kMemorySectionOrder) {
        const QString heading = QStringLiteral("## ") + memorySectionLabel(section);
        QStringList lines;
        // A paragraph note needs a heading right above it so no bullet or other paragraph
        // joins it; bullets may follow under the same heading.
        bool headed = false;
        for (const MemoryEntry& entry : entries) {
            if (entry.section != section) continue;
            if (entry.text.contains(QLatin1Char('\n'))) {
                if (!lines.isEmpty()) lines.append(QString());
                lines.append(heading);
                lines.append(entry.text);
                lines.append(QString());
                headed = true;
                continue;
            }
            if (!headed) {
                lines.append(heading);
                headed = true;
            }
            lines.append(QStringLiteral("- ") + entry.text);
        }
        if (!lines.isEmpty()) blocks.append(lines.join(QLatin1Char('\n')).trimmed());
    }
    return blocks.isEmpty() ? QString() : blocks.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

MemoryEditorPage::MemoryEditorPage(MurnPageServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    setObjectName(QStringLiteral("memoryEditorPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#memoryEditorPage{background:#F5F6F8;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget*> actions;
    if (_services.assets) {
        _info = new QToolButton;
        _info->setObjectName(QStringLiteral("memoryInfo"));
        _info->setAutoRaise(true);
        _info->setIcon(
            framework::kitIcon(QStringLiteral("info_outline"), QColor::fromRgba(0xFF616161), 22));
        connect(_info, &QToolButton::clicked, this, &MemoryEditorPage::_showCapacityInfo);
        actions.append(_info);
    }
    auto* bar = new framework::PageAppBar(QStringLiteral("工作笔记"), actions, this);
    bar->showBackAction([this] { framework::popWidgetPage(this); });
    column->addWidget(bar);

    _tabs = new QTabBar(this);
    _tabs->setObjectName(QStringLiteral("memoryTabs"));
    _tabs->setExpanding(true);
    const QColor main = framework::AppColors::mainColor();
    _tabs->addTab(framework::kitIcon(QStringLiteral("notes"), main, 18),
                  QStringLiteral("笔记内容"));
    _tabs->addTab(framework::kitIcon(QStringLiteral("person"), main, 18),
                  QStringLiteral("用户画像"));
    column->addWidget(_tabs);
    _pages = new QStackedWidget(this);
    _pages->addWidget(buildMemoryTab());
    _pages->addWidget(buildProfileTab());
    column->addWidget(_pages, 1);
    connect(_tabs, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);

    if (_services.assets) {
        connect(_services.assets.get(), &MurnAssetStore::memoryContentChanged, this,
                &MemoryEditorPage::rebuild);
        rebuild();
    }
}

QWidget* MemoryEditorPage::buildMemoryTab() {
    if (!_services.assets) {
        auto* notice = hubText(QStringLiteral("Murn 模块未初始化"), 14, kMemoryGrey, 400, this);
        notice->setAlignment(Qt::AlignCenter);
        return notice;
    }
    const QColor main = framework::AppColors::mainColor();
    auto* tab = new QWidget(this);
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    auto* capacity = new QWidget(tab);
    capacity->setObjectName(QStringLiteral("memoryCapacity"));
    capacity->setAttribute(Qt::WA_StyledBackground);
    capacity->setStyleSheet(
        QStringLiteral("#memoryCapacity{background:white;border-radius:10px;}"));
    auto* capacityRow = new QHBoxLayout(capacity);
    capacityRow->setContentsMargins(14, 10, 8, 10);
    auto* capacityTexts = new QVBoxLayout;
    auto* figures = new QHBoxLayout;
    figures->addWidget(
        hubText(QStringLiteral("容量使用"), 13, QColor::fromRgba(0xFF616161), 400, capacity));
    figures->addStretch(1);
    _figure = hubText(QString(), 13, kMemoryGreen, 700, capacity);
    _figure->setObjectName(QStringLiteral("memoryFigure"));
    figures->addWidget(_figure);
    capacityTexts->addLayout(figures);
    _bar = new QProgressBar(capacity);
    _bar->setObjectName(QStringLiteral("memoryBar"));
    _bar->setRange(0, 1000);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(6);
    capacityTexts->addWidget(_bar);
    capacityRow->addLayout(capacityTexts, 1);
    _add = new QToolButton(capacity);
    _add->setObjectName(QStringLiteral("memoryAdd"));
    _add->setAutoRaise(true);
    _add->setToolTip(QStringLiteral("添加笔记"));
    _add->setIcon(framework::kitIcon(QStringLiteral("add"), main, 24));
    connect(_add, &QToolButton::clicked, this, [this] { setAddFieldShown(!_showAddField); });
    capacityRow->addWidget(_add);
    column->addWidget(capacity);

    auto* scroll = new QScrollArea(tab);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _groupsHost = new QWidget(scroll);
    _groupsHost->setObjectName(QStringLiteral("memoryGroups"));
    _groups = new QVBoxLayout(_groupsHost);
    _groups->setContentsMargins(0, 0, 0, 12);
    _groups->setSpacing(8);
    _groups->addStretch(1);
    scroll->setWidget(_groupsHost);
    _scroll = scroll;
    column->addWidget(scroll, 1);

    _empty = new QWidget(tab);
    _empty->setObjectName(QStringLiteral("memoryEmpty"));
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->addStretch(1);
    QLabel* emptyIcon = hubIcon(QStringLiteral("notes"), QColor::fromRgba(0xFFBDBDBD), 56, _empty);
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(
        hubText(QStringLiteral("笔记尚未积累内容"), 15, QColor::fromRgba(0xFF757575), 600, _empty),
        0, Qt::AlignHCenter);
    emptyColumn->addWidget(hubText(QStringLiteral("与助理对话时，工作笔记会自动按主题分类积累"), 12,
                                   kMemoryGrey, 400, _empty),
                           0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    column->addWidget(_empty, 1);

    _addBar = new QWidget(tab);
    _addBar->setObjectName(QStringLiteral("memoryAddBar"));
    _addBar->setAttribute(Qt::WA_StyledBackground);
    _addBar->setStyleSheet(
        QStringLiteral("#memoryAddBar{background:white;border-top:1px solid "
                       "#E0E0E0;}"));
    auto* addRow = new QHBoxLayout(_addBar);
    addRow->setContentsMargins(12, 8, 8, 8);
    _addController = new QPlainTextEdit(_addBar);
    _addController->setObjectName(QStringLiteral("memoryAddField"));
    _addController->setPlaceholderText(QStringLiteral("输入新笔记内容…"));
    // Enter starts a new line; Tab goes on to the save button.
    _addController->setTabChangesFocus(true);
    connect(_addController, &QPlainTextEdit::textChanged, this, &MemoryEditorPage::markUnsaved);
    const int line = _addController->fontMetrics().lineSpacing();
    _addController->setMinimumHeight(line + 14);
    _addController->setMaximumHeight(line * 3 + 14);
    addRow->addWidget(_addController, 1);
    auto* buttons = new QVBoxLayout;
    _save = new QToolButton(_addBar);
    _save->setObjectName(QStringLiteral("memorySave"));
    _save->setAutoRaise(true);
    _save->setToolTip(QStringLiteral("保存"));
    _save->setIcon(framework::kitIcon(QStringLiteral("check_circle"), kMemoryGreen, 24));
    connect(_save, &QToolButton::clicked, this, &MemoryEditorPage::_addEntry);
    _saveSpinner = new framework::CircularSpinner(18, main, _addBar);
    _saveSpinner->hide();
    _cancel = new QToolButton(_addBar);
    _cancel->setObjectName(QStringLiteral("memoryCancel"));
    _cancel->setAutoRaise(true);
    _cancel->setToolTip(QStringLiteral("取消"));
    _cancel->setIcon(framework::kitIcon(QStringLiteral("cancel"), kMemoryGrey, 24));
    connect(_cancel, &QToolButton::clicked, this, [this] {
        _addController->clear();
        setAddFieldShown(false);
    });
    buttons->addWidget(_save, 0, Qt::AlignHCenter);
    buttons->addWidget(_saveSpinner, 0, Qt::AlignHCenter);
    buttons->addWidget(_cancel, 0, Qt::AlignHCenter);
    addRow->addLayout(buttons);
    _addBar->hide();
    column->addWidget(_addBar);
    return tab;
}

QWidget* MemoryEditorPage::buildProfileTab() {
    if (!_services.assets) {
        auto* notice = hubText(QStringLiteral("Murn 模块未初始化"), 14, kMemoryGrey, 400, this);
        notice->setAlignment(Qt::AlignCenter);
        return notice;
    }
    auto* form = new UserProfileForm(_services.assets, this);
    form->setObjectName(QStringLiteral("memoryProfile"));
    return form;
}

void MemoryEditorPage::rebuild() {
    if (!_services.assets) return;
    const QString& text = _services.assets->memoryContent();
    const qsizetype n = text.size();
    const qsizetype max = MurnAssetStore::kMaxMemoryChars;
    const double ratio = std::clamp(double(n) / double(max), 0.0, 1.0);
    const QColor color = capacityColor(n);
    _figure->setText(QString::number(n) + QStringLiteral(" / ") + QString::number(max) +
                     QStringLiteral(" 字符"));
    framework::setTextColour(_figure, color);
    _figure->setProperty("capacityColor", color);
    _bar->setValue(int(ratio * 1000));
    _bar->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:3px;}"
                                       "QProgressBar::chunk{background:%2;border-radius:3px;}")
                            .arg(memoryCss(color, 0.2), memoryCss(color)));
    _info->setToolTip(QStringLiteral("容量：") + QString::number(n) +
                      QStringLiteral(" / 2200 字符"));

    // A header rebuilt under the keyboard's focus takes the focus on in its new form.
    std::optional<MemorySection> focusedSection;
    for (const auto& [section, header] : _headers) {
        if (header->hasFocus()) focusedSection = section;
    }
    // Later: a header may be rebuilding the list from its own click.
    while (_groups->count() > 1) {
        QLayoutItem* item = _groups->takeAt(0);
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    _headers.clear();
    _deleteButtons.clear();
    // A file that still holds only its initial text (a placeholder comment) has no notes yet.
    const QList<MemoryEntry> entries =
        MurnAssetStore::hasRealContent(text) ? parseStructuredMemory(text) : QList<MemoryEntry>{};
    _empty->setVisible(entries.isEmpty());
    _scroll->setVisible(!entries.isEmpty());
    int at = 0;
    for (const MemorySection section : kMemorySectionOrder) {
        QList<MemoryEntry> inSection;
        for (const MemoryEntry& entry : entries) {
            if (entry.section == section) inSection.append(entry);
        }
        if (inSection.isEmpty()) continue;
        _groups->insertWidget(at++, makeGroup(section, inSection, _groupsHost));
    }
    if (focusedSection) {
        if (QWidget* header = sectionHeader(*focusedSection))
            header->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* MemoryEditorPage::makeGroup(MemorySection section, const QList<MemoryEntry>& entries,
                                     QWidget* parent) {
    auto* group = new QWidget(parent);
    group->setObjectName(QStringLiteral("memoryGroup"));
    group->setAttribute(Qt::WA_StyledBackground);
    group->setStyleSheet(QStringLiteral("#memoryGroup{background:white;border-radius:10px;}"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool expanded = _expandedSections.count(section) > 0;
    auto* header = new QPushButton(group);
    header->setObjectName(QStringLiteral("memorySectionHeader"));
    header->setProperty("section", int(section));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setMinimumHeight(44);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(memoryDot(memorySectionColor(section), header));
    row->addWidget(
        hubText(memorySectionLabel(section), 14, QColor::fromRgba(0xFF212121), 600, header));
    QLabel* count = hubPill(QString::number(entries.size()), kMemoryGrey, 0.15, 11, 500, 8, header);
    count->setObjectName(QStringLiteral("memorySectionCount"));
    row->addWidget(count, 0, Qt::AlignVCenter);  // a pill, not a bar as tall as the header
    row->addStretch(1);
    row->addWidget(hubIcon(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                           kMemoryGrey, 20, header));
    for (QWidget* child : header->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(header, &QPushButton::clicked, this, [this, section] { toggleSection(section); });
    column->addWidget(header);
    _headers[section] = header;
    if (!expanded) return group;
    auto* divider = new QFrame(group);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#EEEEEE;"));
    column->addWidget(divider);
    for (const MemoryEntry& entry : entries) column->addWidget(makeRow(entry, group));
    return group;
}

QWidget* MemoryEditorPage::makeRow(const MemoryEntry& entry, QWidget* parent) {
    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("memoryRowFace"));
    face->setAttribute(Qt::WA_StyledBackground);
    face->setStyleSheet(QStringLiteral("#memoryRowFace{background:white;}"));
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(14, 6, 8, 6);
    auto* text = new widgets::DriskMarkdown(face);
    text->setLoadRemoteImages(false);
    text->setContent(entry.text);
    // Presses on the text reach the card, so it can be swiped.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    auto* remove = new QToolButton(face);
    remove->setObjectName(QStringLiteral("memoryDelete"));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("删除"));
    remove->setIcon(framework::kitIcon(QStringLiteral("delete"), kMemoryGrey, 20));
    connect(remove, &QToolButton::clicked, this, [this, entry] { askDelete(entry, {}); });
    row->addWidget(remove, 0, Qt::AlignTop);
    _deleteButtons.append(remove);
    // The swipe's "no" slides this card back; it is known once made.
    auto self = std::make_shared<QPointer<SwipeCard>>();
    auto* card = new SwipeCard(
        face, {},
        [this, entry, self] {
            askDelete(entry, [self] {
                if (*self) (*self)->slideBack();
            });
        },
        parent);
    *self = card;
    card->setObjectName(QStringLiteral("memoryRow"));
    return card;
}

void MemoryEditorPage::askDelete(const MemoryEntry& entry, std::function<void()> onNo) {
    framework::bindTo(
        this, _confirmDelete(),
        [this, entry, onNo](bool yes) {
            if (yes)
                _deleteStructuredEntry(entry);
            else if (onNo)
                onNo();
        },
        QStringLiteral("MemoryEditorPage: delete question"));
}

QCoro::Task<bool> MemoryEditorPage::_confirmDelete() {
    QCoro::Task<std::optional<bool>> asking =
        framework::showConfirm(this, QStringLiteral("确认删除此条笔记？此操作不可撤销。"),
                               {.confirmButtonText = QStringLiteral("删除"),
                                .dialogType = framework::DialogType::error,
                                .title = QStringLiteral("删除笔记条目")});
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == true;
}

void MemoryEditorPage::_deleteStructuredEntry(const MemoryEntry& entry) {
    if (!_services.assets) return;
    const QString oldText = _services.assets->memoryContent();
    QList<MemoryEntry> remaining = parseStructuredMemory(oldText);
    remaining.removeIf([&entry](const MemoryEntry& e) { return e.text == entry.text; });
    std::optional<QString> dirName;
    if (_services.murns) {
        if (const std::optional<models::MurnProfile> murn = _services.murns->activeMurn())
            dirName = murn->dir;
    }
    framework::bindTo(
        this,
        replaceMemoryNotes(_services.assets, _services.directory, dirName, oldText,
                           serializeEntries(remaining)),
        [](std::optional<QString> failure) {
            if (failure) framework::Application::toast(QStringLiteral("保存失败：") + *failure);
        },
        QStringLiteral("MemoryEditorPage: deleteEntry"));
}

void MemoryEditorPage::_addEntry() {
    if (!_services.assets || _saving) return;
    const QString text = _addController->toPlainText().trimmed();
    if (text.isEmpty()) return;
    // The bar hides its save button while it saves and itself after; the keyboard's focus
    // comes back to the add button, or to the field when the note was refused.
    const bool fromBar = _addBar->isAncestorOf(QApplication::focusWidget());
    setSaving(true);
    framework::bindTo(
        this, addMemoryNote(_services.assets, text),
        [this, fromBar](MemoryWriteResult result) {
            if (result.written) {
                _addController->clear();
                setAddFieldShown(false);
            } else {
                framework::Application::toast(QStringLiteral("保存失败：") +
                                              result.reason.value_or(QStringLiteral("未加载助理")));
            }
            setSaving(false);
            if (fromBar)
                (result.written ? static_cast<QWidget*>(_add) : _addController)
                    ->setFocus(Qt::OtherFocusReason);
        },
        QStringLiteral("MemoryEditorPage: addEntry"));
}

void MemoryEditorPage::_showCapacityInfo() {
    if (!_services.assets) return;
    const qsizetype n = _services.assets->memoryContent().size();
    const qsizetype max = MurnAssetStore::kMaxMemoryChars;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(6);
    const QColor ink = QColor::fromRgba(0xFF424242);
    column->addWidget(
        hubText(QStringLiteral("已使用：") + QString::number(n) + QStringLiteral(" 字符"), 14, ink,
                400, content));
    column->addWidget(hubText(QStringLiteral("最大容量：2200 字符"), 14, ink, 400, content));
    column->addWidget(
        hubText(QStringLiteral("剩余：") + QString::number(max - n) + QStringLiteral(" 字符"), 14,
                ink, 400, content));
    column->addWidget(hubText(QStringLiteral("容量限制是为了保证 AI 对话的响应速度。"), 12,
                              kMemoryGrey, 400, content));
    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("memoryCapacityOk"));
    auto* title = new QLabel(QStringLiteral("笔记容量"));
    title->setProperty("kitRole", "dialogTitle");
    auto* dialog = new framework::CommonAlertDialog(content, {ok}, title, window());
    dialog->setObjectName(QStringLiteral("memoryCapacityDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    dialog->open();
}

QWidget* MemoryEditorPage::sectionHeader(MemorySection section) const {
    const auto found = _headers.find(section);
    return found == _headers.end() ? nullptr : found->second;
}

void MemoryEditorPage::toggleSection(MemorySection section) {
    if (!_expandedSections.erase(section)) _expandedSections.insert(section);
    rebuild();
}

void MemoryEditorPage::setSaving(bool saving) {
    _saving = saving;
    _save->setEnabled(!saving);
    _save->setVisible(!saving);
    _saveSpinner->setVisible(saving);
}

void MemoryEditorPage::markUnsaved() {
    _unsaved.mark(_showAddField && !_addController->toPlainText().trimmed().isEmpty());
}

void MemoryEditorPage::setAddFieldShown(bool shown) {
    _showAddField = shown;
    _addBar->setVisible(shown);
    markUnsaved();
    if (shown) _addController->setFocus();
}

}  // namespace quintarel

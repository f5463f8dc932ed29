#include "client/features/resource/knowledge_bases_tab.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "client/features/common/settled.h"
#include "client/features/resource/library_listing.h"
#include "client/features/resource/library_tab_controls.h"
#include "client/features/resource/library_tile_grid.h"
#include "client/features/resource/resource_unavailable.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/focus_ring_paint.h"

namespace client {

namespace {

// A library card that runs `onTap` on a left click, or on Return or Space once Tab has reached
// it, when it has one; the theme's focus ring shows it has the keyboard.
class KnowledgeBaseCardFrame : public LibraryCardFrame {
public:
    KnowledgeBaseCardFrame(std::function<void()> onTap)
        : LibraryCardFrame(kKnowledgeBaseCard), _onTap(std::move(onTap)) {
        if (!_onTap) return;
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->pos())) _onTap();
        LibraryCardFrame::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (_onTap && framework::isActivationKey(*event)) {
            _onTap();
            return;
        }
        LibraryCardFrame::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        LibraryCardFrame::paintEvent(event);
        QPainter painter(this);
        framework::paintFocusRing(painter, *this, 12);
    }

private:
    std::function<void()> _onTap;
};

QLabel* kbPlainLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

KnowledgeBasesTab::KnowledgeBasesTab(Services services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _stack(new LibraryTabStack(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stack);

    _grid = LibraryTileGrid::tiles(
        420, 170, 12, QMargins(16, 16, 16, 24), [this](qsizetype i) { return makeCard(i); },
        _stack);
    _stack->setGrid(_grid);
    _reload();
}

void KnowledgeBasesTab::showState(State state) {
    _state = state;
    switch (state) {
        case State::loading:
            _stack->showBusy();
            return;
        case State::listed:
            _stack->showGrid();
            return;
        case State::failed:
            _stack->showNotice(new ResourceUnavailable(
                QStringLiteral("inbox"), QStringLiteral("本地知识库暂不可用"),
                QStringLiteral("当前账号的知识库目录读取失败，请刷新后重试。"),
                ResourceUnavailable::Action{QStringLiteral("刷新"), QStringLiteral("refresh"),
                                            false, [this] { _reload(); }},
                _stack));
            return;
        case State::empty:
            _stack->showNotice(new ResourceUnavailable(
                QStringLiteral("article"), QStringLiteral("暂无本地知识库"),
                QStringLiteral("当前账号还没有可用的本地知识库。"),
                ResourceUnavailable::Action{QStringLiteral("新建知识库"), QStringLiteral("add"),
                                            true, [this] { _create(); }},
                _stack));
            return;
    }
}

void KnowledgeBasesTab::_reload() {
    _listing.load<State>(this, _services.load(), QStringLiteral("Knowledge base listing failed: "),
                         QStringLiteral("Knowledge bases"), _grid,
                         [this](State state) { showState(state); });
}

void KnowledgeBasesTab::_open(const QString& libraryId) {
    framework::bindTo(
        this, _services.open(libraryId), [this](bool) { _reload(); },
        QStringLiteral("Knowledge base open"));
}

void KnowledgeBasesTab::_create() {
    framework::bindTo(
        this, _services.askCreation(this),
        [this](std::optional<agent_benches::ZareveBenchLibraryCreationRequest> request) {
            if (!request) return;
            framework::bindTo(
                this,
                settled(_services.create(std::move(*request)),
                        QStringLiteral("Knowledge base creation failed: ")),
                [this](std::optional<agent_benches::ZareveBenchLibrary> created) {
                    if (!created) {
                        _services.showSnackBar(QStringLiteral("知识库创建失败，请稍后重试。"));
                        return;
                    }
                    openCreated(created->library.libraryId());
                },
                QStringLiteral("Knowledge base creation"));
        },
        QStringLiteral("Knowledge base creation"));
}

void KnowledgeBasesTab::openCreated(const QString& libraryId) {
    framework::bindTo(
        this,
        settled(_services.open(libraryId),
                QStringLiteral("Opening the new knowledge base failed: ")),
        [this](std::optional<bool> opened) {
            if (!opened) _services.showSnackBar(QStringLiteral("知识库创建失败，请稍后重试。"));
            _reload();
        },
        QStringLiteral("Knowledge base creation"));
}

QString KnowledgeBasesTab::_formatDate(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) return text;
    return parsed.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QWidget* KnowledgeBasesTab::makeCard(qsizetype index) {
    const agent_benches::ZareveBenchLibrary& entry = _listing.items().at(index);
    const agent_benches::KnowledgeLibrary& library = entry.library;
    const bool archived = library.lifecycle() == agent_benches::ZareveLibraryLifecycle::archived;
    std::function<void()> onTap;
    if (!archived) onTap = [this, id = library.libraryId()] { _open(id); };
    auto* card = new KnowledgeBaseCardFrame(std::move(onTap));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* head = new QHBoxLayout();
    head->setSpacing(8);
    auto* icon = new QLabel(card);
    icon->setPixmap(framework::kitIconPixmap(
        QStringLiteral("article"), framework::AppColors::mainColor(), 22, devicePixelRatioF()));
    head->addWidget(icon);
    auto* name = libraryTextLabel(library.name(), 1, {.pixelSize = 15, .bold = true}, card);
    name->setObjectName(QStringLiteral("knowledgeBaseName"));
    head->addWidget(name, 1);
    if (archived) {
        auto* chip = kbPlainLabel(QStringLiteral("已归档"),
                                  QStringLiteral("background: #ECEFF3; color: #5F6368; font-size: "
                                                 "12px; border-radius: 9px; padding: 1px 8px;"),
                                  card);
        chip->setObjectName(QStringLiteral("archivedChip"));
        head->addWidget(chip);
    }
    column->addLayout(head);

    const QString description = library.description().trimmed();
    auto* about =
        libraryTextLabel(description.isEmpty() ? QStringLiteral("账号本地知识库") : description, 2,
                         {.pixelSize = 13, .secondary = true}, card);
    about->setObjectName(QStringLiteral("knowledgeBaseDescription"));
    about->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(about, 1);

    auto* footer = kbPlainLabel(QStringLiteral("版本 ") + library.datasetVersion() +
                                    QStringLiteral(" · 更新于 ") + _formatDate(library.updatedAt()),
                                QStringLiteral("color: #8A8F98; font-size: 12px;"), card);
    footer->setObjectName(QStringLiteral("knowledgeBaseFooter"));
    column->addWidget(footer);
    return card;
}

}  // namespace client

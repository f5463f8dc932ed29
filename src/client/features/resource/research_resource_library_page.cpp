#include "client/features/resource/research_resource_library_page.h"

#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "agent_benches/zareve/zareve_bench_host.h"
#include "client/features/resource/knowledge_bases_tab.h"
#include "client/features/resource/library_config_tab.h"
#include "client/features/resource/library_media_tab.h"
#include "client/features/resource/resource_unavailable.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

namespace {

QToolButton* benchButton(const QString& text, const QString& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(framework::kitIcon(icon, framework::AppColors::mainColor(), 18));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

ResearchResourceLibraryPage::ResearchResourceLibraryPage(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _tabs(new QTabBar(this)),
      _knowledgeBench(
          benchButton(QStringLiteral("资源工作台"), QStringLiteral("folder_special"), this)),
      _creativeBench(
          benchButton(QStringLiteral("创作工作台"), QStringLiteral("auto_awesome"), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new framework::PageAppBar(QStringLiteral("资源库"),
                                                {_knowledgeBench, _creativeBench}, this));
    connect(_knowledgeBench, &QToolButton::clicked, this,
            [this] { _services.go(QStringLiteral("/resource/zareve-bench")); });
    connect(_creativeBench, &QToolButton::clicked, this,
            [this] { _services.go(QStringLiteral("/resource/creative-bench")); });

    _tabs->setUsesScrollButtons(true);
    _tabs->setExpanding(false);
    _tabs->setDrawBase(false);
    for (const QString& tab : kTabs) _tabs->addTab(tab);
    _tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 8px 18px; border: none; color: "
                                        "#5F6368; } QTabBar::tab:selected { color: %1; "
                                        "border-bottom: 2px solid %1; font-weight: 600; }")
                             .arg(framework::AppColors::mainColor().name()));
    auto* tabRow = new QWidget(this);
    auto* tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(12, 0, 12, 0);
    tabLayout->addWidget(_tabs);
    tabLayout->addStretch();
    column->addWidget(tabRow);

    auto* glow = new framework::BackgroundGlow(this);
    _body = new QVBoxLayout(glow);
    _body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(glow, 1);

    connect(_tabs, &QTabBar::currentChanged, this, [this] { _buildShell(); });
    if (_services.auth) {
        connect(_services.auth.get(), &framework::AuthStore::userIdChanged, this,
                [this] { _buildShell(); });
        connect(_services.auth.get(), &framework::AuthStore::merchantChanged, this,
                [this] { _buildShell(); });
    }
    _buildShell();
}

std::optional<ResourceLibraryContext> ResearchResourceLibraryPage::context() const {
    if (!_services.auth) return std::nullopt;
    try {
        return ResourceLibraryContext::create(
            _services.auth->userId(), _services.auth->merchant(),
            QString::number(framework::Config::productLine),
            _services.localeTag ? _services.localeTag() : QString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ResearchResourceLibraryPage::setCurrentTab(int index) {
    if (index == _tabs->currentIndex())
        _buildShell();
    else
        _tabs->setCurrentIndex(index);
}

int ResearchResourceLibraryPage::currentTab() const { return _tabs->currentIndex(); }

void ResearchResourceLibraryPage::_buildShell() {
    if (_view) {
        _body->removeWidget(_view);
        delete _view;
        _view = nullptr;
    }
    auto* glow = _body->parentWidget();
    if (!context()) {
        _view = new ResourceUnavailable(
            QStringLiteral("person"), QStringLiteral("账号空间不可用"),
            QStringLiteral("当前账号资源空间尚未初始化，请重新登录后重试。"), std::nullopt, glow);
    } else {
        _view = buildTab(_tabs->currentIndex(), glow);
    }
    _body->addWidget(_view);
}

QWidget* ResearchResourceLibraryPage::buildTab(int index, QWidget* parent) {
    switch (index) {
        case 0:
            return new KnowledgeBasesTab(
                {.load = [this] { return _loadKnowledgeBases(); },
                 .open = [this](QString id) { return _openKnowledgeBase(std::move(id)); },
                 .create =
                     [this](agent_benches::ZareveBenchLibraryCreationRequest request) {
                         return _createKnowledgeBase(std::move(request));
                     },
                 .askCreation = _services.askCreation,
                 .showSnackBar = _services.showSnackBar},
                parent);
        case 1:
            return new LibraryMediaTab(LibraryMediaKind::image, _services.media, parent);
        case 2:
            return new LibraryMediaTab(LibraryMediaKind::video, _services.media, parent);
        case 3:
            return new LibraryMediaTab(LibraryMediaKind::audio, _services.media, parent);
        case 4:
        case 5: {
            const int language = _services.languageType ? _services.languageType()
                                                        : LibraryConfigTab::kResearchLanguageType;
            return new LibraryConfigTab(
                index == 4 ? LibraryConfigKind::tools : LibraryConfigKind::quiz, _services.media,
                language, parent);
        }
        default:
            return new QWidget(parent);
    }
}

QCoro::Task<QList<agent_benches::ZareveBenchLibrary>>
ResearchResourceLibraryPage::_loadKnowledgeBases() {
    const std::shared_ptr<agent_benches::ZareveBenchHost> host = _services.makeHost();
    co_return co_await host->listLibraries();
}

QCoro::Task<bool> ResearchResourceLibraryPage::_openKnowledgeBase(QString libraryId) {
    const QString location = QStringLiteral("/resource/zareve-bench?libraryId=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(libraryId));
    co_return co_await _services.push(location);
}

QCoro::Task<agent_benches::ZareveBenchLibrary> ResearchResourceLibraryPage::_createKnowledgeBase(
    agent_benches::ZareveBenchLibraryCreationRequest request) {
    const std::shared_ptr<agent_benches::ZareveBenchHost> host = _services.makeHost();
    co_return co_await host->createLibrary(std::move(request));
}

}  // namespace client

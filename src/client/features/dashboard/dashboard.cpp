#include "client/features/dashboard/dashboard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/services/shell_logging.h"
#include "client/data/stores/account_open_problem.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/common/record_picture.h"
#include "client/features/common/route_table.h"
#include "client/features/dashboard/dashboard_headers.h"
#include "client/features/dashboard/murn_chat_entry.h"
#include "client/features/dashboard/record_lines_chart.h"
#include "framework/components/quiz_percent_indicator.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/navigator.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/tab_order.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/bottom_sheet_controller.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/network_switch_dialog.h"
#include "framework/widgets/screen_furniture.h"
#include "framework/widgets/small_display_widgets.h"
#include "models/api/session_api.h"
#include "models/api/subject_api.h"
#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"
#include "quintarel/stores/murn_store.h"
#include "widgets/user/user_session_list.h"

namespace client {

namespace {

constexpr int kContentWidth = 800;
constexpr int kRecentPageSize = 10;
// The table type under which the agent chat pages store their sessions.
constexpr int kMurnSessionTableType = 43;
const QString kAdminRoute = QStringLiteral("/harness");

// The figures, or none when they cannot be had: the lists then go on without them.
QCoro::Task<std::optional<research::ResearchStatistic>> statisticOrNone(
    std::shared_ptr<client::ResearchApi> api, framework::CancelToken cancel) {
    try {
        co_return co_await api->researchStatistic(std::move(cancel));
    } catch (const std::exception& e) {
        qCWarning(lcShell).noquote() << "Dashboard figures failed:" << e.what();
    }
    co_return std::nullopt;
}

// Every request goes with the page's token: the page aborts them when it goes.
void loadDashboard(Dashboard* page, std::shared_ptr<client::ResearchApi> api) {
    if (!api) return;
    const framework::CancelToken cancel = page->requests();
    framework::bindTo(
        page, statisticOrNone(api, cancel),
        [page, api, cancel](std::optional<research::ResearchStatistic> statistic) {
            // An aborted figure request resumes inside the page's destructor.
            if (cancel.isCancelled()) return;
            // The lists do not depend on the figures beyond the group filter: without figures
            // they are asked for every group the account may see ([-1]), so one failure hides
            // only its own part.
            QList<qint64> groupIds{-1};
            if (statistic) {
                groupIds = statistic->groupIds.isEmpty() ? QList<qint64>{-2} : statistic->groupIds;
                page->setStatistic(std::move(*statistic));
            }
            framework::bindTo(
                page, api->querySubjectQuizPage(1, kRecentPageSize, -1, groupIds, cancel),
                [page](auto result) { page->setQuizPage(std::move(result)); },
                QStringLiteral("Recent questionnaire answers"));
            framework::bindTo(
                page, api->querySubjectSummaryPage(1, kRecentPageSize, -1, groupIds, cancel),
                [page](auto result) { page->setSummaryPage(std::move(result)); },
                QStringLiteral("Recent data entries"));
        },
        QStringLiteral("Dashboard"));
}

QCoro::Task<> openSubjectDetail(std::shared_ptr<models::SubjectApi> api,
                                std::shared_ptr<ResearchStore> research, qint64 id) {
    models::UserSubject subject = co_await api->querySubjectById(id);
    if (research) research->setUserSubject(std::move(subject));
    co_await Global::push(QStringLiteral("/subject/detail"));
}

QCoro::Task<> pushRoute(QString route, QVariant extra) {
    co_await Global::push(std::move(route), std::move(extra));
}

QString realText(double value) {
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

QLabel* greyLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    return label;
}

QColor listNameColor() {
    QColor color = framework::AppColors::mainColor();
    color.setAlpha(204);
    return color;
}

QToolButton* chevron(QWidget* parent, std::function<void()> action) {
    auto* button = new QToolButton(parent);
    button->setArrowType(Qt::RightArrow);
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, parent, std::move(action));
    return button;
}

// A fixed-height scrolling column of boxed rows: the shape of both recent lists.
QScrollArea* boxedRowList(const QList<QWidget*>& rows, int height, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // No Tab stop of its own, which showed nothing: Tab goes to the rows' buttons, and the area
    // scrolls to the one it reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* row : rows)
        column->addWidget(new framework::CommonContainer(row, 0, {.margin = 4}));
    column->addStretch();
    scroll->setWidget(content);
    scroll->setFixedHeight(height);
    return scroll;
}

QWidget* emptyList(const QString& message, double paddingTop, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* empty = new framework::Empty(message, {.padding = true, .paddingTop = paddingTop});
    column->addWidget(new framework::CommonContainer(empty, kContentWidth));
    return box;
}

}  // namespace

Dashboard::Dashboard(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _background(new framework::BackgroundGlow(this)),
      _content(new QVBoxLayout),
      _chartSlot(new QVBoxLayout),
      _quizColumn(new QVBoxLayout),
      _summaryColumn(new QVBoxLayout),
      _quizList(nullptr),
      _summaryList(nullptr) {
    setObjectName(QStringLiteral("dashboard"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, #research_dashboard_home { background: "
                       "transparent; }"));
    auto* home = new QWidget;
    home->setObjectName(QStringLiteral("research_dashboard_home"));
    home->setLayout(_content);
    _content->setContentsMargins(24, 12, 24, 24);
    _content->setSpacing(16);
    scroll->setWidget(home);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    _background->lower();

    _content->addWidget(new SloganHeader);
    _accountProblem = new QLabel;
    _accountProblem->setObjectName(QStringLiteral("accountOpenProblem"));
    _accountProblem->setTextFormat(Qt::PlainText);
    _accountProblem->setWordWrap(true);
    _accountProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As wide as the prompt box: centred, a wrapped label would take the width of a few words.
    _accountProblem->setFixedWidth(MurnChatEntry::kMaxWidth);
    {
        const auto& scheme = framework::AppTheme::tokens().scheme;
        _accountProblem->setStyleSheet(
            QStringLiteral("#accountOpenProblem { background: %1; color: %2; border: 1px solid "
                           "%3; border-radius: 8px; padding: 10px 14px; }")
                .arg(scheme.errorContainer.name(), scheme.onErrorContainer.name(),
                     scheme.error.name()));
    }
    _accountProblem->hide();
    _content->addWidget(_accountProblem, 0, Qt::AlignHCenter);
    if (_services.accountProblem) {
        const auto show = [this] {
            const std::optional<QString>& notice = _services.accountProblem->notice();
            _accountProblem->setText(notice.value_or(QString()));
            // Its width is fixed: every wrapped line shows whatever the page's layout asks.
            _accountProblem->ensurePolished();
            _accountProblem->setMinimumHeight(
                _accountProblem->heightForWidth(MurnChatEntry::kMaxWidth));
            _accountProblem->setVisible(notice.has_value());
        };
        connect(_services.accountProblem.get(), &AccountOpenProblem::noticeChanged, this, show);
        show();
    }
    _chatEntry = new MurnChatEntry(
        [this](QString text, std::optional<QString> murnId) {
            return openResearchMurnChat(std::move(text), std::move(murnId));
        },
        [this](std::optional<QString> murnId) { openResearchMurnHistory(std::move(murnId)); },
        QStringLiteral("今天需要我做什么？"),
        QStringLiteral("输入你的问题或指令，发送后进入科研助理专属对话..."), _services.auth,
        _services.murns, _services.createMurn, _services.openMurnList);
    _content->addWidget(_chatEntry, 0, Qt::AlignHCenter);
    _statCard = buildStatCards();
    _content->addWidget(_statCard, 0, Qt::AlignHCenter);
    _content->addLayout(_chartSlot);

    auto* lists = new QWidget;
    lists->setMaximumWidth(kContentWidth);
    lists->setMinimumWidth(kContentWidth);
    auto* listColumn = new QVBoxLayout(lists);
    listColumn->setContentsMargins(0, 0, 0, 0);
    _quizHeader = new SectionHeader(QStringLiteral("最近填答"), [] {
        framework::fireAndForget(pushRoute(QStringLiteral("/dashboard/userdata/1"), {}),
                                 QStringLiteral("Opening the answers"));
    });
    listColumn->addWidget(_quizHeader);
    listColumn->addLayout(_quizColumn);
    _summaryHeader = new SectionHeader(QStringLiteral("最近录入"), [] {
        framework::fireAndForget(pushRoute(QStringLiteral("/dashboard/userdata/2"), {}),
                                 QStringLiteral("Opening the entries"));
    });
    listColumn->addWidget(_summaryHeader);
    listColumn->addLayout(_summaryColumn);
    _content->addWidget(lists, 0, Qt::AlignHCenter);
    _content->addStretch();
    rebuildQuizList();
    rebuildSummaryList();

    _settingsButton = new QToolButton(this);
    _settingsButton->setObjectName(QStringLiteral("dashboardSettings"));
    _settingsButton->setText(QStringLiteral("版本: ") + environmentName());
    _settingsButton->setStyleSheet(
        QStringLiteral("QToolButton { font-weight: bold; color: #1E66F5; border: none; "
                       "background: transparent; font-size: 14px; }"
                       "QToolButton::menu-indicator { image: none; }"));
    _settingsButton->setPopupMode(QToolButton::InstantPopup);
    _settingsMenu = buildSettingsMenu();
    _settingsButton->setMenu(_settingsMenu);
    _settingsButton->raise();

    // What the page shows belongs to the account it was built for: when that account goes
    // (logout, a switch) while the page still stands, what it waits for is aborted.
    if (_services.auth) {
        connect(_services.auth.get(), &framework::AuthStore::userIdChanged, this,
                [this] { _requests.cancel(); });
    }
    QMetaObject::invokeMethod(
        this, [this] { loadDashboard(this, _services.api); }, Qt::QueuedConnection);
}

Dashboard::~Dashboard() { _requests.cancel(); }

void Dashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _background->setGeometry(rect());
    _settingsButton->adjustSize();
    _settingsButton->move(width() - _settingsButton->width() - 12, 12);
}

QString Dashboard::environmentName() {
    if (framework::Config::isInternal && framework::Config::isInternalDemo) {
        return QStringLiteral("院内模拟");
    }
    if (framework::Config::isInternal) return QStringLiteral("内网");
    return QStringLiteral("外网");
}

std::optional<QString> Dashboard::resolveTargetMurnId() const {
    auto store = _services.murns ? _services.murns() : nullptr;
    if (!store) return std::nullopt;
    const QList<models::MurnProfile>& murns = store->murns();
    if (murns.isEmpty()) return std::nullopt;
    return QString::number(murns.first().id);
}

std::optional<QString> Dashboard::extractUuidFromSession(const models::UserSession& session) {
    if (!session.uuid.isEmpty()) return session.uuid;
    if (session.detail.isEmpty()) return std::nullopt;
    const std::optional<framework::Json> detail =
        framework::json::tryParse(session.detail.toUtf8());
    if (!detail || !detail->is_object()) return std::nullopt;
    const auto it = detail->find("uuid");
    if (it == detail->end() || !it->is_string()) return std::nullopt;
    return framework::json::utf8Text(it->get<std::string>());
}

bool Dashboard::openResearchMurnChat(QString prompt, std::optional<QString> murnId) {
    const QString trimmed = prompt.trimmed();
    if (!murnId || murnId->isEmpty()) murnId = resolveTargetMurnId();
    if (!murnId) {
        framework::Application::toast(QStringLiteral("暂无可用科研助理，请先创建或初始化助理"));
        return false;
    }
    quintarel::MurnChatLaunchArgs args;
    args.returnRoute = QStringLiteral("/dashboard");
    if (trimmed.isEmpty()) {
        args.restoreLatestSession = true;
    } else {
        args.initialPrompt = trimmed;
    }
    framework::fireAndForget(
        pushRoute(QStringLiteral("/murns/") + *murnId + QStringLiteral("/chat"),
                  QVariant::fromValue(args)),
        QStringLiteral("Opening the assistant chat"));
    return true;
}

void Dashboard::openResearchMurnHistory(std::optional<QString> murnId) {
    if (!murnId || murnId->isEmpty()) murnId = resolveTargetMurnId();
    if (!murnId) {
        framework::Application::toast(QStringLiteral("暂无可用科研助理，请先创建或初始化助理"));
        return;
    }
    auto controller = std::make_shared<framework::BottomSheetController>();
    auto chosen = std::make_shared<QString>();
    auto* list = new widgets::UserSessionList(
        _services.auth->userId(), -1, _services.sessions, kMurnSessionTableType,
        [chosen](const models::UserSession& session) {
            *chosen = extractUuidFromSession(session).value_or(QString());
        });
    list->setObjectName(QStringLiteral("historySessions"));
    const QString id = *murnId;
    auto* resume = new framework::TextElevatedButton(
        QStringLiteral("继续会话"),
        [controller, chosen, id] {
            const QString conversation = *chosen;
            // The dialog goes once this click has been handled: the button lies inside it.
            if (QWidget* dialog = controller->context()) {
                QMetaObject::invokeMethod(
                    dialog, [dialog] { framework::CommonAlertDialog::popDialog(dialog); },
                    Qt::QueuedConnection);
            }
            if (conversation.isEmpty()) {
                framework::Application::toast(QStringLiteral("请选择一个历史会话"));
                return;
            }
            quintarel::MurnChatLaunchArgs args;
            args.sessionUuid = conversation;
            args.returnRoute = QStringLiteral("/dashboard");
            framework::fireAndForget(
                pushRoute(QStringLiteral("/murns/") + id + QStringLiteral("/chat"),
                          QVariant::fromValue(args)),
                QStringLiteral("Continuing a conversation"));
        },
        20);
    resume->setObjectName(QStringLiteral("continueSession"));
    framework::fireAndForget(
        [](QList<QWidget*> actions, QWidget* child, QPointer<QWidget> context,
           std::shared_ptr<framework::BottomSheetController> keep) -> QCoro::Task<> {
            // Named, not temporaries of the co_await expression: g++ 12 can destroy those twice.
            QCoro::Task<QVariant> modal =
                framework::showCustomModal(actions, child, context, keep.get(), [] {});
            co_await std::move(modal);
        }({resume}, list, this, controller),
        QStringLiteral("Session history"));
}

void Dashboard::openSubject(qint64 id) {
    if (id <= 0) {
        framework::Application::toast(QStringLiteral("无法查看未入组数据"));
        return;
    }
    if (!_services.subjects) return;
    framework::fireAndForget(openSubjectDetail(_services.subjects, _services.research, id),
                             QStringLiteral("Opening a subject"));
}

void Dashboard::setStatistic(research::ResearchStatistic statistic) {
    _statistic = std::move(statistic);
    rebuildStatCards();
    rebuildChart();
}

void Dashboard::setQuizPage(framework::PageResult<models::UserQuizSimple> page) {
    _quizPage = std::move(page);
    rebuildQuizList();
}

void Dashboard::setSummaryPage(framework::PageResult<models::UserSummarySimple> page) {
    _summaryPage = std::move(page);
    rebuildSummaryList();
}

QWidget* Dashboard::buildStatCards() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    const l10n::AppLocalizations& l10n = framework::AppLocale::l10n(*this);
    const QColor teal(0x14, 0xB8, 0xA6);
    const QColor amber(0xF5, 0x9E, 0x0B);
    const QColor slate(0x64, 0x74, 0x8B);
    const struct {
        QString label;
        QString icon;
        QColor color;
    } tiles[] = {
        {l10n.research_project_name() + QStringLiteral("项目"), QStringLiteral("category"), teal},
        {QStringLiteral("项目分组"), QStringLiteral("group_work"), teal},
        {QStringLiteral("入组") + l10n.subject(), QStringLiteral("people"), teal},
        {QStringLiteral("问卷填答"), QStringLiteral("assignment"), amber},
        {QStringLiteral("数据录入"), QStringLiteral("summarize"), slate},
    };
    for (const auto& tile : tiles) {
        if (!_statItems.isEmpty()) {
            auto* divider = new QFrame(row);
            divider->setFrameShape(QFrame::VLine);
            divider->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
            layout->addWidget(divider);
        }
        auto* item = new framework::CompactStatItemWidget(tile.label, QStringLiteral("0"),
                                                          tile.icon, tile.color, row);
        _statItems.append(item);
        layout->addWidget(item, 1, Qt::AlignCenter);
    }
    return new framework::CommonContainer(row, kContentWidth);
}

void Dashboard::rebuildStatCards() {
    if (!_statistic) return;
    const qint64 values[] = {_statistic->projectCount, _statistic->groupCount,
                             _statistic->subjectCount, _statistic->quizCount,
                             _statistic->summaryCount};
    for (int i = 0; i < _statItems.size(); ++i) {
        _statItems[i]->valueText()->setText(QString::number(values[i]));
    }
}

void Dashboard::rebuildChart() {
    delete _chart;
    if (!_statistic || !_statistic->hasLineData()) return;
    auto* chart = new RecordLinesChart(_statistic->quizLineItems, _statistic->summaryLineItems,
                                       QStringLiteral("问卷填答"), QStringLiteral("卡片录入"));
    chart->setFixedHeight(200);
    _chart = new framework::CommonContainer(chart, kContentWidth);
    _chart->setObjectName(QStringLiteral("recordLinesCard"));
    _chartSlot->addWidget(_chart, 0, Qt::AlignHCenter);
}

void Dashboard::rebuildQuizList() {
    delete _quizList;
    if (!_quizPage || _quizPage->isEmpty()) {
        _quizList = emptyList(QStringLiteral("暂无数据"), 20, this);
    } else {
        QList<QWidget*> rows;
        for (const models::UserQuizSimple& quiz : *_quizPage->result) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(recordPicture(quiz.img, 24, row));
            auto* text = new framework::ElidedLabel(quiz.text, 1, row);
            layout->addWidget(text, 1);
            QList<models::QuizSettleItemData> items;
            try {
                items = quiz.settleItems();
            } catch (const std::exception& e) {
                qCWarning(lcShell).noquote() << "Unreadable settle items:" << e.what();
            }
            for (const models::QuizSettleItemData& item : items) {
                layout->addWidget(new framework::QuizPercentIndicator(
                    item.original, item.originalTotal, 8, 3, 1, row));
                layout->addWidget(
                    greyLabel(realText(item.original) + u'/' + realText(item.originalTotal), row));
            }
            auto* names = new QLabel(quiz.twinName.value_or(QStringLiteral("未入组")) + u'/' +
                                         quiz.userName.value_or(QStringLiteral("无")),
                                     row);
            names->setStyleSheet(
                QStringLiteral("color: %1;").arg(listNameColor().name(QColor::HexArgb)));
            layout->addWidget(names);
            layout->addWidget(greyLabel(
                framework::formatTime(quiz.createTime, {}, QStringLiteral("MM-dd HH:mm")), row));
            const qint64 twinId = quiz.twinId;
            layout->addWidget(chevron(row, [this, twinId] { openSubject(twinId); }));
            rows.append(row);
        }
        _quizList = boxedRowList(rows, 220, this);
    }
    _quizList->setObjectName(QStringLiteral("quizList"));
    _quizColumn->addWidget(_quizList);
    // Rows made after the page join the Tab order at the window's end: they follow their header.
    framework::putInTabOrderAfter(_quizHeader->moreButton(), framework::tabStopsOf(_quizList));
}

void Dashboard::rebuildSummaryList() {
    delete _summaryList;
    if (!_summaryPage || _summaryPage->isEmpty()) {
        _summaryList = emptyList(QStringLiteral("暂无数据"), 0, this);
    } else {
        QList<QWidget*> rows;
        for (const models::UserSummarySimple& summary : *_summaryPage->result) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(recordPicture(summary.img.value_or(QString()), 30, row));
            auto* texts = new QVBoxLayout;
            auto* text = new framework::ElidedLabel(summary.text, 1, row);
            text->setFixedWidth(200);
            texts->addWidget(text);
            auto* meta = new QHBoxLayout;
            auto* name = new QLabel(summary.archiveName.value_or(QStringLiteral("未入组")), row);
            name->setStyleSheet(
                QStringLiteral("color: %1;").arg(listNameColor().name(QColor::HexArgb)));
            meta->addWidget(name);
            meta->addWidget(greyLabel(
                framework::formatTime(summary.createTime, {}, QStringLiteral("MM-dd HH:mm")), row));
            meta->addStretch();
            texts->addLayout(meta);
            layout->addLayout(texts, 1);
            const qint64 archiveId = summary.archiveId.value_or(-1);
            layout->addWidget(chevron(row, [this, archiveId] { openSubject(archiveId); }));
            rows.append(row);
        }
        _summaryList = boxedRowList(rows, 180, this);
    }
    _summaryList->setObjectName(QStringLiteral("summaryList"));
    _summaryColumn->addWidget(_summaryList);
    framework::putInTabOrderAfter(_summaryHeader->moreButton(),
                                  framework::tabStopsOf(_summaryList));
}

QMenu* Dashboard::buildSettingsMenu() {
    auto* menu = new QMenu(this);
    QAction* current = menu->addAction(QStringLiteral("版本: ") + environmentName());
    current->setEnabled(false);
    QAction* change = menu->addAction(QStringLiteral("切换网络环境"));
    change->setData(QStringLiteral("switch_network"));
    connect(change, &QAction::triggered, this, [this] {
        framework::fireAndForget(framework::showNetworkSwitchDialog(this, _services.prefs),
                                 QStringLiteral("Switching the network environment"));
    });
    // The administration page comes with its subsystem; until its route exists there is no
    // entry that would lead nowhere.
    const framework::Navigator* root = rootNavigatorKey().currentNavigator();
    if (_services.auth->isSuper() && root && root->router()->hasRoute(kAdminRoute)) {
        QAction* admin = menu->addAction(QStringLiteral("管理后台"));
        admin->setData(QStringLiteral("admin"));
        connect(admin, &QAction::triggered, this, [] {
            framework::fireAndForget(pushRoute(kAdminRoute, {}),
                                     QStringLiteral("Opening the administration"));
        });
    }
    return menu;
}

}  // namespace client

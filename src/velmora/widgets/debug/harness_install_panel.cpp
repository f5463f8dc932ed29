#include "velmora/widgets/debug/harness_install_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/widgets/debug/shared/debug_shared_widgets.h"

namespace velmora {

namespace {

const framework::ThemeTokens& harnessTheme() { return framework::AppTheme::tokens(); }

QColor harnessAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor statusColour(HarnessPackageInstallStatus status) {
    const framework::KitColors& kit = harnessTheme().kit;
    switch (status) {
        case HarnessPackageInstallStatus::error:
            return kit.red;
        case HarnessPackageInstallStatus::orphaned:
            return QColor(0xFF673AB7u);
        case HarnessPackageInstallStatus::stale:
            return kit.orange;
        case HarnessPackageInstallStatus::pending:
            return kit.blue;
        case HarnessPackageInstallStatus::skipped:
        case HarnessPackageInstallStatus::disabled:
        case HarnessPackageInstallStatus::noUrl:
            return kit.grey;
        case HarnessPackageInstallStatus::installed:
            return kit.green;
    }
    return kit.grey;
}

int statusRank(HarnessPackageInstallStatus status) {
    switch (status) {
        case HarnessPackageInstallStatus::error:
            return 0;
        case HarnessPackageInstallStatus::orphaned:
            return 1;
        case HarnessPackageInstallStatus::stale:
            return 2;
        case HarnessPackageInstallStatus::pending:
            return 3;
        case HarnessPackageInstallStatus::skipped:
        case HarnessPackageInstallStatus::disabled:
        case HarnessPackageInstallStatus::noUrl:
            return 4;
        case HarnessPackageInstallStatus::installed:
            return 5;
    }
    return 4;
}

// The status chip: the label on the colour at 12 % with a border at 25 %, pill-shaped.
QLabel* harnessChip(const QString& text, const QColor& colour, QWidget* parent) {
    auto* chip = new QLabel(text, parent);
    chip->setTextFormat(Qt::PlainText);
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                                       "border-radius: %4px; padding: 2px 8px; font-size: 11px; "
                                       "font-weight: 600; }")
                            .arg(colour.name(QColor::HexArgb),
                                 harnessAlpha(colour, 0.12).name(QColor::HexArgb),
                                 harnessAlpha(colour, 0.25).name(QColor::HexArgb))
                            .arg(10));
    return chip;
}

QWidget* countChip(const QString& label, int count, const QColor& colour, QWidget* parent) {
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("countChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#countChip { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(harnessAlpha(colour, 0.08).name(QColor::HexArgb),
                                 harnessAlpha(colour, 0.18).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);
    auto* name = new QLabel(label, chip);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 600;")
                            .arg(colour.name(QColor::HexArgb)));
    auto* value = new QLabel(QString::number(count), chip);
    value->setObjectName(QStringLiteral("count_") + label);
    value->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 700;")
                             .arg(colour.name(QColor::HexArgb)));
    row->addWidget(name);
    row->addWidget(value);
    return chip;
}

}  // namespace

struct HarnessInstallPanel::Load {
    bool done = false;
    std::optional<HarnessMurnInstallSnapshot> snapshot;
    std::optional<QString> error;
};

HarnessInstallPanel::HarnessInstallPanel(HarnessInstallSource* source, ResourceRegistry* registry,
                                         QWidget* parent)
    : QWidget(parent), _source(source), _registry(registry) {
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    if (_source)
        connect(_source, &HarnessInstallSource::activeMurnChanged, this,
                &HarnessInstallPanel::rebuild);
    rebuild();
}

HarnessInstallPanel::~HarnessInstallPanel() = default;

QString HarnessInstallPanel::_snapshotKey(const HarnessInstallMurn& murn) {
    return QString::number(murn.id) + u'|' + murn.dirName + u'|' + QString::number(murn.language);
}

QString HarnessInstallPanel::_shortSha256(const std::optional<QString>& digest) {
    if (!digest || digest->isEmpty()) return QStringLiteral("none");
    if (digest->size() > 12) return digest->left(12) + QStringLiteral("…");
    return *digest;
}

QString HarnessInstallPanel::statusLabel(HarnessPackageInstallStatus status) {
    switch (status) {
        case HarnessPackageInstallStatus::installed:
            return QStringLiteral("installed");
        case HarnessPackageInstallStatus::stale:
            return QStringLiteral("stale");
        case HarnessPackageInstallStatus::pending:
            return QStringLiteral("pending");
        case HarnessPackageInstallStatus::skipped:
            return QStringLiteral("skipped");
        case HarnessPackageInstallStatus::disabled:
            return QStringLiteral("disabled");
        case HarnessPackageInstallStatus::noUrl:
            return QStringLiteral("noUrl");
        case HarnessPackageInstallStatus::orphaned:
            return QStringLiteral("orphaned");
        case HarnessPackageInstallStatus::error:
            return QStringLiteral("error");
    }
    return {};
}

QString HarnessInstallPanel::kindLabel(HarnessPackageInstallKind kind) {
    switch (kind) {
        case HarnessPackageInstallKind::plugin:
            return QStringLiteral("plugin");
        case HarnessPackageInstallKind::skill:
            return QStringLiteral("skill");
        case HarnessPackageInstallKind::scenario:
            return QStringLiteral("scenario");
    }
    return {};
}

QString HarnessInstallPanel::shownUrl(const QString& url) {
    if (url.isEmpty()) return QStringLiteral("none");
    const QUrl parsed(url);
    if (!parsed.isValid()) return QStringLiteral("(invalid)");
    return parsed.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

QList<HarnessPackageInstallSnapshot> HarnessInstallPanel::orderedPackages(
    const HarnessMurnInstallSnapshot& snapshot) {
    QList<HarnessPackageInstallSnapshot> all = snapshot.plugins;
    all += snapshot.skills;
    all += snapshot.scenarios;
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        if (statusRank(a.status) != statusRank(b.status))
            return statusRank(a.status) < statusRank(b.status);
        if (a.kind != b.kind) return int(a.kind) < int(b.kind);
        return a.id < b.id;
    });
    return all;
}

std::optional<QString> HarnessInstallPanel::registryMurnId() const {
    if (!_registry) return std::nullopt;
    return _registry->activeMurnId();
}

void HarnessInstallPanel::_refresh() {
    if (!_source) return;
    const std::optional<HarnessInstallMurn> murn = _source->activeMurn();
    if (!murn) return;
    _loads.remove(_snapshotKey(*murn));
    rebuild();
}

void HarnessInstallPanel::startLoad(const QString& key, const HarnessInstallMurn& murn) {
    auto load = std::make_shared<Load>();
    _loads.insert(key, load);
    auto run = [](QPointer<HarnessInstallSource> source, HarnessInstallMurn target,
                  std::shared_ptr<Load> into) -> QCoro::Task<> {
        try {
            if (!source) throw framework::StateError(QStringLiteral("MurnStore 未注册"));
            auto loading = source->loadSnapshot(std::move(target));
            into->snapshot = co_await std::move(loading);
        } catch (...) {
            into->error = framework::errorText(std::current_exception());
        }
        into->done = true;
    };
    framework::bindTo(
        this, run(_source, murn, load),
        [this, key, load] {
            // Only the newest load of the current Murn is shown.
            if (_loads.value(key) != load) return;
            rebuild();
            Q_EMIT loadFinished();
        },
        QStringLiteral("Harness install snapshot"));
}

void HarnessInstallPanel::showWidget(QWidget* content, const QString& state) {
    // The keyboard stays in the panel when the content holding it goes: on the new "刷新", or
    // on the panel itself.
    const QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = _content && focused && _content->isAncestorOf(focused);
    if (_content) {
        _layout->removeWidget(_content);
        _content->deleteLater();
    }
    _content = content;
    _shown = state;
    _layout->addWidget(content);
    if (hadFocus) {
        auto* refresh = content->findChild<QToolButton*>(QStringLiteral("harnessRefresh"));
        if (refresh) {
            refresh->setFocus(Qt::OtherFocusReason);
        } else {
            setFocus(Qt::OtherFocusReason);
        }
    }
}

void HarnessInstallPanel::rebuild() {
    const framework::ThemeTokens& theme = harnessTheme();
    if (!_source) {
        showWidget(buildDebugEmptyState(
                       theme, QStringLiteral("MurnStore 未注册，无法查看 Harness 安装状态"), this),
                   QStringLiteral("empty"));
        return;
    }
    const std::optional<HarnessInstallMurn> murn = _source->activeMurn();
    if (!murn) {
        showWidget(buildDebugEmptyState(theme, QStringLiteral("当前没有激活的 Murn"), this),
                   QStringLiteral("empty"));
        return;
    }
    const QString key = _snapshotKey(*murn);
    if (!_loads.contains(key)) startLoad(key, *murn);
    const std::shared_ptr<Load> load = _loads.value(key);
    if (!load) return;
    if (!load->done) {
        // A dashboard on screen stays until the new load completes.
        if (_shown != QStringLiteral("dashboard"))
            showWidget(buildLoadingState(*murn), QStringLiteral("loading"));
        return;
    }
    if (load->error) {
        showWidget(_buildErrorState(*murn, *load->error), QStringLiteral("error"));
    } else if (!load->snapshot) {
        showWidget(_buildErrorState(*murn, QStringLiteral("Harness 安装快照为空")),
                   QStringLiteral("error"));
    } else {
        showWidget(_buildDashboard(*murn, *load->snapshot), QStringLiteral("dashboard"));
    }
}

QWidget* HarnessInstallPanel::buildLoadingState(const HarnessInstallMurn& murn) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new framework::CircularSpinner(28, harnessTheme().scheme.primary, box), 0,
                      Qt::AlignHCenter);
    auto* text = new QLabel(
        QStringLiteral("正在读取 ") + murn.name + QStringLiteral(" 的 Harness 安装状态"), box);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    return box;
}

QWidget* HarnessInstallPanel::_buildErrorState(const HarnessInstallMurn& murn,
                                               const QString& error) {
    const framework::ThemeTokens& theme = harnessTheme();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    const framework::ColorScheme& scheme = theme.scheme;
    column->addWidget(buildDebugInfoCard(
        theme,
        {buildDebugKeyValueRow(scheme, QStringLiteral("当前 Murn"), murn.name),
         buildDebugKeyValueRow(scheme, QStringLiteral("dirName"), murn.dirName),
         buildDebugKeyValueRow(scheme, QStringLiteral("language"), QString::number(murn.language)),
         buildDebugKeyValueRow(scheme, QStringLiteral("Registry activeMurnId"),
                               registryMurnId().value_or(QStringLiteral("未注册"))),
         buildDebugKeyValueRow(scheme, QStringLiteral("安装快照读取失败"),
                               error.isEmpty() ? QStringLiteral("unknown error") : error)},
        QStringLiteral("extension"), QStringLiteral("Harness 安装状态"), body));
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

QWidget* HarnessInstallPanel::_buildDashboard(const HarnessInstallMurn& murn,
                                              const HarnessMurnInstallSnapshot& snapshot) {
    const framework::ThemeTokens& theme = harnessTheme();
    const framework::ColorScheme& scheme = theme.scheme;
    const framework::KitColors& kit = theme.kit;
    const std::optional<QString> registryId = registryMurnId();
    const bool aligned = registryId == QString::number(murn.id);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Harness 安装"), body);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    header->addWidget(title);
    header->addSpacing(8);
    QLabel* alignment =
        harnessChip(aligned ? QStringLiteral("上下文已对齐") : QStringLiteral("上下文未对齐"),
                    aligned ? kit.green : kit.orange, body);
    alignment->setObjectName(QStringLiteral("alignmentChip"));
    header->addWidget(alignment);
    header->addStretch(1);
    auto* refresh = new QToolButton(body);
    refresh->setObjectName(QStringLiteral("harnessRefresh"));
    refresh->setText(QStringLiteral("刷新"));
    refresh->setIcon(framework::kitIcon(QStringLiteral("refresh"), scheme.primary, 16));
    refresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &HarnessInstallPanel::_refresh);
    header->addWidget(refresh);
    column->addLayout(header);

    column->addWidget(buildDebugInfoCard(
        theme,
        {buildDebugKeyValueRow(scheme, QStringLiteral("Murn 名称"), murn.name),
         buildDebugKeyValueRow(scheme, QStringLiteral("Murn ID"), QString::number(murn.id)),
         buildDebugKeyValueRow(scheme, QStringLiteral("dirName"), murn.dirName),
         buildDebugKeyValueRow(scheme, QStringLiteral("language"), QString::number(murn.language)),
         buildDebugKeyValueRow(scheme, QStringLiteral("Registry activeMurnId"),
                               registryId.value_or(QStringLiteral("未注册"))),
         buildDebugKeyValueRow(scheme, QStringLiteral("Registry 对齐状态"),
                               aligned ? QStringLiteral("已对齐") : QStringLiteral("未对齐"))},
        QStringLiteral("account_tree"), QStringLiteral("当前 Murn 与运行时上下文"), body));

    const auto orNone = [](const std::optional<QString>& value) {
        return value && !value->isEmpty() ? *value : QStringLiteral("none");
    };
    column->addWidget(buildDebugInfoCard(
        theme,
        {buildDebugKeyValueRow(scheme, QStringLiteral("Manifest 版本"),
                               snapshot.manifestVersion.value_or(QStringLiteral("unknown"))),
         buildDebugKeyValueRow(
             scheme, QStringLiteral("Manifest notModified"),
             snapshot.notModified ? QStringLiteral("true") : QStringLiteral("false")),
         buildDebugKeyValueRow(
             scheme, QStringLiteral("最近同步结果"),
             snapshot.lastSync ? snapshot.lastSync->result : QStringLiteral("none")),
         buildDebugKeyValueRow(scheme, QStringLiteral("最近同步时间"),
                               snapshot.lastSync
                                   ? snapshot.lastSync->updatedAt.toString(Qt::ISODateWithMs)
                                   : QStringLiteral("none")),
         buildDebugKeyValueRow(scheme, QStringLiteral("Manifest 错误"),
                               orNone(snapshot.manifestError)),
         buildDebugKeyValueRow(scheme, QStringLiteral("installStateKey"),
                               snapshot.installStateKey)},
        QStringLiteral("refresh"), QStringLiteral("Manifest 与最近一次同步"), body));

    auto* chips = new QWidget(body);
    auto* flow = new framework::FlowLayout(8, 8, chips);
    flow->addWidget(countChip(QStringLiteral("Installed"), snapshot.installedCount(),
                              statusColour(HarnessPackageInstallStatus::installed), chips));
    flow->addWidget(countChip(QStringLiteral("Stale"), snapshot.staleCount(),
                              statusColour(HarnessPackageInstallStatus::stale), chips));
    flow->addWidget(countChip(QStringLiteral("Pending"), snapshot.pendingCount(),
                              statusColour(HarnessPackageInstallStatus::pending), chips));
    flow->addWidget(countChip(QStringLiteral("Skipped"), snapshot.skippedCount(),
                              statusColour(HarnessPackageInstallStatus::skipped), chips));
    flow->addWidget(countChip(QStringLiteral("Orphaned"), snapshot.orphanedCount(),
                              statusColour(HarnessPackageInstallStatus::orphaned), chips));
    flow->addWidget(countChip(QStringLiteral("Error"), snapshot.errorCount(),
                              statusColour(HarnessPackageInstallStatus::error), chips));
    column->addWidget(buildDebugInfoCard(
        theme,
        {chips, buildDebugKeyValueRow(scheme, QStringLiteral("pluginsDir"), snapshot.pluginsDir),
         buildDebugKeyValueRow(scheme, QStringLiteral("skillsDir"), snapshot.skillsDir),
         buildDebugKeyValueRow(scheme, QStringLiteral("scenariosDir"), snapshot.scenariosDir)},
        QStringLiteral("bar_chart"), QStringLiteral("安装统计"), body));

    const QList<HarnessPackageInstallSnapshot> packages = orderedPackages(snapshot);
    QWidget* tableBox = nullptr;
    if (packages.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("暂无插件、技能或场景安装记录"), body);
        none->setObjectName(QStringLiteral("noPackages"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(
            QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
        none->setFixedHeight(460);
        tableBox = none;
    } else {
        auto* table = new QTableView(body);
        table->setObjectName(QStringLiteral("packageTable"));
        auto* model = new QStandardItemModel(int(packages.size()), 11, table);
        model->setHorizontalHeaderLabels(
            {QStringLiteral("Kind"), QStringLiteral("ID"), QStringLiteral("Status"),
             QStringLiteral("Reason"), QStringLiteral("Version"), QStringLiteral("SHA256"),
             QStringLiteral("Install Path"), QStringLiteral("Path OK"), QStringLiteral("Exists"),
             QStringLiteral("State"), QStringLiteral("URL")});
        QFont mono(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        mono.setPointSize(9);
        const auto yes = [](bool value) {
            return value ? QStringLiteral("yes") : QStringLiteral("no");
        };
        for (int row = 0; row < packages.size(); ++row) {
            const HarnessPackageInstallSnapshot& p = packages.at(row);
            const QStringList cells{kindLabel(p.kind),
                                    p.id,
                                    statusLabel(p.status),
                                    p.reason,
                                    p.version.isEmpty() ? QStringLiteral("none") : p.version,
                                    _shortSha256(p.sha256),
                                    orNone(p.installPath),
                                    yes(p.pathWithinRoot),
                                    yes(p.exists),
                                    yes(p.stateMatches),
                                    shownUrl(p.packageUrl)};
            for (int col = 0; col < cells.size(); ++col) {
                auto* item = new QStandardItem(cells.at(col));
                item->setEditable(false);
                item->setToolTip(cells.at(col));
                if (col >= 3) item->setFont(mono);
                if (col == 2) {
                    const QColor colour = statusColour(p.status);
                    item->setForeground(colour);
                    item->setBackground(harnessAlpha(colour, 0.12));
                }
                model->setItem(row, col, item);
            }
        }
        table->setModel(model);
        // Tab goes on to the next control instead of through every cell; arrows move in it.
        table->setTabKeyNavigation(false);
        table->setWordWrap(true);
        table->setTextElideMode(Qt::ElideRight);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        table->horizontalHeader()->setFixedHeight(40);
        table->verticalHeader()->hide();
        table->verticalHeader()->setMinimumSectionSize(46);
        table->verticalHeader()->setMaximumSectionSize(72);
        table->verticalHeader()->setDefaultSectionSize(46);
        table->setColumnWidth(0, 90);
        table->setColumnWidth(1, 200);
        table->setColumnWidth(2, 100);
        for (int col = 3; col < 11; ++col) table->setColumnWidth(col, 180);
        table->setFixedHeight(460);
        table->setMinimumWidth(900);
        tableBox = table;
    }
    column->addWidget(buildDebugInfoCard(theme, {tableBox}, QStringLiteral("table_chart"),
                                         QStringLiteral("包明细"), body));
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

}  // namespace velmora

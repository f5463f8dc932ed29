#include "quintarel/widgets/hub/murn_install_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"

namespace quintarel {

namespace {

constexpr int kPickerWidth = 360;
constexpr int kPickerLoadingHeight = 120;
constexpr int kPickerMaxListHeight = 320;
const QColor kPickerGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kPickerGrey = QColor::fromRgba(0xFF9E9E9E);

QList<models::MurnProfile> pickerMurns(const HubServices& services) {
    return services.murns ? services.murns->murns() : QList<models::MurnProfile>();
}

}  // namespace

MurnInstallPicker::MurnInstallPicker(MarketSkillDetail detail, HubServices services,
                                     QWidget* parent)
    : ModalLayerDialog(parent), _detail(std::move(detail)), _services(std::move(services)) {
    setWindowTitle(QStringLiteral("安装到 Murn"));
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(4);
    column->addWidget(
        hubText(QStringLiteral("安装到 Murn"), 17, QColor::fromRgba(0xFF1A1A1A), 600, this));
    QLabel* name = hubText(_detail.displayName, 12, kPickerGrey, 400, this);
    name->setObjectName(QStringLiteral("pickerSkillName"));
    column->addWidget(name);
    column->addSpacing(10);
    _content = new QWidget(this);
    _content->setFixedWidth(kPickerWidth);
    _contentLayout = new QVBoxLayout(_content);
    _contentLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_content);
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setObjectName(QStringLiteral("pickerDone"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(done, 0, Qt::AlignRight);
    rebuild();
    _loadInstalledStatus();
}

MurnInstallPicker* MurnInstallPicker::open(QWidget* context, MarketSkillDetail detail,
                                           HubServices services) {
    auto* picker = new MurnInstallPicker(std::move(detail), std::move(services), context->window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setLayerIfWindowShown();
    picker->QDialog::open();
    return picker;
}

namespace {

// Murn after Murn: whether the market skill is installed there.
QCoro::Task<QHash<QString, bool>> installedStatus(std::shared_ptr<SkillRepository> repository,
                                                  QList<models::MurnProfile> murns,
                                                  QString marketId) {
    QHash<QString, bool> installed;
    for (const models::MurnProfile& murn : murns) {
        const QString key = QString::number(murn.id);
        QCoro::Task<QSet<QString>> query = repository->findInstalledMarketSkillIds(key);
        const QSet<QString> ids = co_await std::move(query);
        installed.insert(key, ids.contains(marketId));
    }
    co_return installed;
}

// True when the skill went in; a failure is logged.
QCoro::Task<bool> installedInto(std::shared_ptr<MurnSkillHubStore> store, QString marketId,
                                QString key, QString dirName) {
    try {
        QCoro::Task<> install = store->installSkillToMurn(marketId, key, dirName);
        co_await std::move(install);
        co_return true;
    } catch (...) {
        qCCritical(lcQuintarel).noquote() << "MurnInstallPicker: install failed for murn " + key
                                          << framework::errorText(std::current_exception());
    }
    co_return false;
}

}  // namespace

void MurnInstallPicker::_loadInstalledStatus() {
    if (!_services.repository) {
        _loading = false;
        rebuild();
        return;
    }
    framework::bindTo(
        this, installedStatus(_services.repository, pickerMurns(_services), _detail.id),
        [this](QHash<QString, bool> installed) {
            _installed = std::move(installed);
            _loading = false;
            rebuild();
        },
        QStringLiteral("MurnInstallPicker: status"));
}

void MurnInstallPicker::_install(qint64 murnId, QString dirName) {
    const QString key = QString::number(murnId);
    _installing.insert(key, true);
    rebuild();
    framework::bindTo(
        this, installedInto(_services.skills, _detail.id, key, std::move(dirName)),
        [this, key](bool ok) {
            if (ok) _installed.insert(key, true);
            _installing.insert(key, false);
            rebuild();
        },
        QStringLiteral("MurnInstallPicker: install"));
}

void MurnInstallPicker::rebuild() {
    // Later: a row's own button may be what asked for this.
    while (QLayoutItem* item = _contentLayout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    if (_loading) {
        auto* box = new QWidget(_content);
        box->setObjectName(QStringLiteral("pickerLoading"));
        box->setFixedHeight(kPickerLoadingHeight);
        auto* line = new QVBoxLayout(box);
        line->addWidget(new framework::CircularSpinner(28, {}, box), 0, Qt::AlignCenter);
        _contentLayout->addWidget(box);
        return;
    }
    const QList<models::MurnProfile> murns = pickerMurns(_services);
    if (murns.isEmpty()) {
        QLabel* none = hubText(QStringLiteral("暂无可用 Murn"), 14, kPickerGrey, 400, _content);
        none->setObjectName(QStringLiteral("pickerEmpty"));
        none->setAlignment(Qt::AlignCenter);
        _contentLayout->addWidget(none);
        return;
    }
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    int index = 0;
    for (const models::MurnProfile& murn : murns) {
        const QString key = QString::number(murn.id);
        if (index++ > 0) {
            auto* divider = new QFrame(rows);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background:#EEEEEE;margin:0 16px;"));
            rowsLayout->addWidget(divider);
        }
        auto* row = new QWidget(rows);
        row->setObjectName(QStringLiteral("pickerRow:") + key);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 8, 16, 8);
        line->setSpacing(12);
        const QString initial =
            murn.name.isEmpty() ? QStringLiteral("?") : murn.name.left(1).toUpper();
        QLabel* avatar = hubText(initial, 14, QColor::fromRgba(0xFF1A1A1A), 600, row);
        avatar->setObjectName(QStringLiteral("pickerAvatar"));
        avatar->setFixedSize(32, 32);
        avatar->setAlignment(Qt::AlignCenter);
        // Its own sheet replaces the one hubText coloured it with.
        avatar->setStyleSheet(
            QStringLiteral("color:#1A1A1A;background:#D6E4FF;border-radius:16px;"));
        line->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(hubText(murn.name, 14, QColor::fromRgba(0xFF1A1A1A), 500, row));
        const bool installed = _installed.value(key);
        QLabel* status = hubText(installed ? QStringLiteral("已安装") : QStringLiteral("未安装"),
                                 12, installed ? kPickerGreen : kPickerGrey, 400, row);
        status->setObjectName(QStringLiteral("pickerStatus"));
        texts->addWidget(status);
        line->addLayout(texts, 1);
        if (installed) {
            line->addWidget(hubIcon(QStringLiteral("check_circle"), kPickerGreen, 22, row));
        } else if (_installing.value(key)) {
            line->addWidget(new framework::CircularSpinner(18, {}, row));
        } else {
            auto* install = new QPushButton(QStringLiteral("安装"), row);
            install->setObjectName(QStringLiteral("pickerInstall"));
            install->setFlat(true);
            const qint64 id = murn.id;
            const QString dir = murn.dir;
            connect(install, &QPushButton::clicked, this, [this, id, dir] { _install(id, dir); });
            line->addWidget(install);
        }
        rowsLayout->addWidget(row);
    }
    auto* scroll = new QScrollArea(_content);
    scroll->setObjectName(QStringLiteral("pickerList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    scroll->setFixedHeight(qMin(kPickerMaxListHeight, rows->sizeHint().height()));
    _contentLayout->addWidget(scroll);
}

}  // namespace quintarel

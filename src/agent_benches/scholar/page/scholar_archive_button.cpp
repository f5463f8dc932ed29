#include "agent_benches/scholar/page/scholar_archive_button.h"

#include <QLabel>
#include <exception>
#include <variant>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/workspace/scholar_archive_service.h"
#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace agent_benches {

namespace {

const QString kConfirmText = QStringLiteral(
    "将把 row/ 下全部已同步批次复制到 archive/ 快照目录，并生成审计清单 snapshot.json"
    "（仅记录行数与数据指纹，不含原始记录）。\n\n归档只复制数据，不改动、不删除原数据，可重复执行"
    "。");

// A seal's snack bar text and whether it sealed.
struct SealOutcome {
    QString text;
    bool sealed = false;
};

QCoro::Task<SealOutcome> sealAndDescribe(const ScholarArchiveService& service,
                                         QString workspacePath) {
    try {
        const ScholarArchiveResult result = co_await service.sealSnapshot(workspacePath);
        co_return SealOutcome{QStringLiteral("已归档 ") + QString::number(result.totalBatches) +
                                  QStringLiteral(" 个批次、") + QString::number(result.totalRows) +
                                  QStringLiteral(" 行到 archive/") + result.folderName,
                              true};
    } catch (const ScholarArchiveException& e) {
        if (e.code() == QLatin1String("scholar.archive.nothing_to_seal"))
            co_return SealOutcome{QStringLiteral("当前项目还没有已同步的数据批次，无需归档。")};
        co_return SealOutcome{QStringLiteral("归档失败：") + e.message() + QStringLiteral("（") +
                              e.code() + QStringLiteral("）")};
    } catch (const std::exception& e) {
        co_return SealOutcome{QStringLiteral("归档失败：") + QString::fromUtf8(e.what())};
    }
}

QCoro::Task<bool> askToSeal(QWidget* parent) {
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("归档数据快照");
    options.message = kConfirmText;
    options.confirmText = QStringLiteral("开始归档");
    options.cancelText = QStringLiteral("取消");
    auto* dialog = new framework::ConfirmDialog(parent, std::move(options));
    QFont small = dialog->messageLabel()->font();
    small.setPointSizeF(small.pointSizeF() * 0.86);
    dialog->messageLabel()->setFont(small);
    co_return co_await velmora::openAndAwait(dialog);
}

}  // namespace

ScholarArchiveButton::ScholarArchiveButton(const ScholarArchiveService& service, QWidget* parent)
    : QToolButton(parent),
      _service(service),
      _spinner(new framework::CircularSpinner(16, {}, this)) {
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(kIconSize, kIconSize));
    setFixedSize(32, 32);
    _spinner->move((width() - 16) / 2, (height() - 16) / 2);
    _spinner->hide();
    connect(this, &QToolButton::clicked, this, [this] {
        framework::fireAndForget(confirmAndSeal(), QStringLiteral("archive snapshot"));
    });
    refresh();
}

void ScholarArchiveButton::setWorkspacePath(const QString& path) {
    _workspacePath = path;
    refresh();
}

void ScholarArchiveButton::setAttached(bool attached) {
    _attached = attached;
    refresh();
}

void ScholarArchiveButton::setSealing(bool sealing) {
    _sealing = sealing;
    refresh();
}

void ScholarArchiveButton::refresh() {
    setEnabled(isActionable());
    setToolTip(_sealing ? QStringLiteral("正在归档…") : QStringLiteral("归档数据快照"));
    setAccessibleName(QStringLiteral("归档数据快照"));
    _spinner->setVisible(_sealing);
    setIcon(_sealing ? QIcon()
                     : framework::kitIcon(QStringLiteral("archive"),
                                          framework::AppTheme::tokens().scheme.onSurfaceVariant,
                                          kIconSize));
}

QCoro::Task<> ScholarArchiveButton::confirmAndSeal() {
    if (!isActionable()) co_return;
    bool confirmed = false;
    co_await framework::bindAwait(this, askToSeal(this), [&](bool yes) { confirmed = yes; });
    if (!confirmed) co_return;
    setSealing(true);
    co_await framework::bindAwait(this, sealAndDescribe(_service, _workspacePath),
                                  [this](SealOutcome outcome) {
                                      framework::Application::toast(outcome.text);
                                      if (outcome.sealed && _afterArchive) _afterArchive();
                                      setSealing(false);
                                  });
}

}  // namespace agent_benches

#include "velmora/widgets/harness/widgets/harness_package_edit_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "framework/config/application.h"
#include "framework/constants/harness_package_group.h"
#include "framework/core/json/json.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "models/api/harness_api.h"
#include "velmora/core/package/package_downloader.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

using framework::HarnessPackageGroup;

const char* const kEditKindNames[] = {"Plugin", "Skill", "Scenario"};
const char* const kKnownCapabilities[] = {"local_fs", "shell", "python"};
const char* const kKnownPlatforms[] = {"desktop", "mobile"};
const struct {
    qint64 value;
    const char* label;
} kEditStatuses[] = {{3, "已上架商店"}, {2, "上架审核中"}, {1, "自动下载安装"}, {0, "下线并禁用"}};

QList<QString> editListOf(const std::optional<QString>& text) {
    QList<QString> members;
    for (const QString& m :
         HarnessSettingsUtils::parseJsonList(text.value_or(QStringLiteral("[]"))))
        if (!members.contains(m)) members.append(m);
    return members;
}

QString editText(const std::optional<QString>& text) { return text.value_or(QString()); }

std::optional<QString> editOptional(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

template <class Request>
Request editRequest(const HarnessPackageDraft& d) {
    Request r;
    r.id = d.id;
    r.version = d.version;
    r.groupId = d.groupId;
    r.artifactUrl = d.artifactUrl;
    r.artifactSha256 = editOptional(d.digest);
    r.requiredCapabilitiesJson = harnessPackageListText(d.capabilities);
    r.allowedPlatformsJson = harnessPackageListText(d.platforms);
    r.sizeBytes = d.sizeBytes;
    r.status = d.status;
    return r;
}

QCoro::Task<> editSave(std::shared_ptr<models::HarnessApi> api, HarnessPackageDraft d) {
    if (d.kind == 0) {
        auto r = editRequest<models::SaveHarnessPluginPackageRequest>(d);
        r.pluginId = d.packageId;
        co_await api->saveHarnessPluginPackage(std::move(r));
    } else if (d.kind == 1) {
        auto r = editRequest<models::SaveHarnessSkillPackageRequest>(d);
        r.skillId = d.packageId;
        co_await api->saveHarnessSkillPackage(std::move(r));
    } else {
        auto r = editRequest<models::SaveHarnessScenarioPackageRequest>(d);
        r.scenarioId = d.packageId;
        r.scenario = editOptional(d.scenario);
        r.outputJson = editOptional(d.outputJson);
        r.uiJson = editOptional(d.uiJson);
        r.workflowJson = editOptional(d.workflowJson);
        r.dependenciesJson = editOptional(d.dependenciesJson);
        r.extensionJson = editOptional(d.extensionJson);
        co_await api->saveHarnessScenarioPackage(std::move(r));
    }
}

// A labelled single-line field.
QLineEdit* editLine(QVBoxLayout* column, QWidget* parent, const char* name, const QString& label,
                    const QString& text, const QString& hint) {
    column->addWidget(harnessLabel(label, parent));
    auto* line = new QLineEdit(text, parent);
    line->setObjectName(QString::fromLatin1(name));
    harnessFieldBox(line);
    line->setPlaceholderText(hint);
    line->setAccessibleName(label);
    column->addWidget(line);
    return line;
}

QPlainTextEdit* editBlock(QVBoxLayout* column, QWidget* parent, const char* name,
                          const QString& label, const QString& text, int lines) {
    column->addWidget(harnessLabel(label, parent));
    auto* block = new QPlainTextEdit(text, parent);
    block->setObjectName(QString::fromLatin1(name));
    harnessFieldBox(block);
    block->setAccessibleName(label);
    block->setFixedHeight(block->fontMetrics().lineSpacing() * lines + 12);
    column->addWidget(block);
    return block;
}

// A wrapping row of selectable chips over `set`; each tap adds or removes its member.
void editChips(QVBoxLayout* column, QWidget* parent, const char* name, const QString& label,
               const QList<QString>& shown, QList<QString>* set,
               const std::function<QString(const QString&)>& caption) {
    column->addWidget(harnessLabel(label, parent));
    auto* row = new QWidget(parent);
    // Under their label, from the left.
    (new framework::FlowLayout(6, 6, row))->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const QString& member : shown) {
        auto* chip = new QToolButton(row);
        chip->setObjectName(QString::fromLatin1(name));
        chip->setText(caption(member));
        chip->setCheckable(true);
        chip->setChecked(set->contains(member));
        QObject::connect(chip, &QToolButton::toggled, row, [set, member](bool on) {
            if (on) {
                if (!set->contains(member)) set->append(member);
            } else {
                set->removeAll(member);
            }
        });
        row->layout()->addWidget(chip);
    }
    column->addWidget(row);
}

}  // namespace

HarnessPackageDraft HarnessPackageDraft::from(const std::optional<HarnessPackageRecord>& record,
                                              int selectedKind) {
    HarnessPackageDraft d;
    d.kind = record ? int(record->index()) : selectedKind;
    if (!record) return d;
    d.editing = true;
    d.packageId = editText(harnessPackageId(*record));
    std::visit(
        [&d](const auto& r) {
            d.id = r.id;
            d.version = editText(r.version);
            d.groupId = editText(r.groupId);
            d.artifactUrl = editText(r.artifactUrl);
            d.digest = editText(r.artifactSha256);
            d.sizeBytes = r.sizeBytes;
            d.status = r.status.value_or(1);
            d.capabilities = editListOf(r.requiredCapabilitiesJson);
            d.platforms = editListOf(r.allowedPlatformsJson);
        },
        *record);
    if (const auto* s = std::get_if<models::HarnessScenarioPackage>(&*record)) {
        d.scenario = editText(s->scenario);
        d.outputJson = editText(s->outputJson);
        d.uiJson = editText(s->uiJson);
        d.workflowJson = editText(s->workflowJson);
        d.dependenciesJson = editText(s->dependenciesJson);
        d.extensionJson = editText(s->extensionJson);
    }
    return d;
}

QString HarnessPackageDraft::problem() const {
    if (packageId.isEmpty() || version.isEmpty() || artifactUrl.isEmpty()) {
        return QStringLiteral("ID、版本号、包下载地址为必填项");
    }
    if (groupId.isEmpty()) return QStringLiteral("请选择分组");
    if (status == 1 || status == 3) {
        static const QRegularExpression sha256(QStringLiteral("^[0-9a-fA-F]{64}$"));
        if (!PackageDownloader::isAllowedUrl(QUrl(artifactUrl)) || !sha256.match(digest).hasMatch())
            return QStringLiteral("自动安装或上架的版本需要 https 下载地址和 SHA256");
    }
    return {};
}

QString harnessPackageListText(const QList<QString>& members) {
    framework::Json list = framework::Json::array();
    for (const QString& m : members) list.push_back(m.toStdString());
    return QString::fromStdString(list.dump());
}

QCoro::Task<> HarnessPackageRegistryTabState::showPackageEditDialog(
    std::optional<HarnessPackageRecord> record) {
    auto draft =
        std::make_shared<HarnessPackageDraft>(HarnessPackageDraft::from(record, _selectedKind));
    const QString kindName = QString::fromLatin1(kEditKindNames[draft->kind]);
    const bool scenario = draft->kind == 2;
    const QString title = draft->editing
                              ? QStringLiteral("编辑 ") + kindName + QStringLiteral(" 包")
                              : QStringLiteral("新增 ") + kindName + QStringLiteral(" 包版本");
    const int width = std::min(620, _view->window()->width());
    auto* dialog = new HarnessDialog(_view, title, width, QStringLiteral("保存"));
    dialog->setObjectName(QStringLiteral("packageEditDialog"));
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(std::min(560, _view->window()->height() - 200));
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 12, 0);
    scroll->setWidget(body);
    dialog->content()->addWidget(scroll);

    QLineEdit* packageId = editLine(
        column, body, "packageIdField", kindName + QStringLiteral(" ID *"), draft->packageId,
        draft->editing ? QString()
                       : (scenario ? QStringLiteral("如 moca-assessment")
                                   : QStringLiteral("如 morvanet-core")));
    packageId->setReadOnly(draft->editing);
    QLineEdit* version = editLine(column, body, "packageVersionField", QStringLiteral("版本号 *"),
                                  draft->version, QStringLiteral("如 1.0.0"));
    version->setReadOnly(draft->editing);

    column->addWidget(harnessLabel(QStringLiteral("分组 *"), body));
    auto* group = new QComboBox(body);
    group->setObjectName(QStringLiteral("packageGroupField"));
    for (HarnessPackageGroup::Entry e : HarnessPackageGroup::values()) {
        group->addItem(HarnessPackageGroup::label(e), HarnessPackageGroup::id(e));
    }
    const auto chosen = HarnessPackageGroup::fromId(draft->groupId);
    group->setCurrentIndex(chosen ? int(HarnessPackageGroup::values().indexOf(*chosen)) : -1);
    group->setEnabled(!draft->editing);
    column->addWidget(group);

    QLineEdit* scenarioId = nullptr;
    if (scenario) {
        scenarioId = editLine(column, body, "packageScenarioField", QStringLiteral("Scenario 标识"),
                              draft->scenario, QStringLiteral("如 clinical.report.htp"));
    }
    QLineEdit* url = editLine(column, body, "packageUrlField", QStringLiteral("包下载地址 *"),
                              draft->artifactUrl,
                              QStringLiteral("https://packages.example.org/harness/pkg-1.0.0.zip"));
    QFont small = url->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QLabel* urlNote =
        harnessWrappedLabel(QStringLiteral("通过 OSS 控制台上传后，将访问 URL 粘贴至此"), body,
                            framework::AppTheme::tokens().kit.grey);
    urlNote->setFont(small);
    column->addWidget(urlNote);
    QLineEdit* digest =
        editLine(column, body, "packageDigestField", QStringLiteral("SHA256（可选）"),
                 draft->digest, QStringLiteral("可通过 sha256sum 命令或 OSS 控制台获取"));
    QLineEdit* size =
        editLine(column, body, "packageSizeField", QStringLiteral("包大小（字节，可选）"),
                 draft->sizeBytes ? QString::number(*draft->sizeBytes) : QString(), QString());
    size->setInputMethodHints(Qt::ImhDigitsOnly);
    QList<QPlainTextEdit*> blocks;
    QList<QString*> blockValues;
    if (scenario) {
        const struct {
            const char* name;
            const char* label;
            QString* value;
            int lines;
        } jsonFields[] = {
            {"packageOutputField", "输出契约 JSON", &draft->outputJson, 4},
            {"packageUiField", "UI JSON", &draft->uiJson, 4},
            {"packageWorkflowField", "Workflow JSON", &draft->workflowJson, 4},
            {"packageDependenciesField", "Dependencies JSON", &draft->dependenciesJson, 3},
            {"packageExtensionField", "Extension JSON", &draft->extensionJson, 3},
        };
        for (const auto& f : jsonFields) {
            blocks.append(
                editBlock(column, body, f.name, QString::fromUtf8(f.label), *f.value, f.lines));
            blockValues.append(f.value);
        }
    }

    QList<QString> capabilities = draft->capabilities;
    for (const char* known : kKnownCapabilities) {
        if (!capabilities.contains(QLatin1String(known))) capabilities.append(known);
    }
    std::sort(capabilities.begin(), capabilities.end());
    const auto capabilityCaption = [](const QString& c) {
        for (const char* known : kKnownCapabilities) {
            if (c == QLatin1String(known)) return c;
        }
        return QStringLiteral("⚠ ") + c;
    };
    editChips(column, body, "packageCapabilityChip", QStringLiteral("所需能力"), capabilities,
              &draft->capabilities, capabilityCaption);
    editChips(column, body, "packagePlatformChip", QStringLiteral("适用平台"),
              {QString::fromLatin1(kKnownPlatforms[0]), QString::fromLatin1(kKnownPlatforms[1])},
              &draft->platforms, [](const QString& p) { return p; });

    column->addWidget(harnessLabel(QStringLiteral("状态"), body));
    auto* status = new QComboBox(body);
    status->setObjectName(QStringLiteral("packageStatusField"));
    for (const auto& s : kEditStatuses) status->addItem(QString::fromUtf8(s.label), s.value);
    status->setCurrentIndex(status->findData(draft->status));
    column->addWidget(status);
    column->addStretch(1);

    // The values are checked while the dialog is open, so a refusal keeps what was typed.
    QObject::disconnect(dialog->applyButton(), &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(dialog->applyButton(), &QPushButton::clicked, dialog, [=] {
        draft->packageId = packageId->text().trimmed();
        draft->version = version->text().trimmed();
        draft->artifactUrl = url->text().trimmed();
        draft->digest = digest->text().trimmed();
        bool whole = false;
        const qint64 bytes = size->text().trimmed().toLongLong(&whole);
        draft->sizeBytes = whole ? std::optional(bytes) : std::nullopt;
        if (scenarioId) draft->scenario = scenarioId->text().trimmed();
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            *blockValues[i] = blocks[i]->toPlainText().trimmed();
        }
        // Without a chosen group the record's own id stays, even one no group matches.
        if (group->currentIndex() >= 0) draft->groupId = group->currentData().toString();
        if (status->currentIndex() >= 0) draft->status = status->currentData().toLongLong();
        const QString problem = draft->problem();
        if (!problem.isEmpty()) {
            framework::Application::toast(problem);
            return;
        }
        dialog->accept();
    });
    const bool accepted = co_await HarnessDialog::run(_view, dialog);
    if (!accepted) co_return;
    try {
        // Unset when the tab went before the answer.
        std::optional<bool> saved;
        QCoro::Task<> save =
            framework::bindAwait(this, editSave(_api, *draft), [&saved] { saved = true; });
        co_await std::move(save);
        if (!saved) co_return;
        framework::Application::toast(draft->editing ? QStringLiteral("已更新")
                                                     : QStringLiteral("已添加"));
        co_await _reload(currentFilters());
    } catch (const std::exception& e) {
        framework::Application::toast(QStringLiteral("保存失败：") + harnessFailureText(e));
    }
}

}  // namespace velmora

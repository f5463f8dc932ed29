#include "velmora/widgets/harness/harness_clone_language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "framework/constants/code_labels.h"
#include "framework/platform/await_all.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/language_type.h"
#include "framework/theme/app_theme.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_release_dialogs.h"

namespace velmora {

namespace {

using models::HarnessApi;
using models::HarnessManifestRelease;
using models::HarnessPolicy;

const int kCloneProducts[] = {1, 2, 3, 4};
const char* const kCloneLayers[] = {"velmora", "dravonis", "quintarel"};
const char* const kClonePlatforms[] = {"desktop", "mobile"};
const char* const kCloneProfiles[] = {"full", "lite"};
constexpr int kClonePairs = 12;
constexpr int kShownFailures = 20;

struct ClonePolicyType {
    const char* name;
    ClonePhase phase;
};
const ClonePolicyType kClonePolicyTypes[] = {{"plugin", ClonePhase::policyPlugin},
                                             {"skill", ClonePhase::policySkill},
                                             {"agent", ClonePhase::policyAgent}};

QString clonePhaseLabel(ClonePhase phase) {
    switch (phase) {
        case ClonePhase::policyPlugin:
            return QStringLiteral("Plugin策略");
        case ClonePhase::policySkill:
            return QStringLiteral("Skill策略");
        case ClonePhase::policyAgent:
            return QStringLiteral("Agent策略");
        case ClonePhase::release:
            return QStringLiteral("Release");
        case ClonePhase::packagePlugin:
            return QStringLiteral("Plugin包");
        case ClonePhase::packageSkill:
            return QStringLiteral("Skill包");
        case ClonePhase::preflight:
        case ClonePhase::done:
            break;
    }
    return QStringLiteral("准备中");
}

QCoro::Task<HarnessApi::Page<HarnessPolicy>> clonePolicies(HarnessApi& api, int product,
                                                           QString layer, QString type,
                                                           int language) {
    models::QueryHarnessPoliciesRequest request;
    request.product = product;
    request.layer = std::move(layer);
    request.policyType = std::move(type);
    request.languageType = language;
    request.pageSize = 200;
    QCoro::Task<HarnessApi::Page<HarnessPolicy>> query = api.queryHarnessPolicies(request);
    co_return co_await std::move(query);
}

QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> cloneReleases(HarnessApi& api, int product,
                                                                    QString layer, QString platform,
                                                                    QString profile, int language,
                                                                    std::optional<qint64> status,
                                                                    qint64 pageSize) {
    models::QueryHarnessReleasesRequest request;
    request.product = product;
    request.layer = std::move(layer);
    request.clientPlatform = std::move(platform);
    request.executionProfile = std::move(profile);
    request.languageType = language;
    request.status = status;
    request.pageSize = pageSize;
    QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> query = api.queryHarnessReleases(request);
    co_return co_await std::move(query);
}

models::SaveHarnessPolicyRequest clonedPolicy(const HarnessPolicy& source, int product,
                                              const QString& layer, const QString& type,
                                              int target) {
    models::SaveHarnessPolicyRequest request;
    request.policyKey = source.policyKey.value_or(QString());
    request.product = source.product.value_or(product);
    request.layer = source.layer.value_or(layer);
    request.scene = source.scene;
    request.policyType = source.policyType.value_or(type);
    request.languageType = target;
    request.clientPlatform = source.clientPlatform.value_or(QString());
    request.executionProfile = source.executionProfile.value_or(QString());
    request.contentJson = source.contentJson;
    request.priority = source.priority;
    request.status = source.status;
    return request;
}

QString cloneFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return shortenCloneError(harnessFailureText(e));
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

// One policy type of one pair.
QCoro::Task<> clonePolicyType(HarnessApi& api, int product, QString layer, QString type, int source,
                              int target, bool dryRun, CloneLanguageResult& result) {
    std::optional<std::tuple<HarnessApi::Page<HarnessPolicy>, HarnessApi::Page<HarnessPolicy>>>
        pages;
    std::exception_ptr queryFailure;
    try {
        QCoro::Task<HarnessApi::Page<HarnessPolicy>> targets =
            clonePolicies(api, product, layer, type, target);
        QCoro::Task<HarnessApi::Page<HarnessPolicy>> sources =
            clonePolicies(api, product, layer, type, source);
        auto both = framework::awaitAll(std::move(targets), std::move(sources));
        pages = co_await std::move(both);
    } catch (...) {
        queryFailure = std::current_exception();
    }
    if (queryFailure) {
        if (!dryRun) {
            result.failures.append({product, layer, std::nullopt, std::nullopt,
                                    type + QStringLiteral("_policy"), std::nullopt,
                                    QStringLiteral("查询失败: ") + cloneFailureText(queryFailure)});
        }
        co_return;
    }
    const auto& [targetPage, sourcePage] = *pages;
    QSet<QString> existing;
    for (const HarnessPolicy& p : targetPage.items)
        existing.insert(p.policyKey.value_or(QString()));
    if (type == u"agent" && !sourcePage.items.isEmpty()) result.agentPoliciesFound = true;
    for (const HarnessPolicy& policy : sourcePage.items) {
        const QString key = policy.policyKey.value_or(QString());
        if (key.isEmpty() || existing.contains(key)) {
            (dryRun ? result.policiesToSkip : result.policiesSkipped) += 1;
            continue;
        }
        if (dryRun) {
            result.policiesToClone += 1;
            continue;
        }
        std::exception_ptr saveFailure;
        try {
            QCoro::Task<HarnessPolicy> save =
                api.saveHarnessGlobalPolicy(clonedPolicy(policy, product, layer, type, target));
            co_await std::move(save);
            result.policiesCloned += 1;
        } catch (...) {
            saveFailure = std::current_exception();
        }
        if (saveFailure) {
            result.failures.append({product, layer, std::nullopt, std::nullopt,
                                    type + QStringLiteral("_policy"), key,
                                    cloneFailureText(saveFailure)});
        }
    }
}

// One platform and profile of one pair.
QCoro::Task<> cloneReleaseLine(HarnessApi& api, int product, QString layer, QString platform,
                               QString profile, int source, int target, bool dryRun,
                               CloneLanguageResult& result) {
    using ReleasePage = HarnessApi::Page<HarnessManifestRelease>;
    std::optional<std::tuple<ReleasePage, ReleasePage>> pages;
    std::exception_ptr failure;
    try {
        QCoro::Task<ReleasePage> targets =
            cloneReleases(api, product, layer, platform, profile, target, std::nullopt, 5);
        QCoro::Task<ReleasePage> sources =
            cloneReleases(api, product, layer, platform, profile, source, 2, 1);
        auto both = framework::awaitAll(std::move(targets), std::move(sources));
        pages = co_await std::move(both);
        const auto& [targetPage, sourcePage] = *pages;
        bool published = false;
        for (const HarnessManifestRelease& r : targetPage.items) published |= r.status == 2;
        if (published) {
            (dryRun ? result.releasesToSkip : result.releasesSkipped) += 1;
        } else if (!sourcePage.items.isEmpty()) {
            if (dryRun) {
                result.releasesToCreate += 1;
            } else {
                const HarnessManifestRelease& r = sourcePage.items.first();
                models::SaveHarnessReleaseRequest draft;
                draft.product = r.product.value_or(product);
                draft.layer = r.layer.value_or(layer);
                draft.clientPlatform = platform;
                draft.executionProfile = profile;
                draft.languageType = target;
                draft.releaseChannel = r.releaseChannel.value_or(QStringLiteral("stable"));
                draft.manifest = nullptr;
                QCoro::Task<HarnessManifestRelease> save = api.saveHarnessGlobalRelease(draft);
                const std::optional<QString> notDraft =
                    releaseNotDraftReason(co_await std::move(save));
                if (notDraft) {
                    result.failures.append({product, layer, platform, profile,
                                            QStringLiteral("release"), std::nullopt, *notDraft});
                } else {
                    result.releaseDraftsCreated += 1;
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !dryRun) {
        // A failed query is named as one; a failed save by its own text.
        const QString text = pages ? cloneFailureText(failure)
                                   : QStringLiteral("查询失败: ") + cloneFailureText(failure);
        result.failures.append(
            {product, layer, platform, profile, QStringLiteral("release"), std::nullopt, text});
    }
}

// "<label>  <n> 条" in the count's colour.
QWidget* cloneCountRow(const QString& label, int count, const QColor& colour, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(harnessWrappedLabel(QStringLiteral("●"), row, colour));
    layout->addWidget(harnessWrappedLabel(label, row), 1);
    QLabel* figure =
        harnessWrappedLabel(QString::number(count) + QStringLiteral(" 条"), row, colour);
    figure->setObjectName(QStringLiteral("cloneCount"));
    layout->addWidget(figure);
    return row;
}

QString cloneProductName(int product) { return framework::ProductLine::toName(product); }

QString cloneFailureLine(const CloneFailureEntry& f) {
    QString place = cloneProductName(f.product) + QStringLiteral(" / ") + f.layer;
    if (f.clientPlatform) place += QStringLiteral(" / ") + *f.clientPlatform;
    if (f.executionProfile) place += QStringLiteral(" / ") + *f.executionProfile;
    QString kind = f.kind;
    if (f.policyKey) kind += QStringLiteral(" (") + *f.policyKey + u')';
    return u'[' + place + QStringLiteral("] ") + kind + QStringLiteral(": ") + f.message;
}

// The dialog that chooses source and target and runs the dry run.
class CloneLanguageDialog : public HarnessDialog {
public:
    CloneLanguageDialog(QWidget* opener, int current, int defaultTarget, QList<int> languages,
                        std::shared_ptr<HarnessApi> api)
        : HarnessDialog(opener, QStringLiteral("克隆语种配置"), 380, QStringLiteral("开始克隆")),
          _source(current),
          _target(defaultTarget),
          _api(std::move(api)) {
        setObjectName(QStringLiteral("cloneLanguageDialog"));
        QVariantList choices;
        for (int type : languages) choices.append(type);
        const auto label = HarnessDimensionChoices::languageLabel;
        content()->addWidget(buildDialogDimensionRow(
            choices, QStringLiteral("来源语种"),
            [this](const QVariant& v) { choose(_source, v.toInt()); }, _source, label));
        content()->addWidget(buildDialogDimensionRow(
            choices, QStringLiteral("目标语种"),
            [this](const QVariant& v) { choose(_target, v.toInt()); }, _target, label));
        _same = harnessWrappedLabel(QStringLiteral("来源语种与目标语种不能相同"), this,
                                    framework::AppTheme::tokens().scheme.error);
        _same->setObjectName(QStringLiteral("cloneSameWarning"));
        content()->addWidget(_same);
        _info = new QWidget(this);
        _info->setObjectName(QStringLiteral("cloneInfo"));
        _infoLayout = new QVBoxLayout(_info);
        _infoLayout->setContentsMargins(8, 8, 8, 8);
        content()->addWidget(_info);
        _dryRun = new QPushButton(QStringLiteral("预检"), this);
        _dryRun->setObjectName(QStringLiteral("cloneDryRunButton"));
        _dryRun->setAutoDefault(false);
        _spinner = new framework::CircularSpinner(16, {}, this);
        insertButton(_dryRun);
        insertButton(_spinner);
        connect(_dryRun, &QPushButton::clicked, this, [this] { startDryRun(); });
        redraw();
    }

    int source() const { return _source; }
    int target() const { return _target; }

private:
    void choose(int& field, int value) {
        field = value;
        _result.reset();
        redraw();
    }

    void startDryRun() {
        _running = true;
        redraw();
        // Bound to the dialog: once it is closed, no further pair is read.
        QCoro::Task<CloneLanguageResult> run =
            executeCloneLanguage(_api, _source, _target, {.context = this, .dryRun = true});
        // The counts of a pair that was left while they ran are not shown for the new pair.
        framework::bindTo(
            this, std::move(run),
            [this, source = _source, target = _target](CloneLanguageResult result) {
                _running = false;
                if (source == _source && target == _target) _result = std::move(result);
                redraw();
            },
            QStringLiteral("clone dry run"));
    }

    void redraw() {
        const bool differ = _source != _target;
        _same->setVisible(!differ);
        _dryRun->setEnabled(differ && !_running);
        _dryRun->setText(_running ? QString() : QStringLiteral("预检"));
        _spinner->setVisible(_running);
        applyButton()->setEnabled(_result.has_value() && differ);
        while (QLayoutItem* item = _infoLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const auto& t = framework::AppTheme::tokens();
        if (!_result) {
            _infoLayout->addWidget(
                harnessWrappedLabel(QStringLiteral("克隆范围：4 产品 × 3 Layer = 12 组合"), _info));
            _infoLayout->addWidget(harnessWrappedLabel(
                QStringLiteral("• Plugin / Skill / Agent 策略：policyKey 已存在时跳过"), _info));
            _infoLayout->addWidget(harnessWrappedLabel(
                QStringLiteral("• Release：目标语种已有已发布版本时跳过，仅草稿不阻止克隆"),
                _info));
            _infoLayout->addWidget(harnessWrappedLabel(
                QStringLiteral("• Namespace / RoutingRule：无语种维度，不在克隆范围"), _info));
            QLabel* hint =
                harnessWrappedLabel(QStringLiteral("点击\"预检\"可查看具体克隆数量"), _info);
            QFont italic = hint->font();
            italic.setItalic(true);
            hint->setFont(italic);
            _infoLayout->addWidget(hint);
            return;
        }
        _infoLayout->addWidget(harnessWrappedLabel(QStringLiteral("预检结果"), _info));
        _infoLayout->addWidget(cloneCountRow(QStringLiteral("将克隆策略"), _result->policiesToClone,
                                             t.scheme.primary, _info));
        _infoLayout->addWidget(cloneCountRow(QStringLiteral("将跳过策略（已存在）"),
                                             _result->policiesToSkip, t.kit.grey, _info));
        _infoLayout->addWidget(cloneCountRow(QStringLiteral("将创建 Release 草稿"),
                                             _result->releasesToCreate, t.kit.blue, _info));
        _infoLayout->addWidget(cloneCountRow(QStringLiteral("将跳过 Release（已发布）"),
                                             _result->releasesToSkip, t.kit.grey, _info));
        if (_result->agentPoliciesFound) {
            _infoLayout->addWidget(harnessWrappedLabel(
                QStringLiteral("Agent 策略将被克隆，请确认 harness_agent_policy 唯一键已包含 "
                               "language_type（P0 DB 补丁），否则 Agent 策略将全部失败。"),
                _info, t.kit.orange));
        }
    }

    int _source;
    int _target;
    std::shared_ptr<HarnessApi> _api;
    bool _running = false;
    std::optional<CloneLanguageResult> _result;
    QLabel* _same;
    QWidget* _info;
    QVBoxLayout* _infoLayout;
    QPushButton* _dryRun;
    framework::CircularSpinner* _spinner;
};

// "克隆完成": the counts and the first failures of a real run.
class CloneResultDialog : public HarnessDialog {
public:
    CloneResultDialog(QWidget* opener, const CloneLanguageResult& result, const QString& sourceCode,
                      const QString& targetCode)
        : HarnessDialog(
              opener,
              QStringLiteral("克隆完成  ") + sourceCode + QStringLiteral(" → ") + targetCode, 400,
              QStringLiteral("知道了")) {
        setObjectName(QStringLiteral("cloneResultDialog"));
        cancelButton()->hide();
        const auto& t = framework::AppTheme::tokens();
        auto* body = new QWidget();
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(
            cloneCountRow(QStringLiteral("策略已克隆"), result.policiesCloned, t.kit.green, body));
        column->addWidget(cloneCountRow(QStringLiteral("策略已跳过（已存在）"),
                                        result.policiesSkipped, t.kit.grey, body));
        if (!result.failures.isEmpty()) {
            auto* header = new QToolButton(body);
            header->setObjectName(QStringLiteral("cloneFailuresHeader"));
            header->setCheckable(true);
            header->setArrowType(Qt::RightArrow);
            header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            header->setText(QStringLiteral("失败条目  ") + QString::number(result.failures.size()) +
                            QStringLiteral(" 条"));
            column->addWidget(header);
            auto* list = new QWidget(body);
            list->setObjectName(QStringLiteral("cloneFailureList"));
            auto* lines = new QVBoxLayout(list);
            for (const CloneFailureEntry& f : result.failures.mid(0, kShownFailures)) {
                lines->addWidget(harnessWrappedLabel(cloneFailureLine(f), list, t.scheme.error));
            }
            list->hide();
            column->addWidget(list);
            connect(header, &QToolButton::toggled, list, [header, list](bool open) {
                list->setVisible(open);
                header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            });
        }
        column->addWidget(cloneCountRow(QStringLiteral("Release 草稿已创建"),
                                        result.releaseDraftsCreated, t.kit.blue, body));
        column->addWidget(cloneCountRow(QStringLiteral("Release 已跳过（已发布）"),
                                        result.releasesSkipped, t.kit.grey, body));
        if (result.releaseDraftsCreated > 0) {
            column->addWidget(harnessWrappedLabel(
                QStringLiteral("已创建的 Release 草稿需前往详情页重新编译 manifest 后方可发布。"),
                body));
        }
        column->addWidget(harnessWrappedLabel(
            QStringLiteral(
                "Namespace 和 RoutingRule 不含语种维度，本次未克隆。请确认目标语种对应的 "
                "product/layer 详情页中配置完整。"),
            body));
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(480);
        content()->addWidget(scroll);
    }
};

}  // namespace

QString CloneLanguageProgress::displayMsg() const {
    if (!active) return {};
    const QString phaseText = clonePhaseLabel(phase);
    if (productLabel.isEmpty()) return phaseText;
    return phaseText + QStringLiteral("  ") + productLabel + QStringLiteral(" / ") + layer;
}

QString shortenCloneError(const QString& text) {
    return text.size() > 120 ? text.left(120) + QStringLiteral("...") : text;
}

QCoro::Task<CloneLanguageResult> executeCloneLanguage(std::shared_ptr<HarnessApi> api,
                                                      int sourceLanguageType,
                                                      int targetLanguageType,
                                                      CloneLanguageOptions options) {
    CloneLanguageResult result;
    const bool dryRun = options.dryRun;
    const bool bound = options.context != nullptr;
    const QPointer<QObject> context(options.context);
    const auto report = [&](CloneLanguageProgress progress) {
        if (!dryRun && options.onProgressChanged) options.onProgressChanged(progress);
    };
    int pairsDone = 0;
    report({true, 0, kClonePairs, {}, {}, ClonePhase::preflight});
    bool stopped = false;
    for (int product : kCloneProducts) {
        for (const char* layerName : kCloneLayers) {
            // The console that started the run is gone: no further pair.
            if (bound && !context) {
                stopped = true;
                break;
            }
            const QString layer = QString::fromLatin1(layerName);
            const QString label = cloneProductName(product);
            for (const ClonePolicyType& type : kClonePolicyTypes) {
                report({true, pairsDone, kClonePairs, label, layer, type.phase});
                QCoro::Task<> step =
                    clonePolicyType(*api, product, layer, QString::fromLatin1(type.name),
                                    sourceLanguageType, targetLanguageType, dryRun, result);
                co_await std::move(step);
            }
            report({true, pairsDone, kClonePairs, label, layer, ClonePhase::release});
            for (const char* platform : kClonePlatforms) {
                for (const char* profile : kCloneProfiles) {
                    QCoro::Task<> step =
                        cloneReleaseLine(*api, product, layer, QString::fromLatin1(platform),
                                         QString::fromLatin1(profile), sourceLanguageType,
                                         targetLanguageType, dryRun, result);
                    co_await std::move(step);
                }
            }
            pairsDone += 1;
            report({true, pairsDone, kClonePairs, label, layer, ClonePhase::done});
        }
        if (stopped) break;
    }
    if (!dryRun) {
        report(CloneLanguageProgress{});
        if (options.onComplete) {
            QCoro::Task<> completed = options.onComplete();
            co_await std::move(completed);
        }
    }
    co_return result;
}

QCoro::Task<> showCloneLanguageDialog(
    QWidget* opener, int currentLanguageType, QList<int> languageTypes,
    std::shared_ptr<HarnessApi> api, std::function<QCoro::Task<>()> onComplete,
    std::function<void(const CloneLanguageProgress&)> onProgressChanged) {
    int defaultTarget = languageTypes.value(0, currentLanguageType);
    for (int type : languageTypes) {
        if (type != currentLanguageType) {
            defaultTarget = type;
            break;
        }
    }
    auto* dialog =
        new CloneLanguageDialog(opener, currentLanguageType, defaultTarget, languageTypes, api);
    auto chosen = std::make_shared<std::pair<int, int>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, chosen] {
        *chosen = {dialog->source(), dialog->target()};
    });
    const bool started = co_await HarnessDialog::run(opener, dialog);
    if (!started) co_return;
    QCoro::Task<CloneLanguageResult> run =
        executeCloneLanguage(api, chosen->first, chosen->second,
                             {.context = opener,
                              .onComplete = std::move(onComplete),
                              .onProgressChanged = std::move(onProgressChanged)});
    std::optional<CloneLanguageResult> finished;
    QCoro::Task<> shown = framework::bindAwait(
        opener, std::move(run), [&finished](CloneLanguageResult r) { finished = std::move(r); });
    co_await std::move(shown);
    if (!finished) co_return;
    auto* report =
        new CloneResultDialog(opener, *finished, framework::LanguageType::toCode(chosen->first),
                              framework::LanguageType::toCode(chosen->second));
    co_await HarnessDialog::run(opener, report);
}

}  // namespace velmora

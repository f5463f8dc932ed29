#include "client/features/creative/kernel/creative_bench_launch_diagnosis.h"

#include <initializer_list>

namespace client {

namespace {

const QString kUnknownCode = QStringLiteral("creative_bench.unknown");

struct DiagnosisRow {
    std::initializer_list<const char*> fragments;  // empty: the last row, which always holds
    const char* title;
    const char* detail;
    const char* action;
};

// Tested in order: "workspace_vfs" must come before "workspace", the generic row last.
const DiagnosisRow kDiagnosisRows[] = {
    {{"zareve_scope_mismatch"},
     "Zareve scope 与当前账号上下文不一致",
     "本地快照不属于当前账号、产品、平台、语言或 creative-bench 场景，已阻止 Creative Bench 读取。",
     "返回资源库的 Zareve 页签同步当前账号 scope；切换账号或产品后不要复用旧快照。"},
    {{"zareve_snapshot_corrupt"},
     "Zareve 本地快照校验失败",
     "本地数据库或 sidecar 的 checksum、版本或元数据不一致，Creative Bench 已停止启动。",
     "返回资源库点击“同步”重新下载；若失败，请让管理员检查当前 scope 的发布包。"},
    {{"zareve_release_unavailable"},
     "当前 scope 没有可用 Zareve Release",
     "没有经校验的本地快照，或服务端尚未为当前 scope 发布 Release。",
     "先在资源库同步；仍不可用时，请管理员发布当前产品、平台、语言和场景的 Zareve Release。"},
    {{"zareve_service_unavailable", "zareve_snapshot_unavailable", "zareve_tools_unavailable",
      "zareve.research.snapshot_unavailable"},
     "Zareve 发布快照不可用",
     "创作工作台需要当前账号、产品、平台、语言及 creative-bench scope 的已校验 Zareve 快照。",
     "返回资源库，打开 Zareve 页签并点击“同步”。若仍提示快照不可用，需要服务端为当前 scope "
     "创建并发布 Zareve release。"},
    {{"scenario_unavailable"},
     "Creative Bench Scenario 未被注册表加载",
     "磁盘上存在目录不代表当前 merchant、product 和 language 的 ResourceRegistry 已启用该 "
     "Scenario。",
     "在“配套”中重新同步当前产品策略，并确认 creative-bench 已启用，然后重启或重试。"},
    {{"scenario_ambiguous"},
     "Creative Bench Scenario 版本存在歧义",
     "当前注册表同时解析到了多个可用版本，安全校验拒绝自动选择。",
     "在“配套”中清理重复启用的 Scenario 版本并重新同步。"},
    {{"resource_registry"},
     "Scenario 资源注册表不可用",
     "当前语言 namespace 尚未完成加载或刷新失败。",
     "确认配套同步已经完成，检查网络后重试；仍失败时重新登录以重建账号资源上下文。"},
    {{"manifest_contract_invalid", "provider_not_allowed"},
     "Scenario manifest 或 Provider 不兼容",
     "已安装配套与当前客户端声明的 creative-studio Provider 契约不一致。",
     "重新安装与当前客户端匹配的 creative-bench 配套和 manifest release。"},
    {{"generation_package_closure_invalid"},
     "Scenario Agent 或 Skill 配套不完整",
     "creative-spec-generator 或必需 Skill 未通过 package closure 校验。",
     "重新同步 creative-bench 及其 Agent、Skill 配套，并检查安装包是否完整。"},
    {{"generation_scenario_contract_invalid", "generation_resolution_invalid"},
     "Scenario 生成契约不兼容",
     "Agent、Tool、delivery schema 或 renderer 与客户端要求不一致。",
     "更新客户端和 creative-bench 配套到同一发布批次后重试。"},
    {{"author_unavailable"},
     "当前登录账号不可用",
     "无法从权威 AuthStore 解析有效账号主体。",
     "重新登录后再打开创作工作台。"},
    {{"workspace_vfs"},
     "账号工作空间 VFS 初始化失败",
     "当前 Sandbox 无法绑定到账号工作空间的 VFS。",
     "关闭工作台后重试；仍失败时重新登录以重新初始化账号 workspace。"},
    {{"workspace"},
     "当前账号工作空间不可用",
     "账号 workspace 不存在、身份不匹配或初始化失败。",
     "重新登录并等待账号空间初始化完成后重试。"},
    {{"sandbox"},
     "Sandbox 对话运行时初始化失败",
     "工作台未能创建完整且同 scope 的 Sandbox runtime。",
     "关闭其他运行中的工作台后重试；仍失败时检查 Sandbox 初始化日志。"},
    {{},
     "创作工作台启动校验失败",
     "某项安全或运行契约未通过，已阻止进入。",
     "记录下方错误码并查看终端中同一错误码对应的首个异常。"},
};

// The error's text form; an error that is no std::exception has none.
QString textOf(const std::exception_ptr& error) {
    if (!error) return kUnknownCode;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

bool isCodeCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '.' || u == '-';
}

}  // namespace

QString CreativeBenchLaunchDiagnosis::_stableCode(const std::exception_ptr& error) {
    const QString text = textOf(error);
    qsizetype start = -1;
    for (const QLatin1String prefix :
         {QLatin1String("creative_bench"), QLatin1String("zareve.research")}) {
        const qsizetype at = text.indexOf(prefix);
        if (at >= 0 && (start < 0 || at < start)) start = at;
    }
    if (start < 0) return kUnknownCode;
    qsizetype end = start;
    while (end < text.size() && isCodeCharacter(text.at(end))) ++end;
    return text.mid(start, end - start);
}

CreativeBenchLaunchDiagnosis CreativeBenchLaunchDiagnosis::from(const std::exception_ptr& error) {
    const QString code = _stableCode(error);
    for (const DiagnosisRow& row : kDiagnosisRows) {
        bool holds = row.fragments.size() == 0;
        for (const char* fragment : row.fragments) {
            holds = holds || code.contains(QLatin1String(fragment));
        }
        if (holds) {
            return {code, QString::fromUtf8(row.title), QString::fromUtf8(row.detail),
                    QString::fromUtf8(row.action)};
        }
    }
    return {code, {}, {}, {}};  // unreachable: the last row always holds
}

}  // namespace client

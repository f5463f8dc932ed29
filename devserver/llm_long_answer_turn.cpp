#include "devserver/llm_long_answer_turn.h"

#include "devserver/llm_turn_chunks.h"

namespace devserver {

namespace {

const char* const kLongAnswerTrigger = "长回答";

// Pieces of about this many characters, each this many milliseconds after the one before.
constexpr int kLongAnswerPiece = 6;
constexpr int kLongAnswerPauseMs = 20;

const char* const kLongAnswer = R"md(# 心率变异性（HRV）分析指南

下面按**数据准备、指标计算、结果解读**三个部分，说明如何从一段 RR 间期序列得到常用的心率变异性指标。每一部分都给出可以直接套用的做法，最后附上一段完整的示例代码。

## 1. 数据准备

心率变异性描述的是相邻两次心跳之间时间间隔的波动。原始数据通常来自指环、手环或心电设备，导出后是一列以毫秒为单位的 RR 间期。分析之前需要完成以下几步：

1. **去除异常值**：生理上合理的 RR 间期大致在 300 ms 到 2000 ms 之间，超出这个范围的点多半是漏检或误检。
2. **剔除突变**：相邻间期相差超过 20% 的点通常是异位搏动，可以删除或用相邻值插补。
3. **统一时长**：时域指标受记录时长影响较大，比较不同被试时应截取相同长度的片段，例如 5 分钟。
4. **记录状态**：静息、睡眠与运动时的变异性差别很大，导出数据时要同时记下采集时的状态。

> 提示：如果一段 5 分钟的记录中被剔除的点超过 10%，这一段的结果不宜直接使用，建议换一段质量更好的数据。

### 1.1 采样与对齐

指环类设备一般每 5 分钟上传一段数据，设备时钟与服务器时钟可能相差数秒。对齐时以设备时间戳为准，跨日的数据按被试所在时区切分，避免一晚的睡眠被拆成两天。

## 2. 常用指标

时域指标直接由 RR 间期计算，频域指标需要先把不等间隔的序列重采样为等间隔序列，再做功率谱估计。

| 指标 | 含义 | 单位 | 典型静息范围 | 主要反映 |
| --- | --- | --- | --- | --- |
| 平均 RR | RR 间期的均值 | ms | 700–1100 | 平均心率 |
| SDNN | RR 间期的标准差 | ms | 30–100 | 总体变异性 |
| RMSSD | 相邻差值的均方根 | ms | 20–80 | 迷走神经活动 |
| pNN50 | 相邻差值超过 50 ms 的比例 | % | 5–40 | 迷走神经活动 |
| LF | 0.04–0.15 Hz 功率 | ms² | 300–1500 | 交感与迷走共同作用 |
| HF | 0.15–0.40 Hz 功率 | ms² | 200–1200 | 呼吸相关的迷走活动 |
| LF/HF | 低频与高频功率之比 | — | 0.5–2.5 | 自主神经平衡 |

表中的范围只是成年人静息状态下的大致参考，年龄、性别、体能和用药都会让个体的数值明显偏离。

## 3. 计算公式

设一段记录中共有 \(N\) 个 RR 间期 \(RR_1, RR_2, \dots, RR_N\)，其均值为 \(\overline{RR}\)。总体变异性用标准差表示：

\[ \mathrm{SDNN} = \sqrt{\frac{1}{N-1}\sum_{i=1}^{N}\left(RR_i - \overline{RR}\right)^2} \]

短时变异性用相邻间期差值的均方根表示，它对呼吸引起的快速波动更敏感：

\[ \mathrm{RMSSD} = \sqrt{\frac{1}{N-1}\sum_{i=1}^{N-1}\left(RR_{i+1} - RR_i\right)^2} \]

pNN50 是相邻差值的绝对值超过 50 ms 的次数占全部差值个数的比例，即 \(\mathrm{pNN50} = \frac{\#\{|RR_{i+1}-RR_i| > 50\}}{N-1} \times 100\%\)。

频域指标由功率谱密度 \(P(f)\) 在各频段上积分得到：

\[ \mathrm{LF} = \int_{0.04}^{0.15} P(f)\,df, \qquad \mathrm{HF} = \int_{0.15}^{0.40} P(f)\,df \]

## 4. 示例代码

下面的 Python 代码读入一列 RR 间期，完成清洗后计算时域与频域指标。它只依赖 NumPy 与 SciPy：

```python
import numpy as np
from scipy.interpolate import interp1d
from scipy.signal import welch


def clean_rr(rr_ms):
    """去除超出生理范围的点和相邻突变超过 20% 的点。"""
    rr = np.asarray(rr_ms, dtype=float)
    rr = rr[(rr > 300) & (rr < 2000)]
    keep = np.ones(len(rr), dtype=bool)
    for i in range(1, len(rr)):
        if abs(rr[i] - rr[i - 1]) > 0.2 * rr[i - 1]:
            keep[i] = False
    return rr[keep]


def time_domain(rr):
    diff = np.diff(rr)
    return {
        "mean_rr": float(np.mean(rr)),
        "sdnn": float(np.std(rr, ddof=1)),
        "rmssd": float(np.sqrt(np.mean(diff ** 2))),
        "pnn50": float(np.mean(np.abs(diff) > 50) * 100),
    }


def frequency_domain(rr, fs=4.0):
    t = np.cumsum(rr) / 1000.0
    grid = np.arange(t[0], t[-1], 1.0 / fs)
    series = interp1d(t, rr, kind="cubic")(grid)
    f, p = welch(series - series.mean(), fs=fs, nperseg=256)
    lf_band = (f >= 0.04) & (f < 0.15)
    hf_band = (f >= 0.15) & (f < 0.40)
    lf = float(np.trapz(p[lf_band], f[lf_band]))
    hf = float(np.trapz(p[hf_band], f[hf_band]))
    return {"lf": lf, "hf": hf, "lf_hf": lf / hf if hf > 0 else float("nan")}


if __name__ == "__main__":
    rng = np.random.default_rng(7)
    rr = 850 + 40 * np.sin(np.arange(600) / 4.0) + rng.normal(0, 15, 600)
    rr = clean_rr(rr)
    print(time_domain(rr))
    print(frequency_domain(rr))
```

运行后会打印两个字典，分别是时域和频域的结果。把 `rng` 生成的模拟数据换成设备导出的真实间期，就可以用于实际分析。

## 5. 结果解读

- **RMSSD 偏低**：常见于睡眠不足、急性压力、过度训练或感染早期，单次偏低不必过度解读，连续几天下降更值得关注。
- **SDNN 偏低**：总体调节能力下降，长期处于低位与心血管风险升高相关。
- **LF/HF 升高**：交感活动相对占优，但这个比值受呼吸频率影响很大，解释时要结合记录状态。
- **个体基线**：与他人比较不如与自己比较，建议先用两周数据建立每位被试的基线，再看偏离幅度。

### 5.1 分组比较

比较两组被试时，RMSSD 与 HF 通常呈偏态分布，宜先取自然对数再做 t 检验，或者直接使用秩和检验。报告结果时写明记录时长、体位、呼吸是否受控以及剔除比例，便于他人复核。

## 6. 小结

1. 先清洗数据，再计算指标，剔除比例过高的片段不要使用。
2. 时域指标中 RMSSD 最稳健，适合日常随访；频域指标对记录条件要求更高。
3. 解读时以个体基线为参照，并结合睡眠、压力与运动记录一起看。

如果需要，我可以按项目中的某一组被试生成汇总表，或者把上面的代码改写成批量处理整个数据目录的脚本。
)md";

}  // namespace

std::optional<LlmReply> longAnswerTurn(const Json& body) {
    if (!body.is_object() || body.value("stream", false) != true) return std::nullopt;
    if (!turnLastUserText(body.value("messages", Json()))
             .contains(QString::fromUtf8(kLongAnswerTrigger)))
        return std::nullopt;
    QList<QByteArray> events = turnTextChunks(QString::fromUtf8(kLongAnswer), kLongAnswerPiece);
    events.append(turnChunk(Json::object(), "stop"));
    return LlmReply::events(events, true, kLongAnswerPauseMs);
}

}  // namespace devserver

#include "chat_answer.h"

namespace bench {

QString chatAnswerSection(int n) {
    return QStringLiteral(
               "## 第 %1 步的结果\n\n数据分布大致正态，均值 **4.%1**，标准差 1.1，见下表。\n\n"
               "| 指标 | 值 | 单位 |\n| --- | ---: | --- |\n| 均值 | 4.%1 | mmol/L |\n"
               "| 标准差 | 1.1 | mmol/L |\n\n```python\nimport pandas as pd\n"
               "df = pd.read_csv('data_%1.csv')\nprint(df.describe())\n```\n\n"
               "其中 \\(\\sigma^2 = \\frac{1}{n}\\sum (x_i - \\bar x)^2\\)。\n")
        .arg(n);
}

QString chatAnswer(qsizetype bytes) {
    QString answer;
    for (int n = 0; answer.toUtf8().size() < bytes; ++n) answer += chatAnswerSection(n);
    return answer;
}

QString chatProse(qsizetype bytes) {
    QString prose;
    for (int n = 0; prose.toUtf8().size() < bytes; ++n)
        prose += QStringLiteral(
                     "第 %1 位受试者的数据分布大致正态，均值较高，标准差 1.1，见下表中的各项结果。"
                     "受试者的睡眠质量在第二周明显改善，入睡时间缩短，夜间醒来的次数减少，白天的"
                     "精神状态也更好。建议继续保持规律作息，并在下次随访时复查相关指标。The "
                     "measured value rises with load and falls with temperature, as the report "
                     "shows for every group of subjects in the study.\n\n")
                     .arg(n);
    return prose;
}

}  // namespace bench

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

}  // namespace bench

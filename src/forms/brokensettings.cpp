/*
 * Words the warning about stored settings that were replaced by their defaults, one sentence per
 * setting, and shows it in a box.
 */
#include "brokensettings.h"

#include "messagebox.h"

namespace {

// A long stored text (a name of hundreds of characters) is named by its start.
QString shown(const QString &value)
{
    constexpr int Shown = 20;
    // A text of 20 characters stays whole; one of 25 becomes its first 20 and the ellipsis.
    return value.size() > Shown ? value.left(Shown) + QStringLiteral("…") : value;
}

}

QString BrokenSettingsText(const BrokenSettings &broken)
{
    QStringList sentences;
    for (const BrokenSetting &setting : broken) {
        // An empty default gets its own wording, since quoting it would show an empty pair of
        // quotation marks.
        const QString byDefault = setting.defaultValue.isEmpty()
            ? QStringLiteral("已按默认值（空）使用。")
            : QStringLiteral("已按默认值“") + setting.defaultValue + QStringLiteral("”使用。");
        sentences.append(QStringLiteral("设置“") + setting.name + QStringLiteral("”中存的值“") + shown(setting.stored)
                         + QStringLiteral("”不符合规则（") + setting.rule + QStringLiteral("），") + byDefault);
    }
    return sentences.join(QStringLiteral("\r\n"));
}

void WarnBrokenSettings(QWidget *parent, const QString &title, const BrokenSettings &broken, const QString &then)
{
    if (broken.isEmpty())
        return;
    MessageBox::warning(parent, title, BrokenSettingsText(broken) + QStringLiteral("\r\n") + then);
}

#pragma once

#include "settings.h"

class QWidget;

// One sentence per stored setting that breaks its rule and was read as its default:
// "设置“逾期天数”中存的值“0”不符合规则（…），已按默认值“7”使用。"
QString BrokenSettingsText(const BrokenSettings &broken);
// That text and what the clerk does now, in a warning box; nothing when none broke.
void WarnBrokenSettings(QWidget *parent, const QString &title, const BrokenSettings &broken, const QString &then);

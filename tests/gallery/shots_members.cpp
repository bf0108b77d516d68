/*
 * Registers pictures of the windows that add, change, delete, recharge and query members. Most are
 * driven through a search first, so that the picture shows a result and not an empty form. The add
 * window appears both filled in and as opened.
 */
#include "FrmDelHuiYuan.h"
#include "FrmHyChaXun.h"
#include "FrmHyChongZhi.h"
#include "FrmHyXiuGai.h"
#include "FrmTjHuiyuan.h"
#include "gallery.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <class T>
T *Control(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

void Click(QWidget *window, const char *name)
{
    Control<QPushButton>(window, name)->click();
}

// The number box holds "HY"; the clerk types the digits and searches.
template <class Window>
Window *Found(const char *digits)
{
    auto *w = new Window;
    // Inserts at the cursor and keeps the prefix, so "000002" makes HY000002; setText would
    // replace the "HY" as well.
    Control<QLineEdit>(w, "TxtKeyWords")->insert(QString::fromLatin1(digits));
    Click(w, "CmdSouSuo");
    return w;
}

}

GALLERY_SHOT(FrmTjHuiyuan, [] {
    auto *w = new FrmTjHuiyuan;
    Control<QLineEdit>(w, "TxtName")->setText(QStringLiteral("赵丽"));
    Control<QRadioButton>(w, "Option2")->setChecked(true);
    Control<QLineEdit>(w, "TxtZhuzhi")->setText(QStringLiteral("中山北路128号3单元"));
    Control<QLineEdit>(w, "TxtTel")->setText(QStringLiteral("13912345678"));
    // In a list that is not editable, this selects the entry with exactly this text and changes
    // nothing if there is none, so the text must match the demo data.
    Control<QComboBox>(w, "ComboxLeiXing")->setCurrentText(QStringLiteral("银卡会员"));
    Control<QComboBox>(w, "ComboHuiFei")->setCurrentText(QStringLiteral("100"));
    return w;
})
GALLERY_SHOT(FrmTjHuiyuan_opened, [] { return new FrmTjHuiyuan; })
GALLERY_SHOT(FrmHyXiuGai, [] {
    auto *w = new FrmHyXiuGai;
    // The whole text is set here, so the search runs on the bare prefix.
    Control<QLineEdit>(w, "TxtKeyWords")->setText(QStringLiteral("HY"));
    Click(w, "CmdSouSuo");
    return w;
})
GALLERY_SHOT(FrmDelHuiYuan, [] { return Found<FrmDelHuiYuan>("000002"); })
GALLERY_SHOT(FrmHyChongZhi, [] {
    auto *w = Found<FrmHyChongZhi>("000003");
    // Entered after the search, when the member is already on the form.
    Control<QLineEdit>(w, "TxtJinE")->setText(QStringLiteral("50"));
    return w;
})
GALLERY_SHOT(FrmHyChaXun, [] {
    auto *w = new FrmHyChaXun;
    w->resize(1100, 420);
    Control<QLineEdit>(w, "TxtKeyWords")->setText(QStringLiteral("HY"));
    Control<QComboBox>(w, "ComboLeiBie")->setCurrentIndex(0);
    Click(w, "CmdSearch");
    return w;
})

/*
 * Adds titles to 碟片 from a form. Loading puts the next number and today's date in their boxes, and
 * showing the window fills the three lists; a database failure in either ends the program. Both
 * save buttons look for missing input and then go through AddDisc, which checks the numbers,
 * appends the row and reports success. Adodc1 serves the number, the lists and the append in turn.
 */
#include "FrmTjDiepian.h"

#include "errorpolicy.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"
#include "pinyin.h"
#include "recordnumber.h"
#include "today.h"

#include <QShowEvent>

FrmTjDiepian::FrmTjDiepian(QWidget *parent) : Dialog(parent)
{
    m_fields.setCheckBox(MessageBox::Icon::Information, QStringLiteral("系统提示"));
    m_fields.installFilters();
    setDefaultButton(ui.Command3);
    setCancelButton(ui.Command2);
    MakeFixedDialog(this, 7200, 3400);
    ui.TxtPianming->setFocus();

    connect(ui.TxtPianming, &QLineEdit::textChanged, this, &FrmTjDiepian::TxtPianming_Change);
    connect(ui.Command1, &QPushButton::clicked, this, &FrmTjDiepian::Command1_Click);
    connect(ui.Command3, &QPushButton::clicked, this, &FrmTjDiepian::Command3_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &FrmTjDiepian::Command2_Click);

    Form_Load();
}

void FrmTjDiepian::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        ui.TxtBianhao->setText(NextRecordNumber(RecordNumberKind::Disc, Adodc1));
        ui.TxtDate->setText(DateText(Today()));
    });
}

void FrmTjDiepian::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; the lists are read only when the program itself shows the window.
    if (!event->spontaneous())
        Form_Activate();
}

void FrmTjDiepian::Form_Activate()
{
    // The lists are part of the load: a failure to read them ends the program as one.
    RunDbAction(this, OnFailure::EndProgram, [this] {
        m_fields.fillList(ui.Comboxyuyan, Adodc1, QStringLiteral("语言"), QStringLiteral("语言"));
        m_fields.fillList(ui.Comboxleibie, Adodc1, QStringLiteral("类别"), QStringLiteral("类别"));
        m_fields.fillList(ui.Comboxghs, Adodc1, QStringLiteral("供货商"), QStringLiteral("供货商"));
    });
}

void FrmTjDiepian::TxtPianming_Change()
{
    // The box takes 10 characters: the code keeps the initials of the first 10.
    ui.TxtPyjm->setText(BuildPinyinCode(ui.TxtPianming->text()));
}

bool FrmTjDiepian::AddDisc()
{
    // Comes before the append is opened, so a number that breaks its rule leaves no new row
    // pending.
    if (!m_fields.checkNumbers())
        return false;
    const bool stored = RunDbAction(this, OnFailure::Stay, [this] {
        Adodc1.openForAppend(QStringLiteral("碟片"));
        Adodc1.addNew();
        // Fills the row that addNew started, so it must stay between addNew and update.
        m_fields.write(Adodc1);
        Adodc1.update();
    });
    if (!stored) {
        // Nothing half-written stays pending; the fields keep what was typed.
        Adodc1.cancelUpdate();
        return false;
    }
    MessageBox::information(this, QStringLiteral("添加成功"),
                            QStringLiteral("碟片添加成功！\r\n此碟片的编号为") + ui.TxtBianhao->text()
                                + QStringLiteral("\r\n片名为《") + ui.TxtPianming->text() + QStringLiteral("》"));
    return true;
}

void FrmTjDiepian::Command1_Click()
{
    if (!m_fields.check({
            {ui.TxtPianming, QStringLiteral("请输入片名！")},
            {ui.TxtZhuyan, QStringLiteral("请输入主演！")},
            {ui.TxtJiage, QStringLiteral("请输入价格！")},
            {ui.TxtShuliang, QStringLiteral("请输入数量！")},
            {ui.Comboxyuyan, QStringLiteral("请选择语言！")},
            {ui.Comboxleibie, QStringLiteral("请选择类别！")},
            {ui.Comboxghs, QStringLiteral("请选择供货商！")},
        }))
        return;
    // After a failure the number and the input stay as they are, and the same title can be saved
    // again.
    if (!AddDisc())
        return;
    // The row is stored by now, and the next number follows from the one just used. Clearing the
    // title below fires TxtPianming_Change, which rebuilds the short code, so that box is not in
    // the list.
    RunDbAction(this, OnFailure::Stay, [this] {
        ui.TxtBianhao->setText(IncrementRecordNumber(RecordNumberKind::Disc, ui.TxtBianhao->text()));
    });
    // The lists and the date stay chosen for a run of titles from one supplier.
    m_fields.clear({ui.TxtPianming, ui.TxtZhuyan, ui.TxtJiage, ui.TxtShuliang});
}

void FrmTjDiepian::Command3_Click()
{
    if (!m_fields.check({
            {ui.TxtPianming, QStringLiteral("请输入片名")},
            {ui.TxtZhuyan, QStringLiteral("请输入主演")},
            {ui.Comboxyuyan, QStringLiteral("请选择语言！")},
            {ui.Comboxleibie, QStringLiteral("请选择类别！")},
            {ui.TxtJiage, QStringLiteral("请输入价格")},
            {ui.TxtShuliang, QStringLiteral("请输入数量")},
            {ui.Comboxghs, QStringLiteral("请选择供货商！")},
        }))
        return;
    // Only a stored row closes the window; a failed check or write leaves it open with the input.
    if (AddDisc())
        accept();
}

void FrmTjDiepian::Command2_Click()
{
    reject();
}

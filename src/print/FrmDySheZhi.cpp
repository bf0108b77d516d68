#include "FrmDySheZhi.h"

#include "errorpolicy.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"
#include "printsettings.h"
#include "printsystem.h"

namespace {

const QString Title = QStringLiteral("打印设置");
// The printer's list starts with this: no printer stored, the print dialog asks.
const QString AskPrinter = QStringLiteral("（首次打印时选择）");

}

FrmDySheZhi::FrmDySheZhi(QWidget *parent) : Dialog(parent)
{
    setDefaultButton(ui.CmdSave);
    setCancelButton(ui.CmdExit);
    MakeFixedDialog(this, 6000, 6300);
    m_fields = FieldMap(this, {
        Field{ui.TxtDianMing, ShopNameSetting().name}.asName(),
        Field{ui.TxtDiZhi, ShopAddressSetting().name}.asName(),
        {ui.ComboZhiZhang, SlipPaperSetting().name, {}, KeyFilter::ListOnly},
        {ui.ComboDaYinJi, PrinterSetting().name, {}, KeyFilter::ListOnly},
        Field{ui.TxtLieShu, LabelColumnsSetting().name, QStringLiteral("请输入标签列数！"), KeyFilter::DigitsOnly}
            .asNumber(NumberKind::Count),
        Field{ui.TxtHangShu, LabelRowsSetting().name, QStringLiteral("请输入标签行数！"), KeyFilter::DigitsOnly}
            .asNumber(NumberKind::Count),
    });
    m_fields.setCheckBox(MessageBox::Icon::Warning, Title);
    m_fields.installFilters();

    connect(ui.CmdSave, &QPushButton::clicked, this, &FrmDySheZhi::CmdSave_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmDySheZhi::CmdExit_Click);

    Form_Load();
}

void FrmDySheZhi::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        const PrintSettings settings = ReadPrintSettings(Adodc1.database());
        ui.TxtDianMing->setText(settings.shopName);
        ui.TxtDiZhi->setText(settings.shopAddress);
        ui.ComboZhiZhang->addItems({QStringLiteral("58毫米卷纸"), QStringLiteral("80毫米卷纸"), QStringLiteral("A4纸")});
        ui.ComboZhiZhang->setCurrentIndex(int(settings.paper));
        ui.ChkDaYin->setChecked(settings.printAfterTransaction);
        // A stored printer that is not installed now stays in the list: it is what
        // the settings hold until the clerk chooses another.
        QStringList printers = PrintSystem::PrinterNames();
        if (!settings.printer.isEmpty() && !printers.contains(settings.printer))
            printers.prepend(settings.printer);
        ui.ComboDaYinJi->addItem(AskPrinter);
        ui.ComboDaYinJi->addItems(printers);
        ui.ComboDaYinJi->setCurrentIndex(settings.printer.isEmpty() ? 0 : ui.ComboDaYinJi->findText(settings.printer));
        ui.TxtLieShu->setText(QString::number(settings.labelColumns));
        ui.TxtHangShu->setText(QString::number(settings.labelRows));
    });
}

void FrmDySheZhi::CmdSave_Click()
{
    if (!m_fields.check() || !m_fields.checkNumbers() || !m_fields.checkSetting(LabelColumnsSetting())
        || !m_fields.checkSetting(LabelRowsSetting()))
        return;
    PrintSettings settings;
    settings.shopName = m_fields.value(ShopNameSetting().name).toString();
    settings.shopAddress = m_fields.value(ShopAddressSetting().name).toString();
    settings.paper = SlipPaper(ui.ComboZhiZhang->currentIndex());
    settings.printAfterTransaction = ui.ChkDaYin->isChecked();
    settings.printer = ui.ComboDaYinJi->currentIndex() > 0 ? ui.ComboDaYinJi->currentText() : QString();
    settings.labelColumns = m_fields.value(LabelColumnsSetting().name).toInt();
    settings.labelRows = m_fields.value(LabelRowsSetting().name).toInt();
    if (!RunDbAction(this, OnFailure::Stay, [&] { WritePrintSettings(Adodc1.database(), settings); }))
        return;
    MessageBox::information(this, Title, QStringLiteral("打印设置已保存！"));
    close();
}

void FrmDySheZhi::CmdExit_Click()
{
    close();
}

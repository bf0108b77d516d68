/*
 * Shows the stored print settings for editing and writes them back together. Loading reads them
 * through ReadPrintSettings, which also fills a list of values that break their rules; those are
 * shown as stored or as undecided, and a warning names the need to correct them. Saving runs its
 * checks first, then builds one PrintSettings from the controls and closes only after the write
 * has succeeded. The text fields are filled and read by setting name, while paper, printer and the
 * check box are handled directly.
 */
#include "FrmDySheZhi.h"

#include "brokensettings.h"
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
    // Each field is keyed by its setting's name, the same key that Form_Load shows values by and
    // CmdSave_Click reads them by. The map must be complete before setCheckBox and installFilters
    // are called on it.
    m_fields = FieldMap(this, {
        Field{ui.TxtDianMing, ShopNameSetting().name}.asName(),
        Field{ui.TxtDiZhi, ShopAddressSetting().name}.asName(),
        {ui.ComboZhiZhang, SlipPaperSetting().name, QStringLiteral("请选择小票纸张！"), KeyFilter::ListOnly},
        {ui.ComboDaYinJi, PrinterSetting().name, {}, KeyFilter::ListOnly},
        Field{ui.TxtLieShu, LabelColumnsSetting().name, QStringLiteral("请输入标签列数！"), KeyFilter::DigitsOnly}
            .asSetting(LabelColumnsSetting()),
        Field{ui.TxtHangShu, LabelRowsSetting().name, QStringLiteral("请输入标签行数！"), KeyFilter::DigitsOnly}
            .asSetting(LabelRowsSetting()),
    });
    m_fields.setCheckBox(MessageBox::Icon::Warning, Title);
    m_fields.installFilters();

    connect(ui.ChkDaYin, &QCheckBox::clicked, this, &FrmDySheZhi::ChkDaYin_Click);
    connect(ui.CmdSave, &QPushButton::clicked, this, &FrmDySheZhi::CmdSave_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmDySheZhi::CmdExit_Click);

    Form_Load();
}

void FrmDySheZhi::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        Adodc1.setConnectionString(GetConnectionString());
        BrokenSettings broken;
        const PrintSettings settings = ReadPrintSettings(Adodc1.database(), broken);
        // A stored value that breaks its rule is shown as it is where a box can hold
        // it, else as no choice, to be corrected here.
        const auto show = [&](const QString &name, const QString &value) {
            // A null text means that this setting is not among the broken ones, so the value read
            // is shown.
            const QString stored = StoredText(broken, name);
            m_fields.show(name, stored.isNull() ? value : stored);
        };
        show(ShopNameSetting().name, settings.shopName);
        show(ShopAddressSetting().name, settings.shopAddress);
        ui.ComboZhiZhang->addItems({QStringLiteral("58毫米卷纸"), QStringLiteral("80毫米卷纸"), QStringLiteral("A4纸")});
        // The order of the entries must follow the values of SlipPaper: the enum is cast to an
        // index here and the index back to the enum in CmdSave_Click. Index -1 leaves nothing
        // selected when the stored paper is broken.
        ui.ComboZhiZhang->setCurrentIndex(StoredText(broken, SlipPaperSetting().name).isNull() ? int(settings.paper) : -1);
        if (StoredText(broken, PrintAfterTransactionSetting().name).isNull()) {
            ui.ChkDaYin->setChecked(settings.printAfterTransaction);
        } else {
            // Partially checked stands for "not decided"; CmdSave_Click refuses to save while the
            // box is in this state.
            ui.ChkDaYin->setTristate(true);
            ui.ChkDaYin->setCheckState(Qt::PartiallyChecked);
        }
        // A stored printer that is not installed now stays in the list: it is what
        // the settings hold until the clerk chooses another.
        QStringList printers = PrintSystem::PrinterNames();
        if (!settings.printer.isEmpty() && !printers.contains(settings.printer))
            printers.prepend(settings.printer);
        ui.ComboDaYinJi->addItem(AskPrinter);
        ui.ComboDaYinJi->addItems(printers);
        // Index 0 is the entry for no printer. A stored printer is found because it was added
        // above if missing: with "P1" stored and nothing installed, the list is AskPrinter, "P1"
        // and the index is 1.
        ui.ComboDaYinJi->setCurrentIndex(settings.printer.isEmpty() ? 0 : ui.ComboDaYinJi->findText(settings.printer));
        show(LabelColumnsSetting().name, QString::number(settings.labelColumns));
        show(LabelRowsSetting().name, QString::number(settings.labelRows));
        WarnBrokenSettings(this, Title, broken, QStringLiteral("请改正后保存。"));
    });
}

// A choice made: the box no longer offers the undecided state of a wrong stored value.
void FrmDySheZhi::ChkDaYin_Click()
{
    // The click has already moved the box on from partially checked to checked; from here on it
    // switches between checked and unchecked.
    ui.ChkDaYin->setTristate(false);
}

void FrmDySheZhi::CmdSave_Click()
{
    if (!m_fields.check() || !m_fields.checkSetting(ShopNameSetting()) || !m_fields.checkSetting(ShopAddressSetting()))
        return;
    if (ui.ChkDaYin->checkState() == Qt::PartiallyChecked) {
        MessageBox::warning(this, Title, QStringLiteral("请选择交易后是否打印小票！"));
        ui.ChkDaYin->setFocus();
        return;
    }
    if (!m_fields.checkNumbers())
        return;
    PrintSettings settings;
    settings.shopName = m_fields.value(ShopNameSetting().name).toString();
    settings.shopAddress = m_fields.value(ShopAddressSetting().name).toString();
    settings.paper = SlipPaper(ui.ComboZhiZhang->currentIndex());
    settings.printAfterTransaction = ui.ChkDaYin->isChecked();
    // The entry at index 0 is a prompt, not a printer's name, so it is stored as an empty string,
    // which Form_Load turns back into index 0.
    settings.printer = ui.ComboDaYinJi->currentIndex() > 0 ? ui.ComboDaYinJi->currentText() : QString();
    settings.labelColumns = m_fields.value(LabelColumnsSetting().name).toInt();
    settings.labelRows = m_fields.value(LabelRowsSetting().name).toInt();
    // When the write fails the window stays open with the entries as typed, so they can be saved
    // again.
    if (!RunDbAction(this, OnFailure::Stay, [&] { WritePrintSettings(Adodc1.database(), settings); }))
        return;
    MessageBox::information(this, Title, QStringLiteral("打印设置已保存！"));
    close();
}

void FrmDySheZhi::CmdExit_Click()
{
    close();
}

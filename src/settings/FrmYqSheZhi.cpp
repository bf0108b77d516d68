/*
 * Edits the one setting that says after how many days a rental counts as overdue. Loading opens a
 * connection that the window keeps, and fills the box from the database; saving checks the box,
 * writes through the same connection and closes the window only when the write succeeded.
 */
#include "FrmYqSheZhi.h"

#include "brokensettings.h"
#include "errorpolicy.h"
#include "forms.h"
#include "messagebox.h"
#include "module1.h"
#include "settings.h"

namespace {
const QString Title = QStringLiteral("逾期设置");
}

FrmYqSheZhi::FrmYqSheZhi(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    MakeFixedDialog(this, 5400, 2400);
    setDefaultButton(ui.CmdSave);
    setCancelButton(ui.CmdCancel);
    // The box takes its name and its rule from OverdueDays(), the setting that is also read and
    // written below.
    m_fields = FieldMap(this, {Field{ui.TxtTianShu, OverdueDays().name, QStringLiteral("请输入逾期天数！"),
                                     KeyFilter::DigitsOnly}
                                   .asSetting(OverdueDays())});
    m_fields.setCheckBox(MessageBox::Icon::Warning, Title);
    m_fields.installFilters();

    connect(ui.CmdSave, &QPushButton::clicked, this, &FrmYqSheZhi::CmdSave_Click);
    connect(ui.CmdCancel, &QPushButton::clicked, this, &FrmYqSheZhi::CmdCancel_Click);

    Form_Load();
}

// Defined here because the header only declares Connection, and unique_ptr needs the complete type
// to delete it.
FrmYqSheZhi::~FrmYqSheZhi() = default;

void FrmYqSheZhi::Form_Load()
{
    RunDbAction(this, OnFailure::EndProgram, [this] {
        CentreOnScreen(this);
        m_connection = std::make_unique<Connection>(GetConnectionString());
        BrokenSettings broken;
        const int days = ReadSetting(m_connection->database(), OverdueDays(), broken);
        // A stored value that breaks the rule is shown as it is, to be corrected here.
        ui.TxtTianShu->setText(broken.isEmpty() ? QString::number(days) : StoredText(broken, OverdueDays().name));
        WarnBrokenSettings(this, Title, broken, QStringLiteral("请改正后保存。"));
    });
}

void FrmYqSheZhi::CmdSave_Click()
{
    const IntegerSetting &setting = OverdueDays();
    if (!m_fields.check() || !m_fields.checkNumbers())
        return;
    // Read only after both checks, since toInt gives 0 for text it cannot convert.
    const int days = m_fields.value(setting.name).toInt();
    if (!RunDbAction(this, OnFailure::Stay, [&] { WriteSetting(m_connection->database(), setting, days); }))
        return;
    MessageBox::information(this, Title, QStringLiteral("保存成功！"));
    close();
}

void FrmYqSheZhi::CmdCancel_Click()
{
    close();
}

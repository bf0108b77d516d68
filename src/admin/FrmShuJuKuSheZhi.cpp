/*
 * Shows which database the program is using and lets an administrator test and store another.
 * Loading fills two separate things: the typed field from the setting file, and the read-only
 * description from the database in use now, so the two can differ after a save. Both the test and
 * the save buttons take the typed text, resolve it against the setting file and try to connect.
 * Saving writes the text as typed, not the resolved form, and the running program keeps its
 * present database.
 */
#include "FrmShuJuKuSheZhi.h"

#include "errorpolicy.h"
#include "forms.h"
#include "messagebox.h"
#include "places.h"
#include "session.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString Title = QStringLiteral("数据库设置");
const QString Typed = QStringLiteral("Database");

// One row of the table below. The text is a plain UTF-16 pointer so that the table can be
// constexpr, which a QString member would not allow.
struct Outcome
{
    ConnectionOutcome outcome;
    const char16_t *text;
};

// What the clerk reads of each outcome the window tells itself; a failure is told in the
// words the data layer gives it everywhere. The engine's own words go behind the details.
constexpr Outcome OutcomeTexts[] = {
    {ConnectionOutcome::Connected, u"连接成功，这是本系统的数据库。"},
    {ConnectionOutcome::NotOurs, u"已经连接，但这不是本系统的数据库。"},
    {ConnectionOutcome::FileMissing, u"找不到这个数据库文件。"},
    {ConnectionOutcome::BadParameters, u"数据库连接的写法不正确。"},
    {ConnectionOutcome::PasswordWritten, u"数据库连接中不能写密码，请把密码写入 ~/.pgpass（权限 0600）或连接服务文件。"},
};

// Looks the outcome up in the table; one that is not listed falls back to the test's own
// description. That text gets a closing 。 only if it has none, because the save question appends
// another sentence on a new line.
QString outcomeText(const ConnectionTest &test)
{
    for (const Outcome &known : OutcomeTexts) {
        if (known.outcome == test.outcome)
            return QString::fromUtf16(known.text);
    }
    const QString &text = test.description;
    return text.endsWith(QStringLiteral("。")) ? text : text + QStringLiteral("。");
}

}

FrmShuJuKuSheZhi::FrmShuJuKuSheZhi(QWidget *parent) : Dialog(parent)
{
    // Of these fields only the last carries a message for when it is left empty; the other six are
    // filled by the loading code to describe the database in use.
    m_fields = FieldMap(this, {
        {ui.TxtLeiXing, QStringLiteral("类型")},
        {ui.TxtWenJian, QStringLiteral("文件")},
        {ui.TxtZhuJi, QStringLiteral("服务器")},
        {ui.TxtDuanKou, QStringLiteral("端口")},
        {ui.TxtShuJuKu, QStringLiteral("数据库名")},
        {ui.TxtYongHu, QStringLiteral("用户名")},
        Field{ui.TxtXinShuJuKu, Typed, QStringLiteral("请输入新的数据库！")}.asName(),
    });
    m_fields.setCheckBox(MessageBox::Icon::Warning, Title);
    m_fields.installFilters();
    setDefaultButton(ui.CmdCeShi);
    setCancelButton(ui.CmdExit, [this] { return m_fields.edited(); });
    connect(ui.CmdCeShi, &QPushButton::clicked, this, &FrmShuJuKuSheZhi::CmdCeShi_Click);
    connect(ui.CmdSave, &QPushButton::clicked, this, &FrmShuJuKuSheZhi::CmdSave_Click);
    connect(ui.CmdExit, &QPushButton::clicked, this, &FrmShuJuKuSheZhi::CmdExit_Click);
    Form_Load();
}

// For anyone but an administrator this returns before the setting file is known, so m_settingFile
// stays empty. The two buttons that use it are disabled first for that reason.
void FrmShuJuKuSheZhi::Form_Load()
{
    ResizeTwips(this, 7800, 5400);
    CentreOnScreen(this);
    // The menu item is the administrators' only; this holds however the window opened.
    if (CurrentRole != RoleAdministrator) {
        for (QWidget *control : std::initializer_list<QWidget *>{ui.TxtXinShuJuKu, ui.CmdCeShi, ui.CmdSave})
            control->setEnabled(false);
        MessageBox::warning(this, Title, QStringLiteral("只有管理员可以设置数据库。"));
        return;
    }
    // Must be set before the next line reads the setting, and before either button can be pressed.
    m_settingFile = DatabaseSettingFile(PortableInstall(), QCoreApplication::applicationDirPath());
    m_fields.show(Typed, WrittenDatabaseSetting(m_settingFile));
    ui.TxtXinShuJuKu->setFocus();
    // A database that cannot be reached leaves the window open: here it is mended.
    const QString database = GetDatabase();
    // The kind of database is shown ahead of the guarded call below, so it is still visible if
    // working out the place fails.
    m_fields.show(QStringLiteral("类型"), IsServerDatabase(database) ? QStringLiteral("PostgreSQL（数据库服务器）")
                                                                     : QStringLiteral("SQLite（本机文件）"));
    RunDbAction(this, OnFailure::Stay, [&] { ShowPlace(PlaceOfDatabase(database)); });
}

void FrmShuJuKuSheZhi::ShowPlace(const DatabasePlace &place)
{
    m_fields.show(QStringLiteral("文件"), QDir::toNativeSeparators(place.file));
    m_fields.show(QStringLiteral("服务器"), place.host);
    m_fields.show(QStringLiteral("端口"), place.port);
    m_fields.show(QStringLiteral("数据库名"), place.name);
    m_fields.show(QStringLiteral("用户名"), place.user);
}

QString FrmShuJuKuSheZhi::TypedDatabase()
{
    return m_fields.check() ? m_fields.value(Typed).toString() : QString();
}

bool FrmShuJuKuSheZhi::TellOutcome(const ConnectionTest &test)
{
    if (test.outcome == ConnectionOutcome::Connected) {
        MessageBox::information(this, Title, outcomeText(test));
        return true;
    }
    MessageBox::warning(this, Title, outcomeText(test), MessageBox::Buttons::Ok, test.detail);
    return false;
}

// Only tells the result; nothing is stored, whatever the outcome.
void FrmShuJuKuSheZhi::CmdCeShi_Click()
{
    const QString typed = TypedDatabase();
    if (typed.isEmpty())
        return;
    TellOutcome(TestDatabase(DatabaseOfSetting(m_settingFile, typed)));
}

void FrmShuJuKuSheZhi::CmdSave_Click()
{
    const QString typed = TypedDatabase();
    if (typed.isEmpty())
        return;
    // Tested afresh on each save, since the text may have changed after the test button was last
    // used.
    const ConnectionTest test = TestDatabase(DatabaseOfSetting(m_settingFile, typed));
    // chengyu.conf is no place for a password, tested or not.
    if (test.outcome == ConnectionOutcome::PasswordWritten) {
        TellOutcome(test);
        return;
    }
    // A database that connects is saved without a question. With any other outcome left here, such
    // as a missing file, the clerk may still save, but the default answer is no.
    if (test.outcome != ConnectionOutcome::Connected
        && MessageBox::show(this, MessageBox::Icon::Question, Title,
                            outcomeText(test) + QStringLiteral("\n仍要保存吗？"),
                            MessageBox::Buttons::YesNoDefaultNo, test.detail)
               != MessageBox::Answer::Yes)
        return;
    // False means the setting could not be stored, so the message of success below is skipped and
    // the typed text stays for another try.
    if (!RunDbAction(this, OnFailure::Stay, [&] { StoreDatabaseSetting(m_settingFile, typed); }))
        return;
    m_fields.show(Typed, typed);
    MessageBox::information(this, Title,
                            QStringLiteral("数据库设置已保存到 ") + QDir::toNativeSeparators(m_settingFile)
                                + QStringLiteral("，下次启动程序时生效。"));
}

void FrmShuJuKuSheZhi::CmdExit_Click()
{
    close();
}

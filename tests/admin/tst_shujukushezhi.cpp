#include "FrmShuJuKuSheZhi.h"
#include "databasesetting.h"
#include "dberror.h"
#include "drivers.h"
#include "module1.h"
#include "pgcluster.h"
#include "places.h"
#include "programconfig.h"
#include "schema.h"
#include "serverfailures.h"
#include "session.h"
#include "testmain.h"
#include "testshop.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace {

const QString ConnectedText = QStringLiteral("连接成功，这是本系统的数据库。");
const QString NotOursText = QStringLiteral("已经连接，但这不是本系统的数据库。");
const QString MissingText = QStringLiteral("找不到这个数据库文件。");
const QString PasswordText
    = QStringLiteral("数据库连接中不能写密码，请把密码写入 ~/.pgpass（权限 0600）或连接服务文件。");
// A failure is told in the data layer's words, closed as a sentence.
const QString UnreachableText = ServerFailure::Gone + QStringLiteral("。");
const QString LoginRefusedText = ServerFailure::LoginRefused + QStringLiteral("。");
const QString NoDatabaseText = ServerFailure::NoDatabase + QStringLiteral("。");
const QString BadText = QStringLiteral("数据库连接的写法不正确。");

void WriteFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The administrator's window on the shop, the settings file under a home of its own.
struct Settings
{
    Settings() : shop(TestShop::Data::Empty)
    {
        SetPortableForTesting(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        CurrentRole = RoleAdministrator;
    }
    ~Settings() { qunsetenv("XDG_CONFIG_HOME"); }

    QString conf() const { return home.filePath(QStringLiteral("chengyu.conf")); }

    QTemporaryDir home;
    TestShop shop;
};

// Types the database and presses Enter, which tests it; the box it shows.
MessageBox::Shown Tested(TestShop &shop, const Driver &clerk, const QString &database)
{
    shop.messages.clear();
    clerk.retype("TxtXinShuJuKu", database);
    clerk.press("TxtXinShuJuKu", Qt::Key_Return);
    if (shop.messages.shown().size() != 1)
        return {MessageBox::Icon::None, {}, shop.messages.texts().join(QLatin1Char('|')), MessageBox::Buttons::Ok};
    return shop.messages.last();
}

}

class TestShuJuKuSheZhi : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_cluster.reset(); }

    // A shop in its file: the window shows the file, and tells each kind of database
    // typed, the engine's own words behind the details.
    void showsTheFileAndTestsWhatIsTyped()
    {
        Settings settings;
        FrmShuJuKuSheZhi w;
        w.show();
        Driver clerk(w);
        QCOMPARE(clerk.find<QLineEdit>("TxtLeiXing")->text(), QStringLiteral("SQLite（本机文件）"));
        QCOMPARE(clerk.find<QLineEdit>("TxtWenJian")->text(), settings.shop.databasePath());
        for (const char *box : {"TxtZhuJi", "TxtDuanKou", "TxtShuJuKu", "TxtYongHu"})
            QVERIFY2(clerk.find<QLineEdit>(box)->text().isEmpty(), box);
        QVERIFY(clerk.find<QLineEdit>("TxtXinShuJuKu")->text().isEmpty());
        QVERIFY(settings.shop.messages.shown().isEmpty());

        const QString other = settings.home.filePath(QStringLiteral("other.mdb"));
        WriteFile(other, "a letter, not a shop");
        const struct
        {
            QString typed;
            MessageBox::Icon icon;
            QString text;
            QString details;
        } cases[] = {
            {settings.shop.databasePath(), MessageBox::Icon::Information, ConnectedText, {}},
            {QStringLiteral("  ") + settings.shop.databasePath() + QStringLiteral(" "), MessageBox::Icon::Information,
             ConnectedText, {}},
            {other, MessageBox::Icon::Warning, NotOursText, {}},
            {settings.home.filePath(QStringLiteral("gone.mdb")), MessageBox::Icon::Warning, MissingText,
             settings.home.filePath(QStringLiteral("gone.mdb"))},
            // Nothing is tried with a password in the parameters.
            {QStringLiteral("postgresql://shop:secret@db.invalid/shop"), MessageBox::Icon::Warning, PasswordText, {}},
            {QStringLiteral("host=/nonexistent user=shop password=secret dbname=shop"), MessageBox::Icon::Warning,
             PasswordText, {}},
            {QStringLiteral("host=") + settings.home.path() + QStringLiteral(" dbname=shop"), MessageBox::Icon::Warning,
             UnreachableText, QStringLiteral("No such file or directory")},
            {QStringLiteral("postgresql://[shop"), MessageBox::Icon::Warning, BadText, QStringLiteral("IPv6")},
            // libpq quotes the part it cannot read: the password is not shown with it.
            {QStringLiteral("postgresql://shop:ge%zzheim@db.invalid/shop"), MessageBox::Icon::Warning, BadText,
             QStringLiteral("invalid percent-encoded token: \"******\"")},
            {QStringLiteral("   "), MessageBox::Icon::Warning, QStringLiteral("请输入新的数据库！"), {}},
        };
        for (const auto &c : cases) {
            const MessageBox::Shown box = Tested(settings.shop, clerk, c.typed);
            QCOMPARE(box.text, c.text);
            QCOMPARE(box.icon, c.icon);
            QCOMPARE(box.title, QStringLiteral("数据库设置"));
            QVERIFY2(box.details.contains(c.details), qPrintable(c.typed + QStringLiteral(": ") + box.details));
            for (const QString &password : {QStringLiteral("secret"), QStringLiteral("zzheim")})
                QVERIFY2(!QString(box.text + box.details).contains(password), qPrintable(box.details));
        }
        QVERIFY(!QFile::exists(settings.conf()));
        QVERIFY(w.isVisible());
    }

    // A shop on a server: host, port, database and user as the connection has them,
    // and each reason a server gives for a connection that failed.
    void showsTheServerAndTellsWhyAConnectionFailed()
    {
        PgCluster &cluster = Cluster();
        Settings settings;
        const QString shop = cluster.database(QStringLiteral("shop"));
        SetDatabase(shop);
        const QString host = shop.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 1);
        FrmShuJuKuSheZhi w;
        w.show();
        Driver clerk(w);
        QCOMPARE(clerk.find<QLineEdit>("TxtLeiXing")->text(), QStringLiteral("PostgreSQL（数据库服务器）"));
        QVERIFY(clerk.find<QLineEdit>("TxtWenJian")->text().isEmpty());
        QCOMPARE(clerk.find<QLineEdit>("TxtZhuJi")->text(), host);
        QCOMPARE(clerk.find<QLineEdit>("TxtDuanKou")->text(), QStringLiteral("5432"));
        QCOMPARE(clerk.find<QLineEdit>("TxtShuJuKu")->text(), QStringLiteral("shop"));
        QCOMPARE(clerk.find<QLineEdit>("TxtYongHu")->text(), QStringLiteral("postgres"));
        QVERIFY(settings.shop.messages.shown().isEmpty());

        const QString passwords = settings.home.filePath(QStringLiteral("pgpass"));
        qputenv("PGPASSFILE", QFile::encodeName(passwords));
        const auto forget = qScopeGuard([] { qunsetenv("PGPASSFILE"); });
        const QString cashier = QStringLiteral("host=") + host + QStringLiteral(" user=kasse dbname=shop");
        const struct
        {
            QString typed;
            QByteArray passwordFile; // empty: none
            QString text;
            QString details;
        } cases[] = {
            {shop, {}, ConnectedText, {}},
            {QStringLiteral("postgresql:///shop?host=") + host + QStringLiteral("&user=postgres"), {}, ConnectedText, {}},
            {cluster.database(QStringLiteral("empty")), {}, NotOursText, {}},
            {cluster.database(QStringLiteral("nosuch")), {}, NoDatabaseText, QStringLiteral("\"nosuch\" does not exist")},
            {QStringLiteral("host=") + host + QStringLiteral(" user=nobody dbname=shop"), {}, LoginRefusedText,
             QStringLiteral("\"nobody\" does not exist")},
            {cashier, {}, LoginRefusedText, QStringLiteral("no password supplied")},
            {cashier, "*:*:*:kasse:wrong\n", LoginRefusedText, QStringLiteral("password authentication failed")},
            {cashier, "*:*:*:kasse:richtig\n", ConnectedText, {}},
        };
        for (const auto &c : cases) {
            QFile::remove(passwords);
            if (!c.passwordFile.isEmpty())
                WriteFile(passwords, c.passwordFile, QFile::ReadOwner | QFile::WriteOwner);
            const MessageBox::Shown box = Tested(settings.shop, clerk, c.typed);
            QVERIFY2(box.text == c.text, qPrintable(c.typed + QStringLiteral(": ") + box.text));
            QVERIFY2(box.details.contains(c.details), qPrintable(c.typed + QStringLiteral(": ") + box.details));
            QVERIFY2(!box.details.contains(QStringLiteral("richtig")), qPrintable(box.details));
        }
        QVERIFY(!QFile::exists(settings.conf()));
    }

    // 保存 writes Database= into the user's chengyu.conf, keeping its other lines, the
    // owner's only; the program reads it so at its next start.
    void savesTheDatabaseForTheNextStart()
    {
        Settings settings;
        WriteFile(settings.conf(), "# the shop\nDataFolder=/srv/shop\nDatabase=/srv/old.mdb\n");
        FrmShuJuKuSheZhi w;
        w.show();
        Driver clerk(w);
        QCOMPARE(clerk.find<QLineEdit>("TxtXinShuJuKu")->text(), QStringLiteral("/srv/old.mdb"));

        QVERIFY(QTest::qWaitForWindowActive(&w));
        clerk.retype("TxtXinShuJuKu", settings.shop.databasePath());
        PressKey(&w, Qt::Key_S, Qt::AltModifier);
        // An access key clicks its button a moment later, as the button shows itself pressed.
        QTRY_COMPARE(settings.shop.messages.texts(),
                 QStringList{QStringLiteral("数据库设置已保存到 ") + settings.conf() + QStringLiteral("，下次启动程序时生效。")});
        QCOMPARE(ReadFile(settings.conf()), QByteArray("# the shop\nDataFolder=/srv/shop\nDatabase=")
                                                + settings.shop.databasePath().toUtf8() + "\n");
        QCOMPARE(QFile::permissions(settings.conf()) & QFile::Permissions(0x7777),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(ProgramConfig::read().database(), settings.shop.databasePath());
        QCOMPARE(ProgramConfig::read().dataFolder(), QStringLiteral("/srv/shop"));
        // Saved: closing loses nothing, so nothing is asked.
        settings.shop.messages.clear();
        clerk.press("TxtXinShuJuKu", Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(settings.shop.messages.shown().isEmpty());
    }

    // A database that does not answer is saved only when the administrator says so,
    // 否 by default; a password never.
    void savingWhatFailsAsksAndAPasswordIsRefused()
    {
        Settings settings;
        FrmShuJuKuSheZhi w;
        w.show();
        Driver clerk(w);
        const QString gone = settings.home.filePath(QStringLiteral("gone.mdb"));
        clerk.retype("TxtXinShuJuKu", gone);
        clerk.click("CmdSave");
        QCOMPARE(settings.shop.messages.texts(), QStringList{MissingText + QStringLiteral("\n仍要保存吗？")});
        QCOMPARE(settings.shop.messages.last().buttons, MessageBox::Buttons::YesNoDefaultNo);
        QVERIFY(!QFile::exists(settings.conf()));

        settings.shop.messages.clear();
        settings.shop.messages.answer(MessageBox::Answer::Yes);
        clerk.click("CmdSave");
        QCOMPARE(settings.shop.messages.shown().size(), 2);
        QCOMPARE(ReadFile(settings.conf()), QByteArray("Database=") + gone.toUtf8() + "\n");

        settings.shop.messages.clear();
        settings.shop.messages.answer(MessageBox::Answer::Yes);
        clerk.retype("TxtXinShuJuKu", QStringLiteral("postgresql://shop:secret@db.example/shop"));
        clerk.click("CmdSave");
        QCOMPARE(settings.shop.messages.texts(), QStringList{PasswordText});
        QCOMPARE(ReadFile(settings.conf()), QByteArray("Database=") + gone.toUtf8() + "\n");
    }

    // With the portable marker the file beside the program is the one written, and
    // read back as the program reads it; a relative path is taken from that folder.
    void thePortableProgramReadsTheFileBesideIt()
    {
        QTemporaryDir program;
        WriteFile(program.filePath(QStringLiteral("portable")), {});
        const QString conf = DatabaseSettingFile(true, program.path());
        QCOMPARE(conf, program.filePath(QStringLiteral("chengyu.conf")));
        StoreDatabaseSetting(conf, QStringLiteral("Shop/Data.mdb"));
        QCOMPARE(LocatePlaces(program.path()).database, program.filePath(QStringLiteral("Shop/Data.mdb")));
        QCOMPARE(DatabaseOfSetting(conf, QStringLiteral("Shop/Data.mdb")), program.filePath(QStringLiteral("Shop/Data.mdb")));
        StoreDatabaseSetting(conf, QStringLiteral("service=shop"));
        QCOMPARE(LocatePlaces(program.path()).database, QStringLiteral("service=shop"));
        QCOMPARE(ReadFile(conf), QByteArray("Database=service=shop\n"));
        QVERIFY_THROWS_EXCEPTION(DbError, StoreDatabaseSetting(conf, QStringLiteral("service=shop password=x")));
        QVERIFY_THROWS_EXCEPTION(DbError, StoreDatabaseSetting(conf, QStringLiteral("service=shop\nDataFolder=/")));
        QCOMPARE(ReadFile(conf), QByteArray("Database=service=shop\n"));
    }

    // A clerk's login does not reach the settings, however the window was opened.
    void aClerkIsRefused()
    {
        Settings settings;
        CurrentRole = RoleStaff;
        FrmShuJuKuSheZhi w;
        w.show();
        Driver clerk(w);
        QCOMPARE(settings.shop.messages.texts(), QStringList{QStringLiteral("只有管理员可以设置数据库。")});
        for (const char *control : {"TxtXinShuJuKu", "CmdCeShi", "CmdSave"})
            QVERIFY2(!clerk.find<QWidget>(control)->isEnabled(), control);
        for (const char *box : {"TxtLeiXing", "TxtWenJian", "TxtZhuJi", "TxtShuJuKu", "TxtYongHu"})
            QVERIFY2(clerk.find<QLineEdit>(box)->text().isEmpty(), box);
        clerk.click("CmdExit");
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(settings.conf()));
    }

private:
    // The server of the tests above: our shop, an empty database and a cashier who must
    // give a password.
    PgCluster &Cluster()
    {
        if (!m_cluster) {
            m_cluster = std::make_unique<PgCluster>();
            m_cluster->createDatabase(QStringLiteral("shop"));
            m_cluster->createDatabase(QStringLiteral("empty"));
            CreateDatabaseFile(m_cluster->database(QStringLiteral("shop")), QStringLiteral("admin"), QStringLiteral("secret"));
            m_cluster->admin(QStringLiteral("create role kasse login password 'richtig'"));
            Connection shop(m_cluster->database(QStringLiteral("shop")));
            QSqlQuery grant(shop.database());
            if (!grant.exec(QStringLiteral("grant select on all tables in schema public to kasse")))
                throw DbError::fromSql(grant.lastError());
            m_cluster->requirePassword(QStringLiteral("kasse"));
        }
        return *m_cluster;
    }

    std::unique_ptr<PgCluster> m_cluster;
};

REGISTER_TEST(TestShuJuKuSheZhi)
#include "tst_shujukushezhi.moc"

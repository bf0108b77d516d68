// A test program whose tests misuse a window on purpose: the driver tests run it
// and read how it fails. It is not a test of its own.

#include "drivers.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class ProbeWindow : public QWidget
{
    Q_OBJECT

public:
    ProbeWindow()
    {
        setObjectName(QStringLiteral("ProbeWindow"));
        auto *layout = new QVBoxLayout(this);
        auto *name = new QLineEdit;
        name->setObjectName(QStringLiteral("TxtName"));
        auto *off = new QPushButton(QStringLiteral("关"));
        off->setObjectName(QStringLiteral("CmdOff"));
        off->setEnabled(false);
        auto *hidden = new QPushButton(QStringLiteral("藏"));
        hidden->setObjectName(QStringLiteral("CmdHidden"));
        auto *roles = new QComboBox;
        roles->setObjectName(QStringLiteral("Combo1"));
        roles->addItems({QStringLiteral("管理员"), QStringLiteral("普通员工")});
        for (QWidget *control : std::initializer_list<QWidget *>{name, off, hidden, roles})
            layout->addWidget(control);
        hidden->hide();
    }
};

}

class TestProbe : public QObject
{
    Q_OBJECT

private slots:
    void missingControl()
    {
        ProbeWindow window;
        Driver(window).click("CmdNone");
    }
    void controlOfAnotherKind()
    {
        ProbeWindow window;
        Driver(window).find<QPushButton>("TxtName");
    }
    void disabledButton()
    {
        ProbeWindow window;
        Driver(window).click("CmdOff");
    }
    void hiddenButton()
    {
        ProbeWindow window;
        Driver(window).click("CmdHidden");
    }
    void missingItem()
    {
        ProbeWindow window;
        Driver(window).choose("Combo1", QStringLiteral("店长"));
    }
    // Runs after the failures above when the whole class is asked for.
    void typing()
    {
        ProbeWindow window;
        Driver clerk(window);
        clerk.type("TxtName", QStringLiteral("张a1"));
        QCOMPARE(clerk.find<QLineEdit>("TxtName")->text(), QStringLiteral("张a1"));
    }
};

REGISTER_TEST(TestProbe)
#include "probe.moc"

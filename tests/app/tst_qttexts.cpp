#include "startup.h"

#include "testmain.h"
#include "testshop.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

namespace {

QStringList ButtonTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        texts.append(button->text());
    return texts;
}

}

// The texts that Qt writes itself (the buttons of its dialogs, the print and file
// dialogs) come from its own translation, which the program loads at its start.
class TestQtTexts : public QObject
{
    Q_OBJECT

private slots:
    void qtsOwnTextsAreChinese()
    {
        TestShop shop;
        ProgramStart start(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        QVERIFY(start.ok());

        QProgressDialog progress;
        QCOMPARE(ButtonTexts(progress), QStringList{QStringLiteral("取消")});

        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

        // The error box keeps the engine's words behind this button.
        QMessageBox error;
        error.setDetailedText(QStringLiteral("database is locked"));
        QVERIFY2(ButtonTexts(error).contains(QStringLiteral("显示详情...")), qPrintable(ButtonTexts(error).join(u'|')));

        QPrinter printer;
        QPrintDialog print(&printer);
        QVERIFY2(ButtonTexts(print).contains(QStringLiteral("打印(&P)")), qPrintable(ButtonTexts(print).join(u'|')));

        // The file dialog the program shows is Qt's own.
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(files.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("查找范围："));
    }
};

REGISTER_TEST(TestQtTexts)
#include "tst_qttexts.moc"

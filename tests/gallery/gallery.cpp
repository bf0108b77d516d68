// Renders every registered window to GALLERY_DIR/<name>.png, on a shop with demo
// data. Message boxes are recorded, never shown, so nothing blocks.

#include "dialog.h"
#include "forms.h"
#include "gallery.h"
#include "testshop.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <iostream>
#include <vector>

namespace {

struct Shot
{
    QString name;
    ShotFactory factory;
};

std::vector<Shot> &shots()
{
    static std::vector<Shot> list;
    return list;
}

}

ShotRegistration::ShotRegistration(const char *name, ShotFactory factory)
{
    shots().push_back({QString::fromUtf8(name), std::move(factory)});
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ApplyHouseStyle();
    QDir().mkpath(QStringLiteral(GALLERY_DIR));
    int failed = 0;
    for (const Shot &shot : shots()) {
        TestShop shop(TestShop::Data::Demo);
        QWidget *window = shot.factory();
        // Esc keeps to the windows' descriptions only in windows built on Dialog.
        if (qobject_cast<QDialog *>(window) && !qobject_cast<Dialog *>(window)) {
            std::cerr << "gallery: " << shot.name.toStdString() << " is a QDialog, not a Dialog\n";
            ++failed;
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            ++failed;
        // Layouts and deferred updates settle before the picture is taken.
        QCoreApplication::sendPostedEvents();
        const QString file = QStringLiteral(GALLERY_DIR "/") + shot.name + QStringLiteral(".png");
        if (!window->grab().save(file)) {
            std::cerr << "gallery: cannot write " << file.toStdString() << "\n";
            ++failed;
        } else {
            std::cout << file.toStdString() << "\n";
        }
        delete window;
    }
    return failed;
}

#include "filedialog.h"

#include <QFileDialog>

namespace {

struct State
{
    bool scripted = false;
    QStringList names;
    FileDialog::Request last;
};

State &state()
{
    static State s;
    return s;
}

QString ask(QWidget *parent, const QString &caption, const QString &folder, const QString &filter, bool save)
{
    state().last = {caption, folder, filter};
    if (state().scripted)
        return state().names.isEmpty() ? QString() : state().names.takeFirst();
    return save ? QFileDialog::getSaveFileName(parent, caption, folder, filter)
                : QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return ask(parent, caption, folder, filter, false);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return ask(parent, caption, folder, filter, true);
}

void FileDialog::setNextFileName(const QString &name)
{
    state().scripted = true;
    state().names.append(name);
}

FileDialog::Request FileDialog::lastRequest()
{
    return state().last;
}

void FileDialog::resetForTesting()
{
    state() = State{};
}

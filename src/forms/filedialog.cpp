#include "filedialog.h"

#include <QFileDialog>
#include <QRegularExpression>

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

QString ask(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
            FileDialog::Kind kind)
{
    state().last = {caption, folder, filter, kind};
    if (state().scripted)
        return state().names.isEmpty() ? QString() : state().names.takeFirst();
    QFileDialog dialog(parent, caption, folder, filter);
    if (kind == FileDialog::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // "数据库文件(*.mdb)": the extension of the first pattern.
        const QRegularExpressionMatch pattern = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        if (pattern.hasMatch())
            dialog.setDefaultSuffix(pattern.captured(1));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return ask(parent, caption, folder, filter, Kind::Open);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return ask(parent, caption, folder, filter, Kind::Save);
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

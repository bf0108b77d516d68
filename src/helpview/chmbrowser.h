#pragma once

#include <QTextBrowser>

class ChmFile;

// The pages of a compiled help file in a text browser: every page, picture and style
// sheet comes out of the file, nothing from the disk or the network.
class ChmBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ChmBrowser(QWidget *parent = nullptr);

    void setFile(const ChmFile *file) { m_file = file; }
    // The address of a page of the file: chm:///page.html#anchor.
    static QUrl urlOf(const QString &link);
    // The file's path of a page address, without the anchor.
    static QString pageOf(const QUrl &url);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    const ChmFile *m_file = nullptr;
};

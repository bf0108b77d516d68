/*
 * Feeds a text browser from an open help file: urlOf() turns links into chm: addresses, and
 * loadResource() reads what such an address names.
 */
#include "chmbrowser.h"

#include "chmfile.h"

namespace {

const QString Scheme = QStringLiteral("chm");

}

ChmBrowser::ChmBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setOpenExternalLinks(false);
}

QUrl ChmBrowser::urlOf(const QString &link)
{
    QUrl url;
    url.setScheme(Scheme);
    const int anchor = link.indexOf(QLatin1Char('#'));
    const QString page = anchor < 0 ? link : link.left(anchor);
    // pageOf() cuts this leading slash off again, so "a.html" and "/a.html" both come back as
    // "a.html".
    url.setPath(page.startsWith(QLatin1Char('/')) ? page : QLatin1Char('/') + page);
    if (anchor >= 0)
        url.setFragment(link.mid(anchor + 1));
    return url;
}

QString ChmBrowser::pageOf(const QUrl &url)
{
    return url.path().mid(1);
}

QVariant ChmBrowser::loadResource(int, const QUrl &name)
{
    // A link out of the file opens nothing.
    if (!m_file || name.scheme() != Scheme)
        return {};
    const QByteArray data = m_file->read(name.path());
    // An invalid variant stands for nothing found.
    return data.isEmpty() ? QVariant() : QVariant(data);
}

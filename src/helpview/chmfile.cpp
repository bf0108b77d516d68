/*
 * Reads a compiled help file through chm_lib. open() first reads #SYSTEM, which names the contents
 * file, the index file, the start page and the title; only then can the two sitemaps be found and
 * parsed into topics. The other methods look objects up by path in the open handle. ChmFile owns
 * that handle and closes it in the destructor or when another file takes its place.
 */
#include "chmfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <chm_lib.h>

namespace {

// Objects are looked up from the root, so "#SYSTEM" is asked for as "/#SYSTEM".
QByteArray objectName(const QString &objectPath)
{
    return QFile::encodeName(objectPath.startsWith(QLatin1Char('/')) ? objectPath : QLatin1Char('/') + objectPath);
}

bool isPage(const QString &path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

// Called by chm_enumerate() for the file's objects, with the page list of open() as context. Pages
// are kept without the leading slash, the form that ChmBrowser::pageOf() gives too.
int collectPage(chmFile *, chmUnitInfo *unit, void *context)
{
    const QString path = QString::fromUtf8(unit->path);
    if (path.startsWith(QLatin1Char('/')) && isPage(path))
        static_cast<QStringList *>(context)->append(path.mid(1));
    return CHM_ENUMERATOR_CONTINUE;
}

// A string entry of #SYSTEM ends at its first NUL.
QString systemString(const QByteArray &data)
{
    const int end = data.indexOf('\0');
    return DecodeHelpText(end < 0 ? data : data.left(end));
}

// Puts each topic before its children: A with child B, then C, becomes A, B, C. The copies carry
// no children.
void flatten(const QList<HelpTopic> &topics, QList<HelpTopic> &into)
{
    for (const HelpTopic &topic : topics) {
        into.append({topic.name, topic.page, {}});
        flatten(topic.children, into);
    }
}

// Depth first, a topic before its children. The pointer leads into the list given and holds only
// while that list is unchanged.
const HelpTopic *findPage(const QList<HelpTopic> &topics, const QString &page)
{
    for (const HelpTopic &topic : topics) {
        if (PageOfLink(topic.page) == page)
            return &topic;
        if (const HelpTopic *found = findPage(topic.children, page))
            return found;
    }
    return nullptr;
}

}

QString DecodeHelpText(const QByteArray &bytes)
{
    // UTF-8 goes first because its strict form shows when a text is something else. The GB18030
    // bytes D6 D0 fail: D6 opens a two-byte sequence, but D0 cannot continue one, so the text is
    // decoded again as GB18030.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder chinese("GB18030");
    return chinese(bytes);
}

QString PageOfLink(const QString &link)
{
    const int anchor = link.indexOf(QLatin1Char('#'));
    return anchor < 0 ? link : link.left(anchor);
}

// Reads the list, object and param tags in order and passes over all others. A list holding A, an
// inner list with B, and then C gives A with child B, and C beside A.
QList<HelpTopic> ParseSitemap(const QString &text)
{
    static const QRegularExpression tags(
        QStringLiteral("<\\s*(/?)\\s*(ul|object|param)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("(\\w+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));

    QList<HelpTopic> top;
    // The lists open at this point: where the next topic goes.
    QList<QList<HelpTopic> *> open{&top};
    HelpTopic topic;
    bool inSitemap = false;
    for (auto match = tags.globalMatch(text); match.hasNext();) {
        const auto tag = match.next();
        const bool closing = !tag.captured(1).isEmpty();
        const QString name = tag.captured(2).toLower();
        if (name == QLatin1String("ul")) {
            if (closing) {
                // The top list stays whatever closing tags come, so there is always a list to
                // append to.
                if (open.size() > 1)
                    open.removeLast();
            } else {
                // A list opens under the topic just read; before any, at the same level.
                QList<HelpTopic> *parent = open.last();
                // The pointer into the parent's last topic stays good because topics are appended
                // to the innermost list only; the parent grows again only after this entry is
                // removed.
                open.append(parent->isEmpty() ? parent : &parent->last().children);
            }
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                // Objects of other types are skipped together with their params.
                inSitemap = tag.captured(3).contains(QLatin1String("text/sitemap"), Qt::CaseInsensitive);
                topic = HelpTopic{};
            } else if (inSitemap) {
                if (!topic.name.isEmpty())
                    open.last()->append(topic);
                inSitemap = false;
            }
        } else if (inSitemap && !closing) {
            QString key;
            QString value;
            for (auto pair = attribute.globalMatch(tag.captured(3)); pair.hasNext();) {
                const auto found = pair.next();
                // At most one of the three value forms (double quotes, single quotes, bare)
                // matches, and the others are empty, so joining them gives the value.
                const QString content = found.captured(2) + found.captured(3) + found.captured(4);
                if (found.captured(1).compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                    key = content;
                else if (found.captured(1).compare(QLatin1String("value"), Qt::CaseInsensitive) == 0)
                    value = content;
            }
            // The first Name and the first Local win. An entry with the names "Print" and "Setup"
            // and the pages a.html and b.html becomes "Print" with a.html.
            if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && topic.name.isEmpty())
                topic.name = value;
            else if (key.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0 && topic.page.isEmpty())
                topic.page = value;
        }
    }
    return top;
}

ChmFile::~ChmFile()
{
    if (m_file)
        chm_close(m_file);
}

bool ChmFile::open(const QString &path)
{
    // Opened before the old handle is closed, so a failure leaves the current file in use.
    chmFile *file = chm_open(QFile::encodeName(path).constData());
    if (!file)
        return false;
    if (m_file)
        chm_close(m_file);
    m_file = file;
    m_path = path;
    // #SYSTEM need not hold every entry; without this, values of the previous file would remain.
    m_title.clear();
    m_startPage.clear();
    m_contentsFile.clear();
    m_indexFile.clear();
    m_pages.clear();
    readSystem();
    chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectPage, &m_pages);
    m_contents = ParseSitemap(DecodeHelpText(read(m_contentsFile)));
    m_index.clear();
    flatten(ParseSitemap(DecodeHelpText(read(m_indexFile))), m_index);
    // A file that names no start page opens at the first page enumerated.
    if (m_startPage.isEmpty() && !m_pages.isEmpty())
        m_startPage = m_pages.first();
    return true;
}

// #SYSTEM: a version, then entries of a 16-bit code, a 16-bit length and the data.
void ChmFile::readSystem()
{
    const QByteArray system = read(QStringLiteral("#SYSTEM"));
    // The first four bytes are the version. An entry at 4 with 10 bytes of data puts the next one
    // at 18. The loop needs a whole four-byte header, and mid() shortens data that runs past the
    // end.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const quint16 code = qFromLittleEndian<quint16>(system.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(system.constData() + at + 2);
        const QByteArray data = system.mid(at + 4, length);
        at += 4 + length;
        switch (code) {
        case 0: m_contentsFile = systemString(data); break;
        case 1: m_indexFile = systemString(data); break;
        case 2: m_startPage = systemString(data); break;
        case 3: m_title = systemString(data); break;
        default: break;
        }
    }
}

// A missing object, a failed read and an empty object all give empty bytes.
QByteArray ChmFile::read(const QString &objectPath) const
{
    if (!m_file || objectPath.isEmpty())
        return {};
    chmUnitInfo unit{};
    if (chm_resolve_object(m_file, objectName(objectPath).constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return {};
    QByteArray data(qsizetype(unit.length), Qt::Uninitialized);
    const LONGINT64 got = chm_retrieve_object(m_file, &unit, reinterpret_cast<unsigned char *>(data.data()), 0,
                                              LONGINT64(unit.length));
    // The buffer starts uninitialised, so it is cut to the bytes really read; an error counts as
    // none.
    data.resize(got < 0 ? 0 : qsizetype(got));
    return data;
}

bool ChmFile::contains(const QString &objectPath) const
{
    chmUnitInfo unit{};
    return m_file && !objectPath.isEmpty()
        && chm_resolve_object(m_file, objectName(objectPath).constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

QString ChmFile::pageTitle(const QString &page) const
{
    // The name in the contents comes first, then the page's own title element, and last the path,
    // so the result list has a text to show.
    if (const HelpTopic *topic = findPage(m_contents, page))
        return topic->name;
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QByteArray html = read(page);
    // The page's declared charset decides; if no decoder fits it, the page is read as UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    const QString found = title.match(decoder.isValid() ? decoder(html) : QString::fromUtf8(html)).captured(1).trimmed();
    return found.isEmpty() ? page : found;
}

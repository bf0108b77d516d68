#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct chmFile;

// One entry of the contents tree or the index: the name shown and the page it opens
// (a path in the file, perhaps with an anchor; empty for a heading without a page).
struct HelpTopic
{
    QString name;
    QString page;
    QList<HelpTopic> children;
};

// A compiled help file, read through libchm: its title, start page, contents tree,
// index and pages. Paths are those inside the file, without the leading "/".
class ChmFile
{
public:
    ChmFile() = default;
    ~ChmFile();
    ChmFile(const ChmFile &) = delete;
    ChmFile &operator=(const ChmFile &) = delete;

    // False when the file cannot be opened as compiled help.
    bool open(const QString &path);
    bool isOpen() const { return m_file != nullptr; }
    QString path() const { return m_path; }

    QString title() const { return m_title; }
    QString startPage() const { return m_startPage; }
    const QList<HelpTopic> &contents() const { return m_contents; }
    // The keywords in the order of the file, nested ones flattened after their parent.
    const QList<HelpTopic> &index() const { return m_index; }
    // The pages of the file (.html and .htm), in the order stored.
    const QStringList &pages() const { return m_pages; }

    // A page, picture or style sheet; empty when the file holds no such object.
    QByteArray read(const QString &objectPath) const;
    bool contains(const QString &objectPath) const;
    // The name the contents give a page, else the page's own <title>, else its path.
    QString pageTitle(const QString &page) const;

private:
    void readSystem();

    chmFile *m_file = nullptr;
    QString m_path;
    QString m_title;
    QString m_startPage;
    QString m_contentsFile;
    QString m_indexFile;
    QList<HelpTopic> m_contents;
    QList<HelpTopic> m_index;
    QStringList m_pages;
};

// Text of a help file that is not a page (its title, the contents and the index):
// UTF-8 when it is valid UTF-8, else the Chinese code page (GB18030, which holds GBK),
// in which the compiler stores them for a file in Chinese.
QString DecodeHelpText(const QByteArray &bytes);

// The topics of a contents or index file (the HTML "sitemap" lists of <OBJECT>s with
// Name and Local parameters, nested by <UL>).
QList<HelpTopic> ParseSitemap(const QString &text);

// A page's path without its anchor.
QString PageOfLink(const QString &link);

/*
 * Searches the help by scanning the plain text of its pages. find() splits the question into words
 * and keeps the pages whose text, supplied by textOf(), contains them all. Texts are kept in
 * m_texts, so a page is read and stripped of markup once, and the first search costs far more than
 * later ones.
 */
#include "pagesearch.h"

#include "chmfile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <algorithm>

QStringList PageSearch::wordsOf(const QString &asked)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return asked.split(blanks, Qt::SkipEmptyParts);
}

QString PageSearch::textOf(const QString &page)
{
    const auto known = m_texts.constFind(page);
    if (known != m_texts.constEnd())
        return *known;
    const QByteArray html = m_file.read(page);
    // An unknown charset in the page gives an invalid decoder; the bytes are then taken as UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    const QString text = QTextDocumentFragment::fromHtml(decoder.isValid() ? decoder(html) : QString::fromUtf8(html))
                             .toPlainText();
    m_texts.insert(page, text);
    return text;
}

QStringList PageSearch::find(const QString &asked)
{
    const QStringList words = wordsOf(asked);
    QStringList found;
    if (words.isEmpty())
        return found;
    for (const QString &page : m_file.pages()) {
        const QString text = textOf(page);
        if (std::all_of(words.begin(), words.end(),
                        [&text](const QString &word) { return text.contains(word, Qt::CaseInsensitive); }))
            found.append(page);
    }
    return found;
}

/*
 * Stateless conversions between the composer's plain view, its HTML editor and the preview. Only
 * previewText has Qt read the HTML; the others search for and replace literal strings.
 */
#include "mailing/MessageText.h"

#include <QTextDocumentFragment>

MessageText::EditorInput MessageText::htmlForEditor(const QString &text)
{
    if (text.contains(QLatin1String("<br>")))
        return {text, false};
    if (text.contains(QLatin1String("</p>"))) {
        QString html = text;
        return {html.replace(QLatin1Char('\n'), QLatin1String("<br>")), false};
    }
    // The order matters: line feeds replaced first would have their "<br>" escaped as well. "a<b"
    // and "c" on two lines give "a&lt;b<br>c".
    return {escapeHtml(text).replace(QLatin1Char('\n'), QLatin1String("<br>")), true};
}

QString MessageText::storedFromEditor(const QString &editorData)
{
    QString stored = editorData;
    return stored.replace(QLatin1String("<br />"), QLatin1String("<br>"));
}

QString MessageText::plainFromEditor(const QString &editorData)
{
    // One pass from left to right, not repeated on its own result: two line feeds become one,
    // three or four become two.
    return storedFromEditor(editorData).replace(QLatin1String("\n\n"), QLatin1String("\n"));
}

QString MessageText::previewText(const QString &message, bool isHtml)
{
    if (!isHtml)
        return message;
    // Line breaks of the page become line feeds; the non-breaking blanks
    // the editor writes for empty paragraphs read as blanks.
    QString text = QTextDocumentFragment::fromHtml(message).toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.trimmed();
}

QString MessageText::escapeHtml(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Each character is looked at once, so the "&" of an entity just written is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

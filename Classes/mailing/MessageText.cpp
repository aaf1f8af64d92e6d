#include "mailing/MessageText.h"

MessageText::EditorInput MessageText::htmlForEditor(const QString &text)
{
    if (text.contains(QLatin1String("<br>")))
        return {text, false};
    if (text.contains(QLatin1String("</p>"))) {
        QString html = text;
        return {html.replace(QLatin1Char('\n'), QLatin1String("<br>")), false};
    }
    return {escapeHtml(text).replace(QLatin1Char('\n'), QLatin1String("<br>")), true};
}

QString MessageText::storedFromEditor(const QString &editorData)
{
    QString stored = editorData;
    return stored.replace(QLatin1String("<br />"), QLatin1String("<br>"));
}

QString MessageText::plainFromEditor(const QString &editorData)
{
    return storedFromEditor(editorData).replace(QLatin1String("\n\n"), QLatin1String("\n"));
}

QString MessageText::escapeHtml(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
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

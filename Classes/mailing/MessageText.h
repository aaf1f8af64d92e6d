#pragma once

#include <QString>

// The conversions of the message composer between its plain text view and
// the HTML editor, and the form in which an editor's content is stored.
class MessageText
{
public:
    struct EditorInput
    {
        QString html;
        // The plain text to show again when the user switches back before
        // the editor reported a change; empty when nothing is remembered.
        bool remember = false;
    };

    // What the editor receives when the user switches to HTML. Text that
    // already holds HTML source ("<br>" or "</p>", as a switch back to plain
    // shows it) is handed on as source: with "<br>" unchanged, else with its
    // line feeds as "<br>". Any other text is plain: "&", "<" and ">" are
    // escaped first, so what the user typed stays text, then line feeds
    // become "<br>", and the text is remembered.
    static EditorInput htmlForEditor(const QString &text);

    // The editor's content as it is stored: "<br />" written as "<br>".
    static QString storedFromEditor(const QString &editorData);

    // The editor's content shown in the plain view after a switch back:
    // stored form, then double line feeds reduced to single ones.
    static QString plainFromEditor(const QString &editorData);

    // What a reader of the message sees as text: an HTML message without its
    // tags and with its entities decoded; plain text as it is.
    static QString previewText(const QString &message, bool isHtml);

    // Plain text escaped for HTML ("&", "<", ">").
    static QString escapeHtml(const QString &text);
};

/*
 * Checks the conversions between the plain message field and the HTML editor: what the editor
 * receives on a switch to HTML, and what its content becomes when it is stored or shown as plain
 * text.
 */
#include "mailing/MessageText.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageTextTest, SwitchToHtmlEscapesPlainTextAndPassesSourceOn)
{
    const struct
    {
        QString text;
        QString html;
        // False in the rows whose text already holds tags: it goes on unescaped, so "b & c" keeps
        // its bare ampersand.
        bool remember;
    } cases[] = {
        {QStringLiteral("Hello\nWorld"), QStringLiteral("Hello<br>World"), true},
        {QStringLiteral("a < b & c > d\nx"), QStringLiteral("a &lt; b &amp; c &gt; d<br>x"), true},
        // Source shown by an earlier switch back to plain text.
        {QStringLiteral("<p>a<br>b</p>\nc"), QStringLiteral("<p>a<br>b</p>\nc"), false},
        {QStringLiteral("<p>a</p>\n<p>b & c</p>"), QStringLiteral("<p>a</p><br><p>b & c</p>"), false},
        {QString(), QString(), true},
    };
    for (const auto &c : cases) {
        const MessageText::EditorInput input = MessageText::htmlForEditor(c.text);
        EXPECT_EQ(input.html, c.html) << c.text.toStdString();
        EXPECT_EQ(input.remember, c.remember) << c.text.toStdString();
    }
}

TEST(MessageTextTest, EditorContentIsStoredWithShortBreaksAndShownWithSingleLineFeeds)
{
    const QString data = QStringLiteral("<p>a<br />\nb</p>\n\n<p>c</p>\n");
    EXPECT_EQ(MessageText::storedFromEditor(data), QStringLiteral("<p>a<br>\nb</p>\n\n<p>c</p>\n"));
    // The blank line between the paragraphs survives in storage but shrinks to one line feed here.
    EXPECT_EQ(MessageText::plainFromEditor(data), QStringLiteral("<p>a<br>\nb</p>\n<p>c</p>\n"));
}

} // namespace

/*
 * Checks the bytes and the envelope that MessageBuilder makes from a message, and the address
 * rules of MailboxCheck that stand before it. The tests start from one small valid message, change
 * a few fields, build it and search the raw header block or let SmtpTestServer::decoded() read it
 * as a mail reader would. Two things are kept apart throughout: what the message shows, and the
 * envelope recipients, which include Bcc. Refused input has to give an error instead of a message.
 */
#include "SmtpTestServer.h"

#include "mail/MailboxCheck.h"
#include "mail/MessageBuilder.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Valid as it stands, so a failing build in a test comes from the field that the test changed.
MailMessage simpleMessage()
{
    MailMessage message;
    message.from = {QStringLiteral("Sender"), QStringLiteral("sender@example.org")};
    message.to = {{QString(), QStringLiteral("to@example.org")}};
    message.subject = QStringLiteral("Hello");
    message.body = QStringLiteral("Body");
    return message;
}

// Cuts at the first empty line. The line end of the last header is cut off as well, so a check
// that includes \r\n works only for a header with another one after it.
QByteArray headerBlock(const QByteArray &data)
{
    return data.left(data.indexOf("\r\n\r\n"));
}

// The cast matters where char is signed: bytes above 127 would be negative there and pass the
// comparison.
bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) > 127)
            return false;
    }
    return true;
}

} // namespace

TEST(MessageBuilderTest, HeadersStayAsciiWithEncodedWordsAndBccStaysInTheEnvelope)
{
    MailMessage message = simpleMessage();
    message.from.name = QStringLiteral("Jürgen Größe");
    message.subject = QStringLiteral("Grüße aus Köln – 日本");
    message.cc = {{QStringLiteral("Zoë"), QStringLiteral("cc@example.org")}};
    message.bcc = {{QString(), QStringLiteral("hidden@example.org")}};

    const BuiltMessage built = MessageBuilder::build(message);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    const QByteArray head = headerBlock(built.data);
    EXPECT_TRUE(isAscii(head)) << head.toStdString();
    // The start of an encoded word, which is how the umlauts and Japanese characters fit into an
    // ASCII header.
    EXPECT_TRUE(head.contains("Subject: =?")) << head.toStdString();
    EXPECT_FALSE(built.data.contains("hidden@example.org"));
    // Header names are compared in lower case, and the line break before the name ties the match
    // to the start of a line.
    EXPECT_FALSE(head.toLower().contains("\nbcc:"));
    EXPECT_EQ(built.envelopeSender, QStringLiteral("sender@example.org"));
    // The envelope lists To, Cc and Bcc in this order; it is the only place where the hidden
    // address appears.
    EXPECT_EQ(built.envelopeRecipients,
              QStringList({QStringLiteral("to@example.org"), QStringLiteral("cc@example.org"),
                           QStringLiteral("hidden@example.org")}));
    EXPECT_TRUE(head.contains("Date: "));
    // Header names do not depend on case, so either spelling will do.
    EXPECT_TRUE(head.contains("Message-Id: ") || head.contains("Message-ID: "));
}

TEST(MessageBuilderTest, LineBreaksAndNulInHeaderTextsAreRefused)
{
    struct Case
    {
        const char *what;
        // Changes one field of a valid message, so that each case fails for a single reason.
        std::function<void(MailMessage &)> spoil;
    };
    // Written into a header unchanged, this text would end the line and start a Bcc header of its
    // own.
    const QString injected = QStringLiteral("x\r\nBcc: victim@example.org");
    const QList<Case> cases = {
        {"subject with CR LF", [&](MailMessage &m) { m.subject = injected; }},
        {"subject with LF", [](MailMessage &m) { m.subject = QStringLiteral("a\nb"); }},
        {"subject with NUL", [](MailMessage &m) { m.subject = QStringLiteral("a") + QChar(0) + QStringLiteral("b"); }},
        {"sender name", [&](MailMessage &m) { m.from.name = injected; }},
        {"recipient name", [&](MailMessage &m) { m.to.first().name = injected; }},
        {"recipient address", [](MailMessage &m) { m.to.first().address = QStringLiteral("a@b.org\r\nRCPT TO:<x@y>"); }},
        {"Cc address with NUL", [](MailMessage &m) { m.cc = {{QString(), QStringLiteral("c@d.org") + QChar(0)}}; }},
        {"Bcc address without @", [](MailMessage &m) { m.bcc = {{QString(), QStringLiteral("nobody")}}; }},
        {"empty sender", [](MailMessage &m) { m.from.address.clear(); }},
    };
    for (const Case &c : cases) {
        MailMessage message = simpleMessage();
        c.spoil(message);
        const BuiltMessage built = MessageBuilder::build(message);
        EXPECT_FALSE(built.ok()) << c.what;
        // A refused message leaves no partly built data that a caller could send.
        EXPECT_TRUE(built.data.isEmpty()) << c.what;
    }
}

TEST(MessageBuilderTest, AttachmentNamesAreRfc2231AndAMissingFileIsAnError)
{
    QTemporaryDir folder;
    // The file on disk has a plain name, while the name shown to the recipient is given separately
    // and has an umlaut.
    const QString path = folder.filePath(QStringLiteral("plain.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();

    MailMessage message = simpleMessage();
    message.attachments = {{path, QStringLiteral("Prüfbericht März.pdf")}};
    const BuiltMessage built = MessageBuilder::build(message);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    // Checks the whole message, not just its head, because the attachment's name stands in the
    // headers of a body part.
    EXPECT_TRUE(isAscii(built.data));
    // The asterisk after the parameter name marks the encoded form of RFC 2231.
    EXPECT_TRUE(built.data.contains("filename*")) << built.data.toStdString();

    // No shown name is given here, and the error still has to name the file from its path.
    message.attachments = {{folder.filePath(QStringLiteral("gone.pdf")), QString()}};
    const BuiltMessage missing = MessageBuilder::build(message);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("gone.pdf")));
}

TEST(MessageBuilderTest, OnlyOneMailboxPassesAsAnAddress)
{
    struct Case
    {
        QString address;
        bool smtp;  // one RFC 5321 mailbox
        bool link;  // also safe in the mail program's compose link
    };
    // Some addresses are valid mailboxes but unfit for a link: & and ? have a meaning in its
    // query, and a leading hyphen can be taken for an option. None is fit for a link without being
    // a valid mailbox. The last case has 65 characters before the @, one more than the 64 that
    // SMTP allows.
    const QList<Case> cases = {
        {QStringLiteral("conrad@example.org"), true, true},
        {QStringLiteral("first.last+tag@sub.example.org"), true, true},
        {QStringLiteral("o'brien@example.org"), true, true},
        {QStringLiteral("jörg@bücher.example"), true, true},
        {QStringLiteral("user@[192.0.2.7]"), true, true},
        {QStringLiteral("\"john smith\"@example.org"), true, false},
        {QStringLiteral("tom&jerry@example.org"), true, false},
        {QStringLiteral("a?b@example.org"), true, false},
        {QStringLiteral("-opt@example.org"), true, false},
        // Shapes that would add a recipient or rewrite the message.
        {QStringLiteral("conrad@example.org,bcc-injected@evil.example"), false, false},
        {QStringLiteral("a@example.org;b@evil.example"), false, false},
        {QStringLiteral("\"evil,x@evil.example\"@example.org"), false, false},
        {QStringLiteral("mailto:x@example.org?bcc=spy@evil.example"), false, false},
        {QStringLiteral("Conrad <conrad@example.org>"), false, false},
        {QStringLiteral("a b@example.org"), false, false},
        {QStringLiteral("a@example.org\r\nRCPT TO:<x@y>"), false, false},
        {QStringLiteral("a\u200e@example.org"), false, false},
        {QStringLiteral("a..b@example.org"), false, false},
        {QStringLiteral(".a@example.org"), false, false},
        {QStringLiteral("nobody"), false, false},
        {QStringLiteral("@example.org"), false, false},
        {QStringLiteral("a@"), false, false},
        {QStringLiteral("a@-example.org"), false, false},
        {QStringLiteral("a@exa_mple.org"), false, false},
        {QString(65, QLatin1Char('a')) + QStringLiteral("@example.org"), false, false},
    };
    for (const Case &c : cases) {
        // An empty text means that no problem was found, so emptiness is compared with the
        // expected flag.
        EXPECT_EQ(MailboxCheck::problem(c.address).isEmpty(), c.smtp) << c.address.toStdString();
        EXPECT_EQ(MailboxCheck::problemForLink(c.address).isEmpty(), c.link) << c.address.toStdString();
        // What the check refuses, the builder has to refuse too, even next to a good recipient.
        // The reverse is not tried here, since a valid mailbox such as the one with ö can still be
        // refused when the server does not take such addresses.
        if (!c.smtp) {
            MailMessage message = simpleMessage();
            message.to.append({QString(), c.address});
            EXPECT_FALSE(MessageBuilder::build(message).ok()) << c.address.toStdString();
        }
    }
}

TEST(MessageBuilderTest, ReadersShowNamesAndSubjectsWithTheirOwnBlanks)
{
    // Longer than one header line and with two blanks in a row, so folding must neither lose a
    // blank nor add one.
    const QString longAscii = QStringLiteral("Invitation to the annual general meeting of the friends of the club "
                                             "next Saturday at ten in the big hall, with  two blanks here");
    const QString longMixed = QStringLiteral("Einladung zur Jahreshauptversammlung des Vereins der Freunde und "
                                             "Förderer am kommenden Samstag um zehn Uhr im großen Saal");
    for (const QString &subject : {longAscii, longMixed, QStringLiteral("Grüße – 日本 ok")}) {
        MailMessage message = simpleMessage();
        message.from.name = QStringLiteral("Tëst Sender");
        message.to = {{QStringLiteral("Zoë van Ünal"), QStringLiteral("to@example.org")},
                      {QStringLiteral("Doe, John"), QStringLiteral("john@example.org")}};
        message.subject = subject;
        const BuiltMessage built = MessageBuilder::build(message);
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        const QByteArray head = headerBlock(built.data);
        EXPECT_TRUE(isAscii(head)) << head.toStdString();
        // Splitting at the line feed leaves the carriage return on each line, so 79 bytes here
        // mean 78 characters of text, the length RFC 5322 recommends.
        for (const QByteArray &line : head.split('\n'))
            EXPECT_LE(line.size(), 79) << line.toStdString();

        const QJsonObject seen = SmtpTestServer::decoded(built.data);
        EXPECT_EQ(seen.value("subject").toString(), subject) << head.toStdString();
        EXPECT_EQ(seen.value("from_name_strict").toString(), QStringLiteral("Tëst Sender")) << head.toStdString();
        // The comma in the second name would separate two recipients, so that name has to come
        // back in quotes.
        EXPECT_EQ(seen.value("to").toString(),
                  QStringLiteral("Zoë van Ünal <to@example.org>, \"Doe, John\" <john@example.org>"));
    }
}

TEST(MessageBuilderTest, BccOnlyMessageGoesToAnEmptyGroup)
{
    MailMessage message = simpleMessage();
    message.to.clear();
    message.bcc = {{QString(), QStringLiteral("b1@example.org")}, {QString(), QStringLiteral("b2@example.org")}};
    const BuiltMessage built = MessageBuilder::build(message);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    const QByteArray head = headerBlock(built.data);
    // The header may stand in the middle or at the very start of the block; in the second case no
    // line break comes before it.
    EXPECT_TRUE(head.contains("\r\nTo: undisclosed-recipients:;\r\n") || head.startsWith("To: undisclosed-recipients:;\r\n"))
        << head.toStdString();
    EXPECT_FALSE(built.data.contains("b1@example.org"));
    EXPECT_EQ(built.envelopeRecipients, QStringList({QStringLiteral("b1@example.org"), QStringLiteral("b2@example.org")}));

    // With Cc recipients the message names them and has no To at all.
    message.cc = {{QString(), QStringLiteral("c@example.org")}};
    const QByteArray withCc = headerBlock(MessageBuilder::build(message).data);
    EXPECT_TRUE(withCc.contains("Cc: c@example.org\r\n")) << withCc.toStdString();
    EXPECT_FALSE(withCc.contains("To:")) << withCc.toStdString();
}

TEST(MessageBuilderTest, AddressesBeyondAsciiGoOnlyToAServerThatTakesThem)
{
    // One recipient has the ö before the @, the other has the ü in the domain. Only a domain has
    // an ASCII form, so the first address is the one that the error has to name.
    MailMessage message = simpleMessage();
    message.to = {{QString(), QStringLiteral("jörg@example.org")}, {QString(), QStringLiteral("anna@bücher.example")}};
    const BuiltMessage refused = MessageBuilder::build(message);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("jörg@example.org"))) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains(QStringLiteral("SMTPUTF8"))) << refused.error.toStdString();

    // Only the domain beyond ASCII: its ASCII form serves every server.
    message.to.removeFirst();
    // With the first recipient gone, bücher.example is written as xn--bcher-kva.example, and no
    // extension is needed.
    const BuiltMessage domainOnly = MessageBuilder::build(message);
    ASSERT_TRUE(domainOnly.ok()) << domainOnly.error.toStdString();
    EXPECT_FALSE(domainOnly.needsSmtpUtf8);
    EXPECT_EQ(domainOnly.envelopeRecipients, QStringList({QStringLiteral("anna@xn--bcher-kva.example")}));

    // A server with SMTPUTF8 gets the address as it is, never as an
    // encoded word (RFC 2047 forbids them in addresses).
    message.to.prepend({QStringLiteral("Jörg"), QStringLiteral("jörg@example.org")});
    // Tells the builder that the server takes such addresses. The same recipient that was refused
    // above now passes, and needsSmtpUtf8 reports that the message depends on it.
    message.utf8Addresses = true;
    const BuiltMessage taken = MessageBuilder::build(message);
    ASSERT_TRUE(taken.ok()) << taken.error.toStdString();
    EXPECT_TRUE(taken.needsSmtpUtf8);
    const QByteArray head = headerBlock(taken.data);
    EXPECT_TRUE(head.contains(QStringLiteral("<jörg@example.org>").toUtf8())) << head.toStdString();
    // The domain of the second recipient keeps its ASCII form even now; only the part before the @
    // makes use of the extension.
    EXPECT_EQ(SmtpTestServer::decoded(taken.data).value("to").toString(),
              QStringLiteral("Jörg <jörg@example.org>, anna@xn--bcher-kva.example"));
}

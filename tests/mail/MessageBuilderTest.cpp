#include "mail/MessageBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

MailMessage simpleMessage()
{
    MailMessage message;
    message.from = {QStringLiteral("Sender"), QStringLiteral("sender@example.org")};
    message.to = {{QString(), QStringLiteral("to@example.org")}};
    message.subject = QStringLiteral("Hello");
    message.body = QStringLiteral("Body");
    return message;
}

QByteArray headerBlock(const QByteArray &data)
{
    return data.left(data.indexOf("\r\n\r\n"));
}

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
    EXPECT_TRUE(head.contains("Subject: =?")) << head.toStdString();
    EXPECT_FALSE(built.data.contains("hidden@example.org"));
    EXPECT_FALSE(head.toLower().contains("\nbcc:"));
    EXPECT_EQ(built.envelopeSender, QStringLiteral("sender@example.org"));
    EXPECT_EQ(built.envelopeRecipients,
              QStringList({QStringLiteral("to@example.org"), QStringLiteral("cc@example.org"),
                           QStringLiteral("hidden@example.org")}));
    EXPECT_TRUE(head.contains("Date: "));
    EXPECT_TRUE(head.contains("Message-Id: ") || head.contains("Message-ID: "));
}

TEST(MessageBuilderTest, LineBreaksAndNulInHeaderTextsAreRefused)
{
    struct Case
    {
        const char *what;
        std::function<void(MailMessage &)> spoil;
    };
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
        EXPECT_TRUE(built.data.isEmpty()) << c.what;
    }
}

TEST(MessageBuilderTest, AttachmentNamesAreRfc2231AndAMissingFileIsAnError)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();

    MailMessage message = simpleMessage();
    message.attachments = {{path, QStringLiteral("Prüfbericht März.pdf")}};
    const BuiltMessage built = MessageBuilder::build(message);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_TRUE(isAscii(built.data));
    EXPECT_TRUE(built.data.contains("filename*")) << built.data.toStdString();

    message.attachments = {{folder.filePath(QStringLiteral("gone.pdf")), QString()}};
    const BuiltMessage missing = MessageBuilder::build(message);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("gone.pdf")));
}

/*
 * Turns a MailMessage into the bytes to send and the envelope they travel in. build() checks the
 * subject, names and addresses, reads the attachments into a MimeContent, has the mail module
 * generate a MIME message from it, and then puts in address and subject fields written by
 * HeaderWriter. The checks must come first, because HeaderWriter puts addresses into the fields
 * without checking them. The first failure ends the build with error set and data still empty.
 */
#include "mail/MessageBuilder.h"

#include "mail/HeaderWriter.h"
#include "mail/MailModule.h"
#include "mail/MailboxCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTextDocumentFragment>

namespace {

// Attachments are read whole into the message; a file beyond this is not
// something any server would take.
constexpr qint64 maximumAttachmentBytes = qint64(200) * 1024 * 1024;

bool breaksHeader(const QString &text)
{
    // A CR or LF could end the field early and let the rest of the text be read as a field of its
    // own.
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

QString checkAddresses(const MailAddressList &addresses, bool utf8Addresses)
{
    for (const MailAddress &address : addresses) {
        if (breaksHeader(address.name))
            return QStringLiteral("The name \"%1\" contains a line break.").arg(address.name.simplified());
        const QString problem = MailboxCheck::problem(address.address.trimmed());
        if (!problem.isEmpty())
            return problem;
        // Judged by the wire form: a domain beyond ASCII passes once it has an ASCII form, while a
        // letter beyond ASCII before the "@" stays and needs the server's support.
        if (!utf8Addresses && HeaderWriter::needsSmtpUtf8(address.address.trimmed()))
            return MessageBuilder::utf8AddressRefusal(address.address.trimmed());
    }
    return QString();
}

QString checkMessage(const MailMessage &message)
{
    if (breaksHeader(message.subject))
        return QStringLiteral("The subject contains a line break.");
    // Bcc is checked as well: no header shows it, but its addresses go into the envelope.
    for (const MailAddressList *list : {&message.to, &message.cc, &message.bcc}) {
        const QString problem = checkAddresses(*list, message.utf8Addresses);
        if (!problem.isEmpty())
            return problem;
    }
    // The sender takes the same path, so a message with an empty From address is refused.
    return checkAddresses({message.from}, message.utf8Addresses);
}

bool isFieldNamed(const QByteArray &field, const char *name)
{
    const qsizetype colon = field.indexOf(':');
    return colon > 0 && field.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// The library writes header texts of its own making (its encoded words
// lose blanks, its folds add them): the fields with the user's texts are
// written here in place of its own.
QByteArray withOwnFields(const QByteArray &generated, const MailMessage &message)
{
    // The head keeps the CRLF of its last field and rest begins with the CRLF of the empty line,
    // so they join again without loss: "A: 1\r\n\r\nx" gives "A: 1\r\n" and "\r\nx".
    const qsizetype end = generated.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? generated : generated.left(end + 2);
    const QByteArray rest = end < 0 ? QByteArray() : generated.mid(end + 2);
    QList<QByteArray> fields;
    // Splitting at LF leaves each CR on its line, so adding a plain LF later restores the CRLF.
    for (const QByteArray &line : head.split('\n')) {
        if (line.isEmpty())
            continue;
        // A line that begins with a blank continues the field above it. Kept together, a folded
        // field is dropped or copied as a whole.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !fields.isEmpty())
            fields.last() += '\n' + line;
        else
            fields.append(line);
    }
    QByteArray out = HeaderWriter::addresses("From", {message.from});
    // A message for Bcc recipients only names none of them.
    if (!message.to.isEmpty() || message.cc.isEmpty())
        out += HeaderWriter::addresses("To", message.to);
    if (!message.cc.isEmpty())
        out += HeaderWriter::addresses("Cc", message.cc);
    out += HeaderWriter::unstructured("Subject", message.subject);
    for (const QByteArray &field : fields) {
        if (isFieldNamed(field, "From") || isFieldNamed(field, "To") || isFieldNamed(field, "Cc")
            || isFieldNamed(field, "Bcc") || isFieldNamed(field, "Subject"))
            continue;
        out += field + '\n';
    }
    return out + rest;
}

// The attachment read, with its name and type; the empty text, or why it
// cannot be attached.
QString readAttachment(const MailMessage::Attachment &attachment, MimeContent::Attachment *part)
{
    QFile file(attachment.path);
    const QFileInfo info(attachment.path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("The attachment \"%1\" cannot be read.").arg(info.fileName());
    // Checked before reading, so that an oversized file is not loaded into memory first.
    if (file.size() > maximumAttachmentBytes)
        return QStringLiteral("The attachment \"%1\" is too large.").arg(info.fileName());
    part->content = file.readAll();
    // readAll() reports no failure itself, so only the error state tells a read that broke off
    // from a complete one.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("The attachment \"%1\" cannot be read.").arg(info.fileName());

    part->name = attachment.fileName.isEmpty() ? info.fileName() : attachment.fileName;
    // A file name is repaired where a subject would be refused: a line break between "a" and
    // "b.pdf" becomes a blank, giving "a b.pdf".
    if (breaksHeader(part->name))
        part->name = part->name.simplified().remove(QChar(0));
    // Taken from the file's own name, not the one shown, so report.pdf sent as "Invoice" keeps its
    // type. MatchExtension leaves the content out of the decision.
    part->mimeType = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    return QString();
}

} // namespace

QString MessageBuilder::addressProblem(const QString &address)
{
    // Trimmed as in build(), so that both judge an address with blanks around it alike.
    return MailboxCheck::problem(address.trimmed());
}

QString MessageBuilder::utf8AddressRefusal(const QString &address)
{
    return QStringLiteral("The address \"%1\" has letters beyond ASCII before \"@\", and the server does not take such "
                          "addresses (it offers no SMTPUTF8).")
        .arg(address);
}

QString MessageBuilder::plainTextOf(const MailMessage &message)
{
    if (!message.bodyIsHtml)
        return message.body;
    return QTextDocumentFragment::fromHtml(message.body).toPlainText();
}

BuiltMessage MessageBuilder::build(const MailMessage &message)
{
    BuiltMessage built;
    built.error = checkMessage(message);
    if (!built.ok())
        return built;
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty()) {
        built.error = QStringLiteral("The message has no recipient.");
        return built;
    }

    MimeContent content;
    content.body = message.body;
    content.bodyIsHtml = message.bodyIsHtml;
    if (message.bodyIsHtml)
        content.plainText = plainTextOf(message);
    for (const MailMessage::Attachment &attachment : message.attachments) {
        content.attachments.append(MimeContent::Attachment());
        built.error = readAttachment(attachment, &content.attachments.last());
        if (!built.ok())
            return built;
    }
    QString why;
    MailModule *module = MailModule::shared(&why);
    if (!module) {
        built.error = QStringLiteral("The message could not be built: %1").arg(why);
        return built;
    }
    QByteArray generated;
    built.error = module->generate(content, &generated);
    if (!built.ok())
        return built;
    built.data = withOwnFields(generated, message);

    built.envelopeSender = HeaderWriter::wireAddress(message.from.address.trimmed());
    built.needsSmtpUtf8 = HeaderWriter::needsSmtpUtf8(built.envelopeSender);
    for (const MailAddressList *list : {&message.to, &message.cc, &message.bcc}) {
        for (const MailAddress &address : *list) {
            built.envelopeRecipients.append(HeaderWriter::wireAddress(address.address.trimmed()));
            // One address that needs SMTPUTF8 is enough; later ones cannot clear the flag.
            built.needsSmtpUtf8 = built.needsSmtpUtf8 || HeaderWriter::needsSmtpUtf8(built.envelopeRecipients.last());
        }
    }
    built.envelopeRecipients.removeDuplicates();
    return built;
}

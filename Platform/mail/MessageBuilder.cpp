#include "mail/MessageBuilder.h"

#include "mail/HeaderWriter.h"
#include "mail/MailboxCheck.h"
#include "mail/VmimePlatform.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTextDocumentFragment>

#include <vmime/vmime.hpp>

namespace {

// Attachments are read whole into the message; a file beyond this is not
// something any server would take.
constexpr qint64 maximumAttachmentBytes = qint64(200) * 1024 * 1024;

bool breaksHeader(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString checkAddresses(const MailAddressList &addresses, bool utf8Addresses)
{
    for (const MailAddress &address : addresses) {
        if (breaksHeader(address.name))
            return QStringLiteral("The name \"%1\" contains a line break.").arg(address.name.simplified());
        const QString problem = MailboxCheck::problem(address.address.trimmed());
        if (!problem.isEmpty())
            return problem;
        if (!utf8Addresses && HeaderWriter::needsSmtpUtf8(address.address.trimmed()))
            return MessageBuilder::utf8AddressRefusal(address.address.trimmed());
    }
    return QString();
}

QString checkMessage(const MailMessage &message)
{
    if (breaksHeader(message.subject))
        return QStringLiteral("The subject contains a line break.");
    for (const MailAddressList *list : {&message.to, &message.cc, &message.bcc}) {
        const QString problem = checkAddresses(*list, message.utf8Addresses);
        if (!problem.isEmpty())
            return problem;
    }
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
    const qsizetype end = generated.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? generated : generated.left(end + 2);
    const QByteArray rest = end < 0 ? QByteArray() : generated.mid(end + 2);
    QList<QByteArray> fields;
    for (const QByteArray &line : head.split('\n')) {
        if (line.isEmpty())
            continue;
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

void addBody(vmime::messageBuilder &builder, const MailMessage &message)
{
    const vmime::charset charset(vmime::charsets::UTF_8);
    if (message.bodyIsHtml) {
        builder.constructTextPart(vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_HTML));
        auto part = vmime::dynamicCast<vmime::htmlTextPart>(builder.getTextPart());
        part->setCharset(charset);
        part->setText(vmime::make_shared<vmime::stringContentHandler>(utf8(message.body)));
        part->setPlainText(vmime::make_shared<vmime::stringContentHandler>(utf8(MessageBuilder::plainTextOf(message))));
        return;
    }
    builder.getTextPart()->setCharset(charset);
    builder.getTextPart()->setText(vmime::make_shared<vmime::stringContentHandler>(utf8(message.body)));
}

QString addAttachment(vmime::messageBuilder &builder, const MailMessage::Attachment &attachment)
{
    QFile file(attachment.path);
    const QFileInfo info(attachment.path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("The attachment \"%1\" cannot be read.").arg(info.fileName());
    if (file.size() > maximumAttachmentBytes)
        return QStringLiteral("The attachment \"%1\" is too large.").arg(info.fileName());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("The attachment \"%1\" cannot be read.").arg(info.fileName());

    QString name = attachment.fileName.isEmpty() ? info.fileName() : attachment.fileName;
    if (breaksHeader(name))
        name = name.simplified().remove(QChar(0));
    const QString mimeType = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    auto handler = vmime::make_shared<vmime::stringContentHandler>(std::string(content.constData(), size_t(content.size())));
    builder.appendAttachment(vmime::make_shared<vmime::fileAttachment>(
        handler, vmime::word(utf8(name), vmime::charset(vmime::charsets::UTF_8)), vmime::mediaType(utf8(mimeType))));
    return QString();
}

} // namespace

QString MessageBuilder::addressProblem(const QString &address)
{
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

    VmimePlatform::ensureInstalled();
    try {
        vmime::messageBuilder builder;
        // Stand-ins: the fields with the user's texts are written afterwards.
        builder.setExpeditor(vmime::mailbox(vmime::emailAddress("sender@invalid")));
        builder.getRecipients().appendAddress(vmime::make_shared<vmime::mailboxGroup>(vmime::text("undisclosed-recipients")));
        addBody(builder, message);
        for (const MailMessage::Attachment &attachment : message.attachments) {
            built.error = addAttachment(builder, attachment);
            if (!built.ok())
                return built;
        }

        const vmime::shared_ptr<vmime::message> constructed = builder.construct();
        auto header = constructed->getHeader();
        header->Date()->setValue(vmime::datetime::now());
        header->MessageId()->setValue(vmime::messageId::generateId());

        vmime::generationContext context;
        context.setInternationalizedEmailSupport(false);
        context.setEncodedParameterValueMode(vmime::generationContext::PARAMETER_VALUE_RFC2231_ONLY);
        std::string bytes;
        vmime::utility::outputStreamStringAdapter stream(bytes);
        constructed->generate(context, stream);
        built.data = withOwnFields(QByteArray(bytes.data(), qsizetype(bytes.size())), message);
    } catch (const vmime::exception &error) {
        built.error = QStringLiteral("The message could not be built: %1").arg(QString::fromStdString(error.what()));
        return built;
    }

    built.envelopeSender = HeaderWriter::wireAddress(message.from.address.trimmed());
    built.needsSmtpUtf8 = HeaderWriter::needsSmtpUtf8(built.envelopeSender);
    for (const MailAddressList *list : {&message.to, &message.cc, &message.bcc}) {
        for (const MailAddress &address : *list) {
            built.envelopeRecipients.append(HeaderWriter::wireAddress(address.address.trimmed()));
            built.needsSmtpUtf8 = built.needsSmtpUtf8 || HeaderWriter::needsSmtpUtf8(built.envelopeRecipients.last());
        }
    }
    built.envelopeRecipients.removeDuplicates();
    return built;
}

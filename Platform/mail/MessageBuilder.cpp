#include "mail/MessageBuilder.h"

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

vmime::text headerText(const QString &text)
{
    return *vmime::text::newFromString(utf8(text), vmime::charset(vmime::charsets::UTF_8));
}

vmime::shared_ptr<vmime::mailbox> mailboxOf(const MailAddress &address)
{
    const vmime::emailAddress email(utf8(address.address.trimmed()));
    if (address.name.trimmed().isEmpty())
        return vmime::make_shared<vmime::mailbox>(email);
    return vmime::make_shared<vmime::mailbox>(headerText(address.name.trimmed()), email);
}

QString checkAddresses(const MailAddressList &addresses)
{
    for (const MailAddress &address : addresses) {
        if (breaksHeader(address.name))
            return QStringLiteral("The name \"%1\" contains a line break.").arg(address.name.simplified());
        const QString problem = MessageBuilder::addressProblem(address.address);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString checkMessage(const MailMessage &message)
{
    if (breaksHeader(message.subject))
        return QStringLiteral("The subject contains a line break.");
    for (const MailAddressList *list : {&message.to, &message.cc, &message.bcc}) {
        const QString problem = checkAddresses(*list);
        if (!problem.isEmpty())
            return problem;
    }
    return checkAddresses({message.from});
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
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("An e-mail address is empty.");
    for (const QChar c : trimmed) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("The e-mail address \"%1\" contains a blank or a control character.")
                .arg(trimmed.simplified());
    }
    const qsizetype at = trimmed.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == trimmed.size() - 1 || trimmed.contains(QLatin1Char('<')) || trimmed.contains(QLatin1Char('>')))
        return QStringLiteral("\"%1\" is not an e-mail address.").arg(trimmed);
    return QString();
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
        builder.setExpeditor(*mailboxOf(message.from));
        for (const MailAddress &address : message.to)
            builder.getRecipients().appendAddress(mailboxOf(address));
        for (const MailAddress &address : message.cc)
            builder.getCopyRecipients().appendAddress(mailboxOf(address));
        builder.setSubject(headerText(message.subject));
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
        built.data = QByteArray(bytes.data(), qsizetype(bytes.size()));
    } catch (const vmime::exception &error) {
        built.error = QStringLiteral("The message could not be built: %1").arg(QString::fromStdString(error.what()));
        return built;
    }

    built.envelopeSender = message.from.address.trimmed();
    for (const MailAddressList *list : {&message.to, &message.cc, &message.bcc}) {
        for (const MailAddress &address : *list)
            built.envelopeRecipients.append(address.address.trimmed());
    }
    built.envelopeRecipients.removeDuplicates();
    return built;
}

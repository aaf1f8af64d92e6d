/*
 * Builds the bytes of a MIME message from a body and its attachments with vmime's message builder.
 * generate() fills the builder, lets it construct the message, sets the date and identifier on the
 * result and writes it into a string. A vmime exception on the way becomes the returned error
 * text.
 */
#include "mail/engine/MimeGenerator.h"

#include "mail/engine/VmimePlatform.h"

#include <vmime/vmime.hpp>

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

void addBody(vmime::messageBuilder &builder, const MimeContent &content)
{
    const vmime::charset charset(vmime::charsets::UTF_8);
    if (content.bodyIsHtml) {
        builder.constructTextPart(vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_HTML));
        // getTextPart() returns the general text part type; the cast reaches setPlainText(), which
        // belongs to the HTML part.
        auto part = vmime::dynamicCast<vmime::htmlTextPart>(builder.getTextPart());
        part->setCharset(charset);
        part->setText(vmime::make_shared<vmime::stringContentHandler>(utf8(content.body)));
        part->setPlainText(vmime::make_shared<vmime::stringContentHandler>(utf8(content.plainText)));
        return;
    }
    builder.getTextPart()->setCharset(charset);
    builder.getTextPart()->setText(vmime::make_shared<vmime::stringContentHandler>(utf8(content.body)));
}

void addAttachment(vmime::messageBuilder &builder, const MimeContent::Attachment &attachment)
{
    // Copied with its explicit size, so attachment bytes that are zero do not end the content
    // early.
    auto handler = vmime::make_shared<vmime::stringContentHandler>(
        std::string(attachment.content.constData(), size_t(attachment.content.size())));
    builder.appendAttachment(vmime::make_shared<vmime::fileAttachment>(
        handler, vmime::word(utf8(attachment.name), vmime::charset(vmime::charsets::UTF_8)),
        vmime::mediaType(utf8(attachment.mimeType))));
}

} // namespace

// bytes must not be null. It is assigned after generation has finished, so a vmime exception
// leaves its old content in place.
QString MimeGenerator::generate(const MimeContent &content, QByteArray *bytes)
{
    // vmime needs its platform handler before it is used, for example for the current time below.
    VmimePlatform::ensureInstalled();
    try {
        vmime::messageBuilder builder;
        // Stand-ins: the fields with the user's texts are written afterwards.
        builder.setExpeditor(vmime::mailbox(vmime::emailAddress("sender@invalid")));
        // construct() throws when there is no recipient at all; a group without members is enough
        // for it.
        builder.getRecipients().appendAddress(vmime::make_shared<vmime::mailboxGroup>(vmime::text("undisclosed-recipients")));
        addBody(builder, content);
        for (const MimeContent::Attachment &attachment : content.attachments)
            addAttachment(builder, attachment);

        const vmime::shared_ptr<vmime::message> constructed = builder.construct();
        auto header = constructed->getHeader();
        header->Date()->setValue(vmime::datetime::now());
        header->MessageId()->setValue(vmime::messageId::generateId());

        vmime::generationContext context;
        // Keeps header texts in encoded words instead of raw UTF-8.
        context.setInternationalizedEmailSupport(false);
        context.setEncodedParameterValueMode(vmime::generationContext::PARAMETER_VALUE_RFC2231_ONLY);
        std::string generated;
        vmime::utility::outputStreamStringAdapter stream(generated);
        constructed->generate(context, stream);
        *bytes = QByteArray(generated.data(), qsizetype(generated.size()));
    } catch (const vmime::exception &error) {
        return QStringLiteral("The message could not be built: %1").arg(QString::fromStdString(error.what()));
    }
    return QString();
}

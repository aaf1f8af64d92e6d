/*
 * Turns string-table keys into the nested HelpObj lists that the help window shows: sections hold
 * topics, topics hold parts. build() wraps the inputs in a Builder, which looks up and fills the
 * texts, and returns four sections in display order. Optional topics drop out when their key has
 * no text, and the video topics when videoLink() comes back empty. Nothing is cached here, so a
 * new language or host takes effect with the next build().
 */
#include "settings/HelpTree.h"

#include "core/GlobalLoc.h"
#include "settings/MakerWebHost.h"


namespace {

// Keeps a reference to the inputs, not a copy, so a Builder must not outlive them; build() uses
// one within a single call.
class Builder
{
public:
    explicit Builder(const HelpTree::Inputs &inputs)
        : m_in(inputs)
    {
    }
    QString text(const char *key) const { return m_in.lookup(QLatin1String(key)); }
    // The lookup answers an unknown key with the key itself, so a text equal to its key counts as
    // missing.
    bool translated(const char *key) const { return text(key) != QLatin1String(key); }
    // A format text filled with the texts of further keys, in order.
    QString formatted(const char *key, std::initializer_list<const char *> keys) const
    {
        // Each arg() call fills the lowest-numbered place marker left: "%1, then %2" with the
        // texts Edit and Save becomes "Edit, then Save". The order of the keys therefore decides
        // which text goes where, and a text that itself held a marker such as %1 would be filled
        // by the next call.
        QString result = text(key);
        for (const char *argument : keys)
            result = result.arg(text(argument));
        return result;
    }
    HelpObj part(const char *title, const QString &content) const { return HelpObj(text(title), content); }
    HelpObj part(const char *title, const char *content) const { return part(title, text(content)); }
    static HelpObj node(const QString &title, QList<HelpObj> children)
    {
        HelpObj obj(title, QString());
        obj.content = QString();
        obj.arrayContent = std::move(children);
        return obj;
    }
    HelpObj node(const char *title, QList<HelpObj> children) const { return node(text(title), std::move(children)); }

private:
    const HelpTree::Inputs &m_in;
};

HelpObj picture(const char *name, double width, double height)
{
    return HelpObj(QLatin1String(name), QSizeF(width, height));
}

} // namespace

QString HelpTree::videoLink(const QString &webHost, const QString &language)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sp"), language);
    return MakerWebHost::url(webHost, QStringLiteral("/apps/vd/video"), query).toString(QUrl::FullyEncoded);
}

HelpObj HelpTree::videoTopic(const Inputs &inputs)
{
    const QString link = videoLink(inputs.webHost, inputs.language);
    const QString video = QStringLiteral("Video");
    // The part shows the bare page address, while the link behind it also carries the language as
    // sp. The picture below gets the same link, so either one opens the page.
    HelpObj address(video, inputs.webHost.trimmed() + QStringLiteral("/apps/vd/video"));
    address.link = link;
    HelpObj image = picture("mp4", 200, 60);
    image.link = link;
    return Builder::node(video, {address, image});
}

QList<HelpObj> HelpTree::build(const Inputs &inputs)
{
    const Builder b(inputs);

    QList<HelpObj> general{b.part("help-window-size", "help-text-window")};
    if (b.translated("help-title-middle"))
        general.append(b.part("help-title-middle", "help-text-middle"));
    QList<HelpObj> generalTopics{b.node("help-general", general)};
    if (b.translated("help-del-contact"))
        generalTopics.append(
            b.node("help-del-contact", {b.part("help-del-contact", b.formatted("help-del-contact-det", {"Delete", "Delete"}))}));

    // The video topics only say that there is no video while no web host is
    // set: they are left out then.
    const bool withVideo = !videoLink(inputs.webHost, inputs.language).isEmpty();
    QList<HelpObj> groupTopics{
        b.node("help-t-groups", {b.part("help-t-groups", "help-z-groups")}),
        b.node("help-t-create",
               {b.part("help-t-create", b.formatted("help-z-create", {"Edit", "Save"})), picture("helpGroups2", 300, 120)}),
        b.node("help-t-assign",
               {b.part("help-t-assign1", b.formatted("help-z-assign1ipad", {"Edit", "Save"})),
                picture("helpAssignSingle", 300, 130),
                b.part("help-t-assign2", b.formatted("help-z-assign2", {"filter-title-assign", "Done"})),
                picture("helpAssignFast2", 300, 120)}),
    };
    if (withVideo)
        groupTopics.append(videoTopic(inputs));
    groupTopics.append(b.node("help-t-ts", {b.part("help-t-ts", "help-z-ts2")}));

    // A null title leaves this part without heading words, so it reads as a further paragraph of
    // the part before it.
    HelpObj untitled(QString(), b.text("help-z-mailing5"));
    untitled.title = QString();
    QList<HelpObj> mailingTopics{
        b.node("help-t-mailing",
               {b.part("help-t-mailing", "help-z-mailing1"), untitled,
                HelpObj(b.text("person-cc") + QStringLiteral(" / %1").arg(b.text("person-bcc")),
                        b.formatted("help-z-mailing6", {"compose-copy"}))}),
        b.node("help-t-mailing2", {b.part("help-t-mailing2", inputs.mailingListText), picture("helpMailing2", 300, 120)}),
    };
    if (withVideo)
        mailingTopics.append(videoTopic(inputs));

    const QList<HelpObj> exportTopics{b.node("help-t-mailing", {b.part("help-t-mailing", "tutorial-export")})};

    // The position in this list is the section number in the left column, so the first topic of
    // help-general is index path (0, 0), the one selected at the start.
    return {b.node("help-general", generalTopics), b.node("help-s-groups", groupTopics),
            b.node("help-s-mailing-mail", mailingTopics), b.node("export-title", exportTopics)};
}

HelpTree::Lookup HelpTree::defaultLookup()
{
    return [](const QString &key) { return GlobalLoc::localized(key); };
}

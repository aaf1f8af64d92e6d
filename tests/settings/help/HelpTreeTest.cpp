/*
 * Checks the help tree as pure data, without a window. A tree has three levels: sections at the
 * top, topics inside them, and parts inside the topics, each part being a text or a picture.
 * build() takes its texts, language and web host from an Inputs value, so each test decides which
 * keys have a text. Keys without one come back unchanged, which is why many expected titles are
 * the keys themselves.
 */
#include "settings/HelpTree.h"

#include <QHash>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// A string table that knows the keys given and answers every other key with
// itself, as the real tables do.
HelpTree::Inputs inputsWith(const QHash<QString, QString> &table, const QString &host = QString())
{
    HelpTree::Inputs inputs;
    // The table is captured by value, so the lookup remains usable after the caller's temporary
    // hash is gone.
    inputs.lookup = [table](const QString &key) { return table.value(key, key); };
    inputs.mailingListText = "1) one\n2) two";
    inputs.webHost = host;
    inputs.language = "de";
    return inputs;
}

QStringList titles(const QList<HelpObj> &nodes)
{
    QStringList out;
    for (const HelpObj &node : nodes)
        out << (node.isPicture() ? "[" + node.imageName + "]" : node.title);
    return out;
}

} // namespace

TEST(HelpTree, OptionalTopicsAndPartsNeedTheirText)
{
    const QList<HelpObj> bare = HelpTree::build(inputsWith({}));
    // The four sections are there even when no key has a text; only optional topics and parts
    // depend on one.
    EXPECT_EQ(titles(bare), (QStringList{"help-general", "help-s-groups", "help-s-mailing-mail", "export-title"}));
    // Without texts for the optional keys: one topic of one part.
    EXPECT_EQ(titles(bare[0].arrayContent), QStringList{"help-general"});
    EXPECT_EQ(titles(bare[0].arrayContent[0].arrayContent), QStringList{"help-window-size"});

    // The two optional keys act on different levels: help-title-middle adds a part to the first
    // topic, help-del-contact a whole second topic.
    const QList<HelpObj> full = HelpTree::build(inputsWith({{"help-title-middle", "Finding"},
                                                            {"help-del-contact", "Deleting"},
                                                            {"help-del-contact-det", "Press %1, then %2."},
                                                            {"Delete", "Remove"}}));
    EXPECT_EQ(titles(full[0].arrayContent), (QStringList{"help-general", "Deleting"}));
    EXPECT_EQ(titles(full[0].arrayContent[0].arrayContent), (QStringList{"help-window-size", "Finding"}));
    // Both placeholders take the text of "Delete", so the translated button name appears twice.
    EXPECT_EQ(full[0].arrayContent[1].arrayContent[0].content, "Press Remove, then Remove.");
}

TEST(HelpTree, TopicsPartsAndPicturesInOrder)
{
    const QList<HelpObj> tree =
        HelpTree::build(inputsWith({{"help-z-create", "%1 then %2"}, {"Edit", "E"}, {"Save", "S"}}, "videos.example.net"));
    const HelpObj &groups = tree[1];
    EXPECT_EQ(titles(groups.arrayContent), (QStringList{"help-t-groups", "help-t-create", "help-t-assign", "Video", "help-t-ts"}));
    EXPECT_EQ(titles(groups.arrayContent[1].arrayContent), (QStringList{"help-t-create", "[helpGroups2]"}));
    // %1 is filled from "Edit" and %2 from "Save", in that order.
    EXPECT_EQ(groups.arrayContent[1].arrayContent[0].content, "E then S");
    EXPECT_EQ(groups.arrayContent[1].arrayContent[1].sizeImage, QSizeF(300, 120));
    EXPECT_EQ(titles(groups.arrayContent[2].arrayContent),
              (QStringList{"help-t-assign1", "[helpAssignSingle]", "help-t-assign2", "[helpAssignFast2]"}));

    const HelpObj &mailing = tree[2];
    EXPECT_EQ(titles(mailing.arrayContent), (QStringList{"help-t-mailing", "help-t-mailing2", "Video"}));
    const QList<HelpObj> &howItWorks = mailing.arrayContent[0].arrayContent;
    // Fatal on purpose: the lines below index up to 2 and must not run on a shorter list.
    ASSERT_EQ(howItWorks.size(), 3);
    // A null title, not merely an empty one, is what marks a part without a heading.
    EXPECT_TRUE(howItWorks[1].title.isNull()) << "the second part has no heading";
    // This heading is put together from two separate lookups joined by a slash.
    EXPECT_EQ(howItWorks[2].title, "person-cc / person-bcc");
    EXPECT_EQ(mailing.arrayContent[1].arrayContent[0].content, "1) one\n2) two");
    EXPECT_EQ(tree[3].arrayContent[0].arrayContent[0].content, "tutorial-export");
}

TEST(HelpTree, VideoPartsLinkToTheMakersHostOverHttpsOnly)
{
    const QList<HelpObj> withHost = HelpTree::build(inputsWith({}, "videos.example.net"));
    // With a host, the video topic takes index 3 of the groups section, ahead of help-t-ts.
    const HelpObj &video = withHost[1].arrayContent[3];
    ASSERT_EQ(video.arrayContent.size(), 2);
    const QUrl link(video.arrayContent[0].link);
    EXPECT_EQ(link.scheme(), "https");
    EXPECT_EQ(link.host(), "videos.example.net");
    EXPECT_EQ(link.path(), "/apps/vd/video");
    // The sp parameter carries the language from the inputs.
    EXPECT_EQ(QUrlQuery(link).queryItemValue("sp"), "de");
    // The text part and the picture part lead to the same page, so either can be pressed.
    EXPECT_EQ(video.arrayContent[1].link, video.arrayContent[0].link);
    EXPECT_EQ(video.arrayContent[1].imageName, "mp4");
    // The visible text is the address without its scheme and query.
    EXPECT_EQ(video.arrayContent[0].content, "videos.example.net/apps/vd/video");

    // No host: no video topic, which could only say that there is none.
    const QList<HelpObj> noHost = HelpTree::build(inputsWith({}));
    EXPECT_EQ(titles(noHost[1].arrayContent), (QStringList{"help-t-groups", "help-t-create", "help-t-assign", "help-t-ts"}));
    EXPECT_EQ(titles(noHost[2].arrayContent), (QStringList{"help-t-mailing", "help-t-mailing2"}));
    // A host of blanks only counts as no host, and the result is an empty string.
    EXPECT_EQ(HelpTree::videoLink("  ", "en"), "");
    // A host that is no host name makes no link.
    EXPECT_EQ(HelpTree::videoLink("evil.example/x?y", "en"), "");
}

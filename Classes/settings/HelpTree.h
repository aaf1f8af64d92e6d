#pragma once

#include "settings/HelpObj.h"

#include <QList>
#include <QString>

#include <functional>

// The help's sections, topics and parts, in our own words, from the string
// tables. A topic or part marked optional is left out while its key has no
// text (the lookup gives the key back).
class HelpTree
{
public:
    // A key's text, or the key itself when there is none.
    using Lookup = std::function<QString(const QString &key)>;

    struct Inputs
    {
        Lookup lookup;
        // The numbered instruction for making a mailing list.
        QString mailingListText;
        // The maker's web host; empty: the video parts link nowhere.
        QString webHost;
        // The interface language, passed to the video page.
        QString language;
    };

    static QList<HelpObj> build(const Inputs &inputs);
    // "https://<host>/apps/vd/video?sp=<language>"; empty without a host.
    static QString videoLink(const QString &webHost, const QString &language);
    // The program's own lookup (default string table).
    static Lookup defaultLookup();

private:
    static HelpObj videoTopic(const Inputs &inputs);
};

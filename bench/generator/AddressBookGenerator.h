#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QRandomGenerator;

// Writes a tree of vCard folders as the contact store reads it: containers
// with their metadata files and one card per file, in the styles real
// programs write (3.0 with labelled item groups, plain 3.0, 4.0), with
// typical fields, a share with photos, some contacts linked across
// containers and some groups. The same spec always gives the same tree.
class AddressBookGenerator
{
public:
    struct Spec
    {
        int cards = 1000;               // contact cards, linked copies not counted
        int containers = 3;
        double photoShare = 0.10;
        double linkedShare = 0.02;      // contacts with a second card in another container
        int groupsPerContainer = 8;
        double membersPerGroup = 0.05;  // share of a container's contacts in each group
        int photoBytes = 20 * 1024;     // average photo size before base64
        quint32 seed = 20240601;
        // Every card as full as a well-kept address book's: two e-mails,
        // two phones, an address, a note and a birthday. Off, the fields
        // vary from card to card and most cards are lighter.
        bool fullCards = false;
        // Makes the bytes of one photo of about the given size. Unset, photos
        // are random bytes behind a JPEG mark: as large as real ones for the
        // store and the cache, but no image decodes from them.
        std::function<QByteArray(QRandomGenerator &, int averageBytes)> photoMaker;
    };

    struct Summary
    {
        QStringList containerIds;
        QStringList cardPaths;          // every contact card, linked copies included
        QStringList uids;               // one per contact
        int groups = 0;
        int photos = 0;
        int linked = 0;
        QStringList unwritten;          // files that could not be written
    };

    static Summary generate(const QString &root, const Spec &spec);

    // Rewrites one card with a changed phone number, as a sync tool would:
    // a new file renamed over the old one.
    static void touchCard(const QString &path, int round);
};

/*
 * Writes a tree of vCard files with made-up people, and later alters single cards so that change
 * detection can be measured. generate() first makes the container folders, then deals the cards
 * out to them in turn, some with a linked copy in the next container, and last writes groups whose
 * members come from the UIDs gathered on the way. All draws come from one generator seeded by the
 * spec, so adding, dropping or moving a draw changes what follows it. A failed write does not stop
 * the run but is noted in the summary. touchCard() works on one finished card and needs no
 * generator.
 */
#include "AddressBookGenerator.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

const char *const kGiven[] = {"Anna", "Ben", "Clara", "David", "Elena", "Felix", "Greta", "Hugo", "Ida", "Jonas",
                              "Klara", "Lukas", "Mia", "Noah", "Olivia", "Paul", "Rosa", "Samuel", "Tina", "Urs",
                              "Vera", "Walter", "Xenia", "Yusuf", "Zoe", "J\u00fcrgen", "Ren\u00e9e", "\u00c5sa"};
const char *const kFamily[] = {"M\u00fcller", "Meier", "Schmid", "Keller", "Weber", "Huber", "Schneider", "Meyer",
                               "Steiner", "Fischer", "Gerber", "Brunner", "Baumann", "Frei", "Zimmermann", "Moser",
                               "Smith", "Johnson", "Garc\u00eda", "Rossi", "Dubois", "Nowak", "Kowalski", "Jensen"};
const char *const kCompanies[] = {"ACME AG", "Globex GmbH", "Initech Ltd", "Umbrella SA", "Stark & Co",
                                  "Wayne Enterprises", "Hooli Inc", "Vandelay Industries"};
const char *const kCities[] = {"Z\u00fcrich", "Bern", "Basel", "Gen\u00e8ve", "M\u00fcnchen", "Wien", "Lyon", "Milano"};
const char *const kStreets[] = {"Bahnhofstrasse", "Hauptstrasse", "Dorfstrasse", "Seestrasse", "Kirchweg", "Rue du Lac"};

template <size_t N>
QString pick(QRandomGenerator &rng, const char *const (&list)[N])
{
    return QString::fromUtf8(list[rng.bounded(static_cast<quint32>(N))]);
}

// The lower bounds fix the digit counts, so no padding is needed and a number is 16 characters
// long, from "+41 21 100 10 10" to "+41 79 999 99 99".
QString phone(QRandomGenerator &rng)
{
    return QStringLiteral("+41 %1 %2 %3 %4")
        .arg(rng.bounded(21, 80))
        .arg(rng.bounded(100, 1000))
        .arg(rng.bounded(10, 100))
        .arg(rng.bounded(10, 100));
}

// Splits a content line as vCard requires: 75 bytes first, then a space and 74 more, so 200 bytes
// become 75, 74 and 51. It cuts by bytes and could split a UTF-8 letter, so pass ASCII only, as
// the note and the base64 photos are. The last CRLF is included.
QByteArray folded(const QByteArray &logical)
{
    QByteArray out;
    for (qsizetype pos = 0; pos < logical.size();) {
        const qsizetype len = pos == 0 ? 75 : 74;
        if (pos > 0)
            out += ' ';
        out += logical.mid(pos, len) + "\r\n";
        pos += len;
    }
    return out;
}

// The size runs from half the average to just under one and a half times it: 1000 gives 500 to
// 1499 bytes. The average must be at least 4, since the two bytes of the JPEG start marker are
// always set; the rest is noise, not a picture.
QByteArray photo(QRandomGenerator &rng, int averageBytes)
{
    const int size = averageBytes / 2 + static_cast<int>(rng.bounded(static_cast<quint32>(averageBytes)));
    QByteArray data(size, Qt::Uninitialized);
    data[0] = '\xFF';
    data[1] = '\xD8';
    for (int i = 2; i < size; ++i)
        data[i] = static_cast<char>(rng.bounded(256));
    return data;
}

struct Person
{
    QString uid;
    QString given;
    QString family;
    QString company;
};

using PhotoMaker = std::function<QByteArray(QRandomGenerator &, int)>;

// Style 0 is version 3.0 with grouped "item" labels, 1 is version 3.0 with upper-case types, 2 is
// version 4.0. With full set, the optional mail, phone, address and note are always written and
// their yes-or-no draws skipped, so the same seed then gives other cards.
QByteArray card(QRandomGenerator &rng, const Person &p, int style, bool withPhoto, int photoBytes,
                const PhotoMaker &photoMaker = {}, bool full = false)
{
    const bool v4 = style == 2;
    QByteArray c = "BEGIN:VCARD\r\n";
    c += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
    c += "N:" + p.family.toUtf8() + ';' + p.given.toUtf8() + ";;;\r\n";
    c += "FN:" + p.given.toUtf8() + ' ' + p.family.toUtf8() + "\r\n";
    if (!p.company.isEmpty())
        c += "ORG:" + p.company.toUtf8() + (rng.bounded(2) ? ";Sales" : "") + "\r\n";
    if (rng.bounded(3) == 0)
        c += "TITLE:Project Manager\r\n";
    const QByteArray mail = (p.given + QLatin1Char('.') + p.family).toLower().toUtf8();
    if (style == 0) {
        // The shared prefix ties a label to its property, so the numbers must differ within a
        // card: item2 is the address, item3 the second mail.
        c += "item1.EMAIL;type=INTERNET;type=pref:" + mail + "@mail.example\r\n";
        c += "item1.X-ABLabel:_$!<Other>!$_\r\n";
        if (full)
            c += "item3.EMAIL;type=INTERNET:" + mail + "@work.example\r\nitem3.X-ABLabel:_$!<Work>!$_\r\n";
        c += "TEL;type=CELL;type=VOICE;type=pref:" + phone(rng).toUtf8() + "\r\n";
        if (full || rng.bounded(2))
            c += "TEL;type=WORK;type=VOICE:" + phone(rng).toUtf8() + "\r\n";
    } else {
        c += (v4 ? "EMAIL;TYPE=home:" : "EMAIL;TYPE=HOME:") + mail + "@home.example\r\n";
        if (full || rng.bounded(2))
            c += (v4 ? "EMAIL;TYPE=work:" : "EMAIL;TYPE=WORK:") + mail + "@work.example\r\n";
        c += (v4 ? "TEL;TYPE=cell:" : "TEL;TYPE=CELL:") + phone(rng).toUtf8() + "\r\n";
        if (full)
            c += (v4 ? "TEL;TYPE=work:" : "TEL;TYPE=WORK:") + phone(rng).toUtf8() + "\r\n";
    }
    if (full || rng.bounded(2)) {
        // ADR has seven parts; the first two and the region between city and postal code stay
        // empty.
        const QByteArray adr = ";;" + pick(rng, kStreets).toUtf8() + ' ' + QByteArray::number(rng.bounded(1, 120)) + ';'
                               + pick(rng, kCities).toUtf8() + ";;" + QByteArray::number(rng.bounded(1000, 9999))
                               + ";Schweiz";
        if (style == 0)
            c += "item2.ADR;type=HOME:" + adr + "\r\nitem2.X-ABADR:ch\r\n";
        else
            c += (v4 ? "ADR;TYPE=home:" : "ADR;TYPE=HOME:") + adr + "\r\n";
    }
    // 0 to 2 give a full date, 3 one without a year, more none: a full card always has a birthday,
    // others in 4 of 10 cases. Days end at 28, so they fit every month.
    const quint32 dates = full ? rng.bounded(4) : rng.bounded(10);
    if (dates < 3)
        c += "BDAY:" + QByteArray::number(1940 + rng.bounded(70)) + '-' + QByteArray::number(1 + rng.bounded(9)).rightJustified(2, '0')
             + '-' + QByteArray::number(1 + rng.bounded(28)).rightJustified(2, '0') + "\r\n";
    else if (dates == 3)
        c += "BDAY:--" + QByteArray::number(1 + rng.bounded(12)).rightJustified(2, '0')
             + QByteArray::number(1 + rng.bounded(28)).rightJustified(2, '0') + "\r\n";
    if (full || rng.bounded(7) == 0)
        c += folded("NOTE:Met at the trade fair\\, follow up about the offer\\; prefers e-mail over calls.");
    if (rng.bounded(10) == 0)
        c += "URL:https://www.example.com/" + mail + "\r\n";
    if (withPhoto) {
        const QByteArray b64 = (photoMaker ? photoMaker(rng, photoBytes) : photo(rng, photoBytes)).toBase64();
        c += folded(v4 ? "PHOTO:data:image/jpeg;base64," + b64 : "PHOTO;ENCODING=b;TYPE=JPEG:" + b64);
    }
    c += "UID:" + p.uid.toUtf8() + "\r\n";
    c += "END:VCARD\r\n";
    return c;
}

// QFile buffers, so a full disk may show only at flush(); its result counts too.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QString containerId(int index)
{
    return index == 0 ? QStringLiteral("default") : QStringLiteral("book%1").arg(index);
}

} // namespace

AddressBookGenerator::Summary AddressBookGenerator::generate(const QString &root, const Spec &spec)
{
    Summary summary;
    // The path still enters the lists and counts of the summary, so a caller must look at
    // unwritten to know the tree is complete.
    const auto write = [&summary](const QString &path, const QByteArray &bytes) {
        if (!writeFile(path, bytes))
            summary.unwritten.append(path);
    };
    QRandomGenerator rng(spec.seed);
    // At least one, because the card index is divided by it below.
    const int containers = std::max(1, spec.containers);
    QList<QList<QString>> uidsByContainer(containers);
    for (int k = 0; k < containers; ++k) {
        const QString id = containerId(k);
        const QString folder = root + QLatin1Char('/') + id;
        if (!QDir().mkpath(folder))
            summary.unwritten.append(folder);
        write(folder + QStringLiteral("/displayname"), k == 0 ? "Contacts\n" : QStringLiteral("Book %1\n").arg(k).toUtf8());
        if (k > 0)
            write(folder + QStringLiteral("/type"), "carddav\n");
        summary.containerIds.append(id);
    }
    for (int i = 0; i < spec.cards; ++i) {
        Person p;
        p.uid = QStringLiteral("gen-%1-%2").arg(spec.seed).arg(i, 6, 10, QLatin1Char('0'));
        p.given = pick(rng, kGiven);
        p.family = pick(rng, kFamily);
        if (rng.bounded(10) < 4)
            p.company = pick(rng, kCompanies);
        const int k = i % containers;
        const bool withPhoto = rng.generateDouble() < spec.photoShare;
        const QString path = root + QLatin1Char('/') + containerId(k) + QLatin1Char('/') + p.uid + QStringLiteral(".vcf");
        // The draws 0 to 4 become 0, 1, 2, 0, 1: styles 0 and 1 get two fifths of the cards each,
        // version 4.0 one fifth.
        write(path, card(rng, p, static_cast<int>(rng.bounded(5) % 3), withPhoto, spec.photoBytes, spec.photoMaker,
                         spec.fullCards));
        summary.cardPaths.append(path);
        summary.uids.append(p.uid);
        uidsByContainer[k].append(p.uid);
        summary.photos += withPhoto ? 1 : 0;
        // The copy has the same UID and name but its own phone and address draws. It adds to
        // cardPaths and not to uids, so the two lists match by index only while no copy was
        // written.
        if (containers > 1 && rng.generateDouble() < spec.linkedShare) {
            const int other = (k + 1) % containers;
            const QString copy = root + QLatin1Char('/') + containerId(other) + QLatin1Char('/') + p.uid
                                 + QStringLiteral("-linked.vcf");
            write(copy, card(rng, p, 1, false, 0, {}, spec.fullCards));
            summary.cardPaths.append(copy);
            uidsByContainer[other].append(p.uid);
            ++summary.linked;
        }
    }
    // Runs after all cards, when the member lists are complete, linked copies included.
    for (int k = 0; k < containers; ++k) {
        const QList<QString> &members = uidsByContainer[k];
        for (int g = 0; g < spec.groupsPerContainer; ++g) {
            const QString uid = QStringLiteral("gen-group-%1-%2").arg(k).arg(g);
            QByteArray c = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
            c += "N:Group " + QByteArray::number(g) + ";;;;\r\nFN:Group " + QByteArray::number(g) + "\r\n";
            c += "X-ADDRESSBOOKSERVER-KIND:group\r\n";
            // Rounded down: 33 members at a share of 0.1 give 3 lines. Members are drawn with
            // repetition, so a group may name one twice.
            const int count = static_cast<int>(members.size() * spec.membersPerGroup);
            for (int m = 0; m < count && !members.isEmpty(); ++m)
                c += "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:"
                     + members.at(rng.bounded(static_cast<quint32>(members.size()))).toUtf8() + "\r\n";
            c += "UID:" + uid.toUtf8() + "\r\nEND:VCARD\r\n";
            write(root + QLatin1Char('/') + containerId(k) + QLatin1Char('/') + uid + QStringLiteral(".vcf"), c);
            ++summary.groups;
        }
    }
    return summary;
}

void AddressBookGenerator::touchCard(const QString &path, int round)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = in.readAll();
    in.close();
    // card() writes the phone before the photo, so the same letters inside base64 text are not
    // found first. A missing part gives -1 down the chain, and the bytes then stay as they are.
    const qsizetype tel = bytes.indexOf("TEL");
    const qsizetype colon = tel < 0 ? -1 : bytes.indexOf(':', tel);
    const qsizetype end = colon < 0 ? -1 : bytes.indexOf("\r\n", colon);
    // Round 7 gives "+41 44 000 0007", and 10007 the same again. The length is fixed, so from the
    // second touch on the file size no longer changes.
    if (end > colon && colon > 0)
        bytes.replace(colon + 1, end - colon - 1, QStringLiteral("+41 44 000 %1").arg(round % 10000, 4, 10, QLatin1Char('0')).toUtf8());
    // Written beside the card and renamed, so no half-written card appears under its name.
    // QFile::rename() does not overwrite, hence the removal first.
    const QString temp = path + QStringLiteral(".tmp~");
    writeFile(temp, bytes);
    QFile::remove(path);
    QFile::rename(temp, path);
}

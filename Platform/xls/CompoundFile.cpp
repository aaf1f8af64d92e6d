/*
 * Wraps one byte stream in a compound file held entirely in memory. The sizes of all parts are
 * settled first, because the header and the sector table name sector numbers of parts that are
 * written later. The output then follows in exactly that order: header, table sectors, index
 * sectors, directory, stream. Each part must fill whole sectors, or every number after it would
 * point to the wrong place.
 */
#include "xls/CompoundFile.h"

#include "xls/BiffBuffer.h"

#include <QList>

namespace {

constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;
// A table entry is a 4-byte sector number, so one sector holds 128 of them.
constexpr int entriesPerSector = CompoundFile::sectorSize / 4;
constexpr int headerDifatEntries = 109;
constexpr int directoryEntrySize = 128;

qsizetype sectorsFor(qsizetype bytes)
{
    return (bytes + CompoundFile::sectorSize - 1) / CompoundFile::sectorSize;
}

// Counts and positions in sectors, numbered from 0 after the header. The header itself is not
// counted, so sector n starts at byte (n + 1) * 512.
struct Layout
{
    qsizetype fatSectors = 0;
    qsizetype difatSectors = 0;
    qsizetype streamSectors = 0;
    // Sector order: table sectors, index sectors, the directory, the stream.
    qsizetype firstDifat() const { return fatSectors; }
    qsizetype directory() const { return fatSectors + difatSectors; }
    qsizetype firstStream() const { return directory() + 1; }
    qsizetype total() const { return firstStream() + streamSectors; }
};

// Finds the smallest table by repeated growth from zero. A stream of 127 sectors plus the
// directory makes 128, which asks for one table sector; that one raises the total to 129 and asks
// for a second; with two the total is 130, which two cover, and the loop ends.
Layout layoutFor(qsizetype streamSectors)
{
    Layout layout;
    layout.streamSectors = streamSectors;
    // The table describes itself too, so grow it until it covers every sector.
    for (;;) {
        // An index sector holds 127 table sector numbers, its last entry being the link to the
        // next index sector. So 109 table sectors need none, 110 to 236 need one and 237 need two.
        const qsizetype difat = layout.fatSectors > headerDifatEntries
                                    ? (layout.fatSectors - headerDifatEntries + entriesPerSector - 2)
                                          / (entriesPerSector - 1)
                                    : 0;
        layout.difatSectors = difat;
        const qsizetype needed = (layout.total() + entriesPerSector - 1) / entriesPerSector;
        if (needed <= layout.fatSectors)
            return layout;
        layout.fatSectors = needed;
    }
}

// Appends one 128-byte entry. The name field is 64 bytes including a two-byte terminator, so a
// name may have at most 31 code units; "Root Entry" takes 22 bytes and 42 zeros follow. An unused
// entry has an empty name with length 0.
void directoryEntry(BiffBuffer &out, const QString &name, quint8 type, quint32 child, quint32 start, quint64 size)
{
    const qsizetype begin = out.size();
    QByteArray nameBytes = BiffBuffer::characters(name, false);
    if (!name.isEmpty())
        nameBytes.append(2, '\0');
    out.raw(nameBytes);
    out.raw(QByteArray(64 - nameBytes.size(), '\0'));
    out.u16(quint16(nameBytes.size()));
    out.u8(type);
    out.u8(type == 0 ? 0 : 1); // black in the (one-node) red-black tree
    out.u32(noStream);          // left sibling
    out.u32(noStream);          // right sibling
    out.u32(child);
    out.raw(QByteArray(16, '\0')); // class id
    out.u32(0);                    // state bits
    out.raw(QByteArray(16, '\0')); // creation and modification times
    out.u32(start);
    out.u32(quint32(size & 0xffffffffu));
    out.u32(quint32(size >> 32));
    Q_ASSERT(out.size() - begin == directoryEntrySize);
}

} // namespace

QByteArray CompoundFile::withSingleStream(const QString &streamName, const QByteArray &stream)
{
    QByteArray data = stream;
    if (data.size() < miniStreamCutoff)
        data.append(miniStreamCutoff - data.size(), '\0');
    const Layout layout = layoutFor(sectorsFor(data.size()));

    BiffBuffer out;
    out.bytes().reserve((layout.total() + 1) * sectorSize);

    // Header.
    out.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.raw(QByteArray(16, '\0'));
    out.u16(0x003E); // minor version
    out.u16(0x0003); // major version: 512-byte sectors
    out.u16(0xFFFE); // little-endian
    // Sizes are given as powers of two: 2^9 is 512 bytes, and 2^6 below is 64.
    out.u16(9);      // sector shift
    out.u16(6);      // mini sector shift
    out.raw(QByteArray(6, '\0'));
    out.u32(0); // directory sectors (always 0 in version 3)
    out.u32(quint32(layout.fatSectors));
    out.u32(quint32(layout.directory()));
    out.u32(0); // transaction signature
    out.u32(miniStreamCutoff);
    out.u32(endOfChain); // no mini sector table
    out.u32(0);
    out.u32(layout.difatSectors > 0 ? quint32(layout.firstDifat()) : endOfChain);
    out.u32(quint32(layout.difatSectors));
    // Table sectors come first in the file, so the i-th one is simply sector i.
    for (qsizetype i = 0; i < headerDifatEntries; ++i)
        out.u32(i < layout.fatSectors ? quint32(i) : freeSector);
    Q_ASSERT(out.size() == sectorSize);

    // Sector table.
    QList<quint32> fat(layout.fatSectors * entriesPerSector, freeSector);
    for (qsizetype i = 0; i < layout.fatSectors; ++i)
        fat[i] = fatSector;
    for (qsizetype i = 0; i < layout.difatSectors; ++i)
        fat[layout.firstDifat() + i] = difatSector;
    fat[layout.directory()] = endOfChain;
    // Each sector's entry names the sector that follows it. With one table sector and eight stream
    // sectors the stream starts at 2: entries 2 to 8 hold 3 to 9, and entry 9 ends the chain.
    for (qsizetype i = 0; i < layout.streamSectors; ++i) {
        const qsizetype sector = layout.firstStream() + i;
        fat[sector] = i + 1 < layout.streamSectors ? quint32(sector + 1) : endOfChain;
    }
    for (const quint32 entry : fat)
        out.u32(entry);

    // Index sectors for the table sectors beyond the header's 109.
    qsizetype nextFat = headerDifatEntries;
    // nextFat runs on across the index sectors, and slots past the last table sector are marked
    // free.
    for (qsizetype d = 0; d < layout.difatSectors; ++d) {
        for (int i = 0; i < entriesPerSector - 1; ++i, ++nextFat)
            out.u32(nextFat < layout.fatSectors ? quint32(nextFat) : freeSector);
        out.u32(d + 1 < layout.difatSectors ? quint32(layout.firstDifat() + d + 1) : endOfChain);
    }

    // Directory: the root storage, the stream and two unused entries.
    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    // This is entry 1, the number the root gives as its child. The size recorded is that of the
    // padded data, so a 100-byte stream is listed with 4,096 bytes.
    directoryEntry(out, streamName, 2, noStream, quint32(layout.firstStream()), quint64(data.size()));
    directoryEntry(out, QString(), 0, noStream, 0, 0);
    directoryEntry(out, QString(), 0, noStream, 0, 0);

    out.raw(data);
    // A stream of 4,100 bytes leaves 4 in its ninth sector, so 508 zeros complete it.
    const qsizetype tail = out.size() % sectorSize;
    if (tail != 0)
        out.raw(QByteArray(sectorSize - tail, '\0'));
    Q_ASSERT(out.size() == (layout.total() + 1) * sectorSize);
    return out.bytes();
}

/*
 * Keeps a person's photo as the one field of a keyed archive and finds it again. Reading loads the
 * whole file and walks it with ArchiveCursor: a field is a key with its length in front, one type
 * character and a value whose size follows from the type. The walk ends at the first field it
 * cannot read, so nothing behind a damaged field is found. Callers get the same empty result for a
 * file that cannot be opened, a missing key and a damaged archive.
 */
#include "contacts/PersonPhotoFile.h"

#include "foundation/Archive.h"
#include "foundation/AtomicFile.h"
#include "foundation/DataPaths.h"

#include <QFile>
#include <QtEndian>

namespace {

// Reads the archive's fields one by one; every read is bounds-checked, so
// a damaged file ends the walk instead of reading past its end.
class ArchiveCursor
{
public:
    explicit ArchiveCursor(const QByteArray &data)
        : m_data(data)
    {
    }
    bool atEnd() const { return m_pos >= m_data.size(); }
    bool readUInt32(quint32 &out)
    {
        if (m_data.size() - m_pos < 4)
            return false;
        out = qFromBigEndian<quint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool readBytes(QByteArray &out)
    {
        quint32 size = 0;
        // Compares the size with the bytes left: a length of 10 with 6 bytes left fails. The
        // position is then already past the length, so a cursor that returned false is not fit for
        // further reads.
        if (!readUInt32(size) || static_cast<qsizetype>(size) > m_data.size() - m_pos)
            return false;
        out = m_data.mid(m_pos, size);
        m_pos += size;
        return true;
    }
    bool readChar(char &out)
    {
        if (atEnd())
            return false;
        out = m_data.at(m_pos++);
        return true;
    }
    bool skip(qsizetype count)
    {
        if (m_data.size() - m_pos < count)
            return false;
        m_pos += count;
        return true;
    }
    // Skips the value of a field of the given type.
    bool skipValue(char type)
    {
        QByteArray ignored;
        switch (type) {
        case 's':
        case 'x':
        case 'a':
            return readBytes(ignored);
        case 'i':
        case 'd':
        case 't':
            return skip(8);
        case 'b':
            return skip(1);
        case 'n':
            return true;
        case 'l': {
            quint32 count = 0;
            if (!readUInt32(count))
                return false;
            // The count needs no check of its own: every entry takes at least its four length
            // bytes, so a count too large fails at the end of the data.
            for (quint32 i = 0; i < count; ++i) {
                if (!readBytes(ignored))
                    return false;
            }
            return true;
        }
        // The size of an unknown type is not known either, so the next field cannot be found and
        // the walk has to end.
        default:
            return false;
        }
    }

private:
    // A reference, not a copy: the array must outlive the cursor.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

} // namespace

QString PersonPhotoFile::filePath(const QString &personId)
{
    return DataPaths::fileInDataFolder(personId + QStringLiteral("q.dat"), QStringLiteral("photos"));
}

QByteArray PersonPhotoFile::bytesForKey(const QByteArray &archive, const QString &key)
{
    const QByteArray wanted = key.toUtf8();
    ArchiveCursor cursor(archive);
    while (!cursor.atEnd()) {
        QByteArray fieldKey;
        char type = 0;
        if (!cursor.readBytes(fieldKey) || !cursor.readChar(type))
            return QByteArray();
        // A field with the right key but another type is skipped like any other, and a later one
        // of type 'x' can still match.
        if (fieldKey == wanted && type == 'x') {
            QByteArray value;
            return cursor.readBytes(value) ? value : QByteArray();
        }
        if (!cursor.skipValue(type))
            return QByteArray();
    }
    return QByteArray();
}

QByteArray PersonPhotoFile::jpegData(const QString &personId)
{
    QFile file(filePath(personId));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return bytesForKey(file.readAll(), photoKey);
}

bool PersonPhotoFile::writeJpegData(const QString &personId, const QByteArray &jpeg)
{
    Archive archive;
    archive.add(photoKey, jpeg);
    QString error;
    if (AtomicFile::writeFile(filePath(personId), archive.data(), &error))
        return true;
    // The reason for the failure goes only to the log; the caller just gets false.
    qWarning("%s", qPrintable(error));
    return false;
}

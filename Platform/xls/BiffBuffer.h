#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Little-endian byte building for workbook records. A record is a 16-bit
// type, a 16-bit length and at most maxRecordData bytes of data.
class BiffBuffer
{
public:
    static constexpr int maxRecordData = 8224;

    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void f64(double value);
    void raw(const QByteArray &bytes) { m_bytes.append(bytes); }
    // Overwrites four bytes at an earlier position.
    void patchU32(qsizetype position, quint32 value);

    static constexpr quint16 globalsSubstream = 0x0005;
    static constexpr quint16 worksheetSubstream = 0x0010;
    // The BOF record that opens the workbook globals or a worksheet.
    void beginSubstream(quint16 type);

    // A whole record: header and data.
    void record(quint16 type, const QByteArray &data);

    // Whether every code unit fits one byte, so the text can be stored in
    // the compressed (Latin-1) form.
    static bool fitsCompressed(const QString &text);
    // Characters of a text in the form its flags byte announces.
    static QByteArray characters(const QString &text, bool compressed);
    // An 8-bit-counted text with its flags byte (sheet and font names).
    void shortText(const QString &text);

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

#pragma once

#include <QByteArray>
#include <QString>

// A compound file (the container format of Excel 97-2003 workbooks) holding
// one stream in its root storage. Sectors are 512 bytes; a stream shorter
// than the 4,096-byte cut-off is padded to it with zeros, so it always lives
// in regular sectors and the file needs no mini-stream. The sector table
// grows through extra index sectors when it has more than 109 sectors, so
// files of any size the workbook limits allow can be written.
class CompoundFile
{
public:
    static constexpr int sectorSize = 512;
    static constexpr int miniStreamCutoff = 4096;

    static QByteArray withSingleStream(const QString &streamName, const QByteArray &stream);
};

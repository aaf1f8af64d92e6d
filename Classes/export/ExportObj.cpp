/*
 * Derives the file extension and the column separator from the file type; the output format plays
 * no part in either.
 */
#include "export/ExportObj.h"

QString ExportObj::fileNameWithExtension() const
{
    return m_fileName + (m_fileType != fileTypeExcel ? QStringLiteral(".csv") : QStringLiteral(".xls"));
}

QString ExportObj::separator() const
{
    if (m_fileType == fileTypeCsvComma)
        return QStringLiteral(",");
    if (m_fileType == fileTypeCsvSemicolon)
        return QStringLiteral(";");
    return QString();
}

#pragma once

#include "xls/XlsWorksheet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class BiffBuffer;
class SharedStrings;

// A font of the workbook; heights are in twentieths of a point.
struct XlsFont
{
    QString name = QStringLiteral("Arial");
    int heightTwips = 200;
    bool bold = false;
    bool italic = false;
    bool operator==(const XlsFont &) const = default;
};

// A cell format: a font index (addFont), a number format (0 general, 14 the
// built-in short date, ...) and whether the text wraps.
struct XlsFormat
{
    int font = 0;
    int numberFormat = 0;
    bool wrap = false;
    bool operator==(const XlsFormat &) const = default;
};

// An Excel 97-2003 workbook (BIFF8 in a compound file) built in memory and
// written in one go. The workbook uses the 1904 date system, so a date cell
// holds the days since 1 January 1904; texts are stored as Unicode.
//
// The first four fonts and the sixteen standard cell formats are always
// present; format 15 is the plain cell format. Font index 4 does not exist
// in the format, so fonts added here are numbered from 5.
class XlsWorkbook
{
public:
    static constexpr int defaultXf = 15;
    static constexpr int maxSheetNameLength = 31;

    XlsWorkbook();
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    // The name is cleaned (cleanSheetName); an empty or taken name gets a
    // numbered one. The sheet lives as long as the workbook.
    XlsWorksheet *addWorksheet(const QString &name);
    // At most 31 characters, none of []:*?/\ and no control characters, no
    // apostrophe at either end.
    static QString cleanSheetName(const QString &name);

    int addFont(const XlsFont &font);
    // Equal formats share one cell format.
    int addFormat(const XlsFormat &format);

    // The workbook stream and the whole file.
    QByteArray workbookStream() const;
    QByteArray fileBytes() const;
    // Replaces the file atomically. 0 on success; otherwise a non-zero code
    // and, when asked, the system's description.
    int writeToFile(const QString &path, QString *errorString = nullptr) const;

    // Summed over the sheets (see XlsWorksheet).
    int truncatedTexts() const;
    int refusedCells() const;

private:
    void writeGlobals(BiffBuffer &out, const SharedStrings &strings,
                      QList<qsizetype> &sheetOffsetPositions) const;

    QList<XlsFont> m_fonts;
    QList<XlsFormat> m_formats;
    std::vector<std::unique_ptr<XlsWorksheet>> m_sheets;
};

/*
 * Gathers sheets, fonts and cell formats in memory and turns them into one workbook stream,
 * wrapped in a compound file. The indexes handed out by addFont and addFormat follow the order in
 * which writeGlobals writes the records, so both lists are only appended to. workbookStream first
 * collects the texts of all sheets, then writes the globals with a zero offset for each sheet, and
 * fills in each offset just before that sheet's records follow. writeToFile runs this whole chain
 * and hands the bytes to an AtomicFile.
 */
#include "xls/XlsWorkbook.h"

#include "foundation/AtomicFile.h"
#include "xls/BiffBuffer.h"
#include "xls/CompoundFile.h"
#include "xls/SharedStrings.h"


namespace {

constexpr quint16 recordEof = 0x000A;
constexpr quint16 recordCodePage = 0x0042;
constexpr quint16 recordWindow1 = 0x003D;
constexpr quint16 recordDateMode = 0x0022;
constexpr quint16 recordFont = 0x0031;
constexpr quint16 recordXf = 0x00E0;
constexpr quint16 recordStyle = 0x0293;
constexpr quint16 recordBoundSheet = 0x0085;

constexpr int standardFonts = 4;
constexpr int standardXfs = 16;
constexpr quint16 unicodeCodePage = 1200;

void writeFont(BiffBuffer &out, const XlsFont &font)
{
    BiffBuffer b;
    b.u16(quint16(font.heightTwips));
    // Bit 0 is the old bold flag; readers still look at it beside the weight.
    b.u16(quint16((font.bold ? 0x0001 : 0) | (font.italic ? 0x0002 : 0)));
    b.u16(0x7FFF); // automatic colour
    b.u16(font.bold ? 700 : 400);
    b.u16(0); // no super- or subscript
    b.u8(0);  // no underline
    b.u8(0);  // family
    b.u8(0);  // character set
    b.u8(0);
    b.shortText(font.name);
    out.record(recordFont, b.bytes());
}

// One extended format. Style formats have no parent (0xFFF); cell formats
// name style 0 as parent and list which attributes they set themselves.
void writeXf(BiffBuffer &out, int font, int numberFormat, bool style, bool wrap, quint8 usedAttributes)
{
    BiffBuffer b;
    b.u16(quint16(font));
    b.u16(quint16(numberFormat));
    // The upper twelve bits hold the parent: 0xFFF5 is parent 0xFFF with style (4) and locked (1)
    // set, 0x0001 is parent 0 and locked alone.
    b.u16(style ? 0xFFF5 : 0x0001); // locked; style flag and parent
    b.u8(quint8(0x20 | (wrap ? 0x08 : 0x00))); // bottom aligned, wrap
    b.u8(0);                                  // rotation
    b.u8(0);                                  // indent
    b.u8(usedAttributes);
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // pattern colours: automatic foreground and background
    out.record(recordXf, b.bytes());
}

} // namespace

XlsWorkbook::XlsWorkbook() = default;
XlsWorkbook::~XlsWorkbook() = default;

// The order of the steps matters. Leading apostrophes go before the cut, so the places they free
// are used by later characters; trailing ones go after it, because the cut itself can bring an
// apostrophe to the end. The result is empty when nothing usable is left, which addWorksheet
// handles.
QString XlsWorkbook::cleanSheetName(const QString &name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString out;
    for (const QChar c : name) {
        if (!forbidden.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out.append(c);
    }
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    out = out.left(maxSheetNameLength);
    // Only a name of full length can have been cut, so only then is the last character checked for
    // half of a surrogate pair; dropping it leaves 30.
    if (out.size() == maxSheetNameLength && out.at(out.size() - 1).isHighSurrogate())
        out.chop(1);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    return out;
}

XlsWorksheet *XlsWorkbook::addWorksheet(const QString &name)
{
    // Case is ignored, so "Data" and "data" count as the same name.
    auto taken = [this](const QString &candidate) {
        for (const auto &sheet : m_sheets) {
            if (sheet->name().compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString clean = cleanSheetName(name);
    if (clean.isEmpty() || taken(clean)) {
        // Numbering starts one past the current sheet count and goes on until a name is free: with
        // one sheet "Data" present, a second "Data" becomes "Data (2)", and an empty name becomes
        // "Sheet2".
        for (int n = int(m_sheets.size()) + 1;; ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            const QString candidate = clean.isEmpty() ? QStringLiteral("Sheet%1").arg(n)
                                                      : clean.left(maxSheetNameLength - suffix.size()) + suffix;
            if (!taken(candidate)) {
                clean = candidate;
                break;
            }
        }
    }
    // Each sheet is held by its own unique_ptr, so pointers returned earlier stay valid when the
    // vector grows.
    m_sheets.push_back(std::make_unique<XlsWorksheet>(clean));
    return m_sheets.back().get();
}

// Equal fonts are not shared; each call adds a record. The first font added gives 4 + 1 = 5,
// although its record is the fifth and would count as 4 without the gap.
int XlsWorkbook::addFont(const XlsFont &font)
{
    m_fonts.append(font);
    return standardFonts + int(m_fonts.size()); // index 4 is skipped
}

// The position in m_formats plus the sixteen standard formats is the index: the first format added
// is 16, the second different one 17, and adding the first again returns 16.
int XlsWorkbook::addFormat(const XlsFormat &format)
{
    const qsizetype found = m_formats.indexOf(format);
    if (found >= 0)
        return standardXfs + int(found);
    m_formats.append(format);
    return standardXfs + int(m_formats.size()) - 1;
}

// Appends to sheetOffsetPositions one stream position for each sheet, in sheet order, where
// workbookStream later patches in the sheet's start.
void XlsWorkbook::writeGlobals(BiffBuffer &out, const SharedStrings &strings,
                               QList<qsizetype> &sheetOffsetPositions) const
{
    out.beginSubstream(BiffBuffer::globalsSubstream);
    {
        BiffBuffer b;
        b.u16(unicodeCodePage);
        out.record(recordCodePage, b.bytes());
    }
    {
        BiffBuffer b;
        b.u16(0);      // position
        b.u16(0);
        b.u16(0x4000); // size
        b.u16(0x2000);
        b.u16(0x0038); // horizontal and vertical scroll bars, sheet tabs
        b.u16(0);      // selected sheet
        b.u16(0);      // first visible tab
        b.u16(1);      // selected tabs
        b.u16(0x0258); // tab bar width ratio
        out.record(recordWindow1, b.bytes());
    }
    {
        BiffBuffer b;
        b.u16(1); // 1904 date system
        out.record(recordDateMode, b.bytes());
    }

    for (int i = 0; i < standardFonts; ++i)
        writeFont(out, XlsFont{});
    for (const XlsFont &font : m_fonts)
        writeFont(out, font);

    // The standard formats: style 0 (Normal), fourteen further styles, and
    // the plain cell format 15.
    writeXf(out, 0, 0, true, false, 0x00);
    // Styles 1 and 2 use font 1, styles 3 and 4 use font 2, the others font 0.
    for (int i = 1; i < 15; ++i)
        writeXf(out, i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0, true, false, 0xF4);
    writeXf(out, 0, 0, false, false, 0x00);
    for (const XlsFormat &format : m_formats)
        writeXf(out, format.font, format.numberFormat, false, format.wrap, 0x1C);
    {
        BiffBuffer b;
        b.u16(0x8000); // built-in style on format 0
        b.u8(0);       // Normal
        b.u8(0xFF);
        out.record(recordStyle, b.bytes());
    }

    for (const auto &sheet : m_sheets) {
        BiffBuffer b;
        b.u32(0); // patched with the sheet's position
        b.u16(0); // visible worksheet
        b.shortText(sheet->name());
        // The position must be taken before the record is appended. The offset is the first field
        // of the body, which begins after the four header bytes, two for the type and two for the
        // length.
        sheetOffsetPositions.append(out.size() + 4);
        out.record(recordBoundSheet, b.bytes());
    }

    strings.write(out);
    out.record(recordEof, QByteArray());
}

// The texts must be collected before anything is written: the string table is part of the globals,
// which come before the sheets, and the sheets refer to its entries by index.
QByteArray XlsWorkbook::workbookStream() const
{
    SharedStrings strings;
    qsizetype cells = 0;
    for (const auto &sheet : m_sheets)
        cells += sheet->cellCount();
    // The cell count is an upper limit for the number of different texts.
    strings.reserve(cells);
    for (const auto &sheet : m_sheets)
        sheet->collectStrings(strings);

    // Indexed by cell format like the xf of a cell: the sixteen standard formats do not wrap, and
    // element 16 belongs to the first format in m_formats.
    QList<bool> wrapXfs(standardXfs, false);
    for (const XlsFormat &format : m_formats)
        wrapXfs.append(format.wrap);

    BiffBuffer out;
    // Cell records take 18 bytes at most; texts are counted once each.
    out.bytes().reserve(cells * 18 + strings.characterBytes() + 4096);
    QList<qsizetype> offsetPositions;
    writeGlobals(out, strings, offsetPositions);
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        // The current size is where the sheet's substream is about to begin, so the patch has to
        // come before the sheet is written.
        out.patchU32(offsetPositions.at(qsizetype(i)), quint32(out.size()));
        m_sheets[i]->write(out, strings, wrapXfs);
    }
    return out.bytes();
}

QByteArray XlsWorkbook::fileBytes() const
{
    return CompoundFile::withSingleStream(QStringLiteral("Workbook"), workbookStream());
}

// Returns 1 when opening fails, 2 for writing and 3 for committing. The workbook is built only
// once the file is open, and errorString is left untouched on success.
int XlsWorkbook::writeToFile(const QString &path, QString *errorString) const
{
    AtomicFile file(path, AtomicFile::Access::Shared);
    int code = 0;
    if (!file.open())
        code = 1;
    else if (!file.write(fileBytes()))
        code = 2;
    else if (!file.commit())
        code = 3;
    if (code != 0 && errorString)
        *errorString = file.errorString();
    return code;
}

int XlsWorkbook::truncatedTexts() const
{
    int sum = 0;
    for (const auto &sheet : m_sheets)
        sum += sheet->truncatedTexts();
    return sum;
}

int XlsWorkbook::refusedCells() const
{
    int sum = 0;
    for (const auto &sheet : m_sheets)
        sum += sheet->refusedCells();
    return sum;
}

#include "list/PackedTexts.h"

#include "list/ListRows.h"

#include <QByteArrayView>
#include <QLatin1StringView>

#include <algorithm>

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

PackedTexts::PackedTexts(const ListRows &rows, qsizetype row, std::span<const int> columns)
    : m_rows(rows)
    , m_row(row)
    , m_columns(columns.first(std::min(columns.size(), maxTexts)))
{
    // UTF-8 never takes fewer units than UTF-16: the bytes and a 0 after
    // each text are room enough.
    qsizetype room = 0;
    for (const int column : m_columns) {
        const qsizetype bytes = rows.utf8(row, column).size();
        room += bytes > 0 ? bytes + 1 : 0;
    }
    if (room == 0)
        return;
    m_block.reserve(room);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const QByteArrayView bytes = rows.utf8(row, m_columns[i]);
        if (bytes.isEmpty())
            continue;
        const qsizetype at = m_block.size();
        if (isAscii(bytes))
            m_block.append(QLatin1StringView(bytes.data(), bytes.size()));
        else
            m_block.append(QString::fromUtf8(bytes));
        m_parts[i] = Part{at, m_block.size() - at};
        // Ends the part as a string of its own is ended.
        m_block.append(QChar(0));
    }
    m_block.squeeze();
}

QString PackedTexts::text(std::size_t index) const
{
    const Part &part = m_parts[index];
    if (part.length < 0)
        return m_rows.text(m_row, m_columns[index]);
    // A copy of the block's pointer shares (and counts a reference to) the
    // block; narrowed to the part it reads as a string of that text alone.
    QString::DataPointer shared = m_block.data_ptr();
    shared.ptr += part.at;
    shared.size = part.length;
    return QString(std::move(shared));
}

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

PackedTexts::PackedTexts(const ListRows &rows, std::span<const int> columns)
    : m_rows(rows)
    , m_columns(columns)
    , m_at(std::size_t(rows.size()) * columns.size(), -1)
    , m_length(m_at.size(), 0)
{
    // UTF-8 never takes fewer units than UTF-16: the bytes and a 0 after
    // each text are room enough.
    qsizetype room = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!beginsContact(row))
            continue;
        for (const int column : m_columns) {
            const qsizetype bytes = rows.utf8(row, column).size();
            room += bytes > 0 ? bytes + 1 : 0;
        }
    }
    if (room == 0)
        return;
    m_block.reserve(room);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!beginsContact(row))
            continue;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const QByteArrayView bytes = rows.utf8(row, m_columns[i]);
            if (bytes.isEmpty())
                continue;
            const std::size_t cell = std::size_t(row) * m_columns.size() + i;
            m_at[cell] = qint32(m_block.size());
            if (isAscii(bytes))
                m_block.append(QLatin1StringView(bytes.data(), bytes.size()));
            else
                m_block.append(QString::fromUtf8(bytes));
            m_length[cell] = qint32(m_block.size() - m_at[cell]);
            m_block.append(QChar(0));
        }
    }
    m_block.squeeze();
}

bool PackedTexts::beginsContact(qsizetype row) const
{
    return row == 0 || m_rows.position(row - 1) != m_rows.position(row);
}

QString PackedTexts::text(qsizetype row, std::size_t index) const
{
    const std::size_t cell = std::size_t(row) * m_columns.size() + index;
    if (m_at[cell] < 0)
        return m_rows.text(row, m_columns[index]);
    return partOf(m_block, m_at[cell], m_length[cell]);
}

QString PackedTexts::partOf(const QString &block, qsizetype at, qsizetype length)
{
    // A copy of the block's pointer shares (and counts a reference to) the
    // block; narrowed to the part it reads as a string of that text alone.
    QString::DataPointer shared = block.data_ptr();
    shared.ptr += at;
    shared.size = length;
    return QString(std::move(shared));
}

/*
 * Collects the texts of a workbook without duplicates and writes them as one table. Callers first
 * turn each text into a number with indexOf(), and write() then stores the texts in that order, so
 * the numbers stay valid as positions in the table. Text that overflows a record runs on in
 * continuation records.
 */
#include "xls/SharedStrings.h"

#include "xls/BiffBuffer.h"

namespace {

constexpr quint16 recordSst = 0x00FC;
constexpr quint16 recordContinue = 0x003C;
constexpr int textHeaderSize = 3; // character count and flags byte

// Gathers data for the current record; the first one flushed is the table record and those after
// next() are continuations.
class RecordChain
{
public:
    explicit RecordChain(BiffBuffer &out)
        : m_out(out)
    {
    }
    int room() const { return BiffBuffer::maxRecordData - int(m_data.size()); }
    QByteArray &data() { return m_data; }
    void next()
    {
        flush();
        m_type = recordContinue;
    }
    void flush()
    {
        m_out.record(m_type, m_data);
        m_data.clear();
    }

private:
    BiffBuffer &m_out;
    QByteArray m_data;
    quint16 m_type = recordSst;
};

} // namespace

quint32 SharedStrings::indexOf(const QString &text)
{
    // Repeats count as references too: "A", "B", "A" return 0, 1, 0 and leave three references to
    // two texts.
    ++m_references;
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return *found;
    const auto index = quint32(m_texts.size());
    m_index.insert(text, index);
    m_texts.append(text);
    m_characterBytes += text.size() * (BiffBuffer::fitsCompressed(text) ? 1 : 2) + 3;
    return index;
}

void SharedStrings::write(BiffBuffer &out) const
{
    RecordChain chain(out);
    BiffBuffer head;
    head.u32(m_references);
    head.u32(quint32(m_texts.size()));
    chain.data().append(head.bytes());

    for (const QString &text : m_texts) {
        const bool compressed = BiffBuffer::fitsCompressed(text);
        const int charSize = compressed ? 1 : 2;
        const quint8 flags = compressed ? 0x00 : 0x01;
        // The count and flags never part from the first character.
        if (chain.room() < textHeaderSize + (text.isEmpty() ? 0 : charSize))
            chain.next();
        BiffBuffer header;
        header.u16(quint16(text.size()));
        header.u8(flags);
        chain.data().append(header.bytes());

        const QByteArray chars = BiffBuffer::characters(text, compressed);
        qsizetype written = 0;
        while (written < chars.size()) {
            // Rounded down to whole characters, so 5 free bytes take two 2-byte characters and
            // none is split between records.
            const qsizetype fit = (chain.room() / charSize) * charSize;
            if (fit == 0) {
                chain.next();
                // A continuation that starts inside a text must repeat the flags byte before the
                // remaining characters.
                chain.data().append(char(flags));
                continue;
            }
            const qsizetype take = qMin(fit, chars.size() - written);
            chain.data().append(chars.constData() + written, take);
            written += take;
        }
    }
    // Writes the last, still open record; with no texts it holds just the two counts.
    chain.flush();
}

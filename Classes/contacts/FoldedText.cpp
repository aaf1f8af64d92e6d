#include "contacts/FoldedText.h"

#include <algorithm>

namespace {

bool isDroppedMark(char32_t codePoint)
{
    return QChar::category(codePoint) == QChar::Mark_NonSpacing;
}

void appendCodePoint(QString &out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(static_cast<char16_t>(codePoint)));
    }
}

} // namespace

// Calls sink(foldedCodePoint, start, end) for every folded character and
// sink(0, start, end) for a dropped mark, in text order.
template <typename Sink>
void FoldedText::foldInto(QStringView text, Sink &&sink)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text.at(i);
        // Plain ASCII is by far the most common case and needs no tables.
        if (c.unicode() < 0x80) {
            const char16_t u = c.unicode();
            sink(char32_t(u >= 'A' && u <= 'Z' ? u + 32 : u), i, i + 1);
            ++i;
            continue;
        }
        char32_t codePoint = c.unicode();
        qsizetype next = i + 1;
        if (c.isHighSurrogate() && next < size && text.at(next).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text.at(next));
            ++next;
        }
        const QString decomposed = QString::fromUcs4(&codePoint, 1).normalized(QString::NormalizationForm_D);
        for (char32_t part : decomposed.toUcs4()) {
            if (isDroppedMark(part))
                sink(char32_t(0), i, next);
            else
                sink(QChar::toCaseFolded(part), i, next);
        }
        i = next;
    }
}

FoldedText::FoldedText(const QString &text)
{
    m_folded.reserve(text.size());
    m_starts.reserve(text.size());
    m_ends.reserve(text.size());
    foldInto(text, [this](char32_t codePoint, qsizetype start, qsizetype end) {
        if (codePoint == 0) {
            if (!m_ends.isEmpty())
                m_ends.last() = end;
            return;
        }
        const qsizetype before = m_folded.size();
        appendCodePoint(m_folded, codePoint);
        for (qsizetype k = before; k < m_folded.size(); ++k) {
            m_starts.append(start);
            m_ends.append(end);
        }
    });
}

QString FoldedText::fold(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    appendFolded(text, folded);
    return folded;
}

void FoldedText::appendFolded(QStringView text, QString &out)
{
    // Runs of plain ASCII, by far the most of what a list load folds for
    // tens of thousands of contacts, are lowered straight into room made
    // for them: appended a character at a time, the appending took most of
    // the folding's time.
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        qsizetype end = i;
        while (end < size && text[end].unicode() < 0x80)
            ++end;
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char16_t *to = reinterpret_cast<char16_t *>(out.data()) + at;
            for (qsizetype k = i; k < end; ++k) {
                const char16_t u = text[k].unicode();
                *to++ = u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u;
            }
            i = end;
            continue;
        }
        // One other character, with its low surrogate.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate() ? 2 : 1;
        foldInto(text.mid(i, length), [&out](char32_t codePoint, qsizetype, qsizetype) {
            if (codePoint != 0)
                appendCodePoint(out, codePoint);
        });
        i += length;
    }
}

FoldedText::Range FoldedText::find(const QString &foldedNeedle, qsizetype from) const
{
    if (foldedNeedle.isEmpty())
        return {};
    // The first folded unit whose source begins at or after `from`.
    const auto first = std::lower_bound(m_starts.cbegin(), m_starts.cend(), from);
    const qsizetype foldedFrom = first - m_starts.cbegin();
    const qsizetype hit = m_folded.indexOf(foldedNeedle, foldedFrom);
    if (hit < 0)
        return {};
    const qsizetype position = m_starts.at(hit);
    const qsizetype end = m_ends.at(hit + foldedNeedle.size() - 1);
    return {position, end - position};
}

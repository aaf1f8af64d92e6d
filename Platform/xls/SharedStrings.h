#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class BiffBuffer;

// The workbook's shared string table: every text cell refers to one entry
// by index, equal texts share one. Written as one SST record followed by as
// many CONTINUE records as the texts need; a text split between two records
// starts its second part with its flags byte again, as readers expect.
class SharedStrings
{
public:
    // The index of the text, adding it when new; every call counts as one
    // reference.
    quint32 indexOf(const QString &text);
    // The index of a text added before.
    quint32 find(const QString &text) const { return m_index.value(text); }
    void reserve(qsizetype texts) { m_index.reserve(texts); }
    // Bytes of the texts' characters as stored, headers left out.
    qsizetype characterBytes() const { return m_characterBytes; }
    qsizetype uniqueCount() const { return m_texts.size(); }
    quint32 referenceCount() const { return m_references; }

    void write(BiffBuffer &out) const;

private:
    QHash<QString, quint32> m_index;
    QList<QString> m_texts;
    quint32 m_references = 0;
    qsizetype m_characterBytes = 0;
};

#pragma once

#include "contactstore/VCardLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One parsed card: its lines in file order, BEGIN and END included, and the
// bytes around it in the file. Serialising an unchanged card gives back the
// file it was read from; changed and new lines are formatted and folded in
// the card's own line-break style.
class VCard
{
public:
    VCard() = default;
    // A new, empty card of the given version (30 or 40) with CRLF line ends.
    static VCard create(int version);

    // 21, 30 or 40; a card without a VERSION line counts as 3.0.
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

    const QList<VCardLine> &lines() const { return m_lines; }
    const VCardLine &line(qsizetype index) const { return m_lines.at(index); }
    VCardLine &line(qsizetype index) { return m_lines[index]; }
    qsizetype lineCount() const { return m_lines.size(); }

    // Index of the first property line with the name, or -1.
    qsizetype indexOf(QLatin1StringView name, qsizetype from = 0) const;
    // Index of the card's own END line (nested cards are skipped).
    qsizetype endIndex() const;
    // Inserts before END when index is -1.
    qsizetype insertLine(qsizetype index, const VCardLine &line);
    void removeLine(qsizetype index);
    // Removes every line of the group (a labelled entry and its companions).
    void removeGroup(const QString &group);
    // Index of the first line of the group with the name, or -1.
    qsizetype indexInGroup(const QString &group, QLatin1StringView name) const;
    // Index of the line carrying the tag, or -1.
    qsizetype indexOfTag(quint32 tag) const;
    // A group name ("itemN") that no line of the card uses yet.
    QString nextItemGroup() const;

    bool isModified() const;
    const QByteArray &lineBreak() const { return m_lineBreak; }

    QByteArray toBytes() const;

    // Set by the reader.
    void setLines(QList<VCardLine> lines)
    {
        m_lines = std::move(lines);
        m_endIndex = -1;
    }
    void setSurroundings(const QByteArray &prefix, const QByteArray &suffix, const QByteArray &lineBreak);

private:
    QByteArray formatLine(const VCardLine &line) const;

    QList<VCardLine> m_lines;
    QByteArray m_prefix;
    QByteArray m_suffix;
    QByteArray m_lineBreak = "\r\n";
    int m_version = 30;
    bool m_modified = false;
    mutable qsizetype m_endIndex = -1; // cached; -1 when lines were added or removed
};

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;

// How the text of one printed column is laid out: paragraph by paragraph at
// the column's width in the print font, every line one line spacing high,
// long words broken where they must. Composition measures with it and the
// print job draws its glyphs, so what the composition levelled is what
// prints. Units are points: the layout is made for a device of 72 dots per
// inch, whatever screen or printer is attached. Usable on any thread.
class PrintTextLayout
{
public:
    PrintTextLayout(const QFont &font, double width);

    const QFont &font() const { return m_font; }
    double width() const { return m_width; }
    double lineSpacing() const { return m_lineSpacing; }

    // Lines a paragraph (text without line feeds) takes; at least one.
    int lineCount(const QString &paragraph) const;
    double paragraphHeight(const QString &paragraph) const { return lineCount(paragraph) * m_lineSpacing; }
    // Height of a whole text: its paragraphs split at line feeds, a final
    // line feed ending in one empty line.
    double textHeight(const QString &text) const;

        // One laid-out line of a text: the part of its paragraph that the line
    // shows, its top, and its glyphs placed relative to the line's top left.
    struct Line
    {
        QString text;
        double top = 0;
        QList<QGlyphRun> glyphs;
    };
    QList<Line> lines(const QString &text) const;

    // How many characters c fit on one line; stops after at most
    // maxSteps characters (a character without width never wraps).
    int charactersPerLine(QChar c, int maxSteps) const;

private:
    QFont m_font;
    double m_width;
    double m_lineSpacing;
};

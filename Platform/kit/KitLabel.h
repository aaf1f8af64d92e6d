#pragma once

#include "kit/KitView.h"

#include <QFont>
#include <QList>
#include <QString>

// A text view: font, colour and highlighted colour, alignment, a number of
// lines (0 = as many as fit), a line-break mode that says how the last line
// ends, and optional shrinking of the font down to a minimum scale so the
// text fits. Text is centred vertically in the bounds.
class KitLabel : public KitView
{
    Q_OBJECT
public:
    enum LineBreakMode {
        WordWrap,
        CharWrap,
        Clip,
        TruncateHead,
        TruncateTail,
        TruncateMiddle,
    };

    explicit KitLabel(const QRectF &frame = QRectF());

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    const KitColor &textColor() const { return m_textColor; }
    void setTextColor(const KitColor &color);
    const KitColor &highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const KitColor &color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) override;
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(double scale);

    // The size the text needs within the given size (a width of 0 or less
    // does not wrap; a height of 0 or less does not limit the lines).
    QSizeF sizeThatFits(const QSizeF &size) const override;
    // The text's size with this label's font, line-break mode and lines
    // within a box, as drawing would lay it out.
    QSizeF textSizeWithin(const QSizeF &box) const;
    static QSizeF textSize(const QString &text, const QFont &font, LineBreakMode mode,
                           int numberOfLines, const QSizeF &box);

    // Scale of the font as last drawn (below 1 after shrinking); for tests.
    double fontScaleInBounds() const;
    // The lines as they are drawn in the current bounds.
    QStringList displayedLines() const;

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Line
    {
        QString text;
        double width = 0;
    };
    struct Layout
    {
        QList<Line> lines;
        double lineHeight = 0;
        double ascent = 0;
        bool complete = true; // every character was placed without truncation
        double scale = 1;
    };

    static Layout layoutText(const QString &text, const QFont &font, LineBreakMode mode,
                             int numberOfLines, const QSizeF &box);
    const Layout &currentLayout() const;
    void invalidate();

    QString m_text;
    QFont m_font;
    KitColor m_textColor;
    KitColor m_highlightedTextColor;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lines = 1;
    LineBreakMode m_lineBreak = TruncateTail;
    double m_minimumScale = 0;
    bool m_adjusts = false;
    bool m_highlighted = false;
    mutable bool m_layoutValid = false;
    mutable Layout m_layout;
};

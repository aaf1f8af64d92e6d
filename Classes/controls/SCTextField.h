#pragma once

#include <QColor>
#include <QLabel>
#include <QRectF>

// The program's text label: a text field without bezel or background that
// can be selected but not edited, made with the presets of the program's
// controls (13-point system font, left aligned, word wrapping, the width of
// its frame as the width it wraps at).
//
// The line-break mode decides how a text that does not fit ends: wrapped
// (by word or anywhere), clipped, or truncated with an ellipsis at the head,
// the middle or the tail. The full text stays the string value.
class SCTextField : public QLabel
{
    Q_OBJECT
public:
    enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    explicit SCTextField(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString &value);
    QColor textColor() const;
    void setTextColor(const QColor &color);

    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLinebreakMode(LineBreakMode mode);

    // The width the text wraps at when the field sizes itself.
    double preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width) { m_preferredMaxLayoutWidth = width; }
    // The size the text needs: one line, or wrapped at the preferred width.
    QSize fittingSize() const;
    void sizeToFit();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool truncates() const;
    void showText();

    QString m_stringValue;
    LineBreakMode m_lineBreakMode = LineBreakMode::WordWrap;
    double m_preferredMaxLayoutWidth = 0;
};

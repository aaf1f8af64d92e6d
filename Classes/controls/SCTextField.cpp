/*
 * Keeps the full string apart from the text the label displays, which may be a shortened copy.
 * showText() derives the displayed text from the string, the line-break mode and the current
 * width, and so runs again when the string or mode changes and, for truncating modes, on each
 * resize. Measuring uses the full string, so sizeToFit() asks for room for all of it.
 */
#include "controls/SCTextField.h"

#include "kit/KitFont.h"

#include <QFontMetrics>
#include <QResizeEvent>

SCTextField::SCTextField(const QRectF &frame, QWidget *parent)
    : QLabel(parent)
    , m_preferredMaxLayoutWidth(frame.width())
{
    setGeometry(frame.toRect());
    setFont(KitFont::systemFont(13));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Markup in the value is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(true);
}

void SCTextField::setStringValue(const QString &value)
{
    m_stringValue = value;
    showText();
}

QColor SCTextField::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void SCTextField::setTextColor(const QColor &color)
{
    QPalette shades = palette();
    // textColor() reads this role back; Text is set to the same colour.
    shades.setColor(QPalette::WindowText, color);
    shades.setColor(QPalette::Text, color);
    setPalette(shades);
}

void SCTextField::setLinebreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    setWordWrap(mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap);
    showText();
}

bool SCTextField::truncates() const
{
    return m_lineBreakMode == LineBreakMode::TruncateHead || m_lineBreakMode == LineBreakMode::TruncateTail
        || m_lineBreakMode == LineBreakMode::TruncateMiddle;
}

void SCTextField::showText()
{
    if (!truncates()) {
        setText(m_stringValue);
        return;
    }
    const Qt::TextElideMode elide = m_lineBreakMode == LineBreakMode::TruncateHead ? Qt::ElideLeft
        : m_lineBreakMode == LineBreakMode::TruncateMiddle                         ? Qt::ElideMiddle
                                                                                   : Qt::ElideRight;
    setText(fontMetrics().elidedText(m_stringValue, elide, contentsRect().width()));
}

QSize SCTextField::fittingSize() const
{
    const QFontMetrics metrics(font());
    const int wrapWidth = int(m_preferredMaxLayoutWidth);
    // A label made with the default empty frame has a wrap width of 0 and is measured as one line,
    // even in a wrapping mode.
    if (!wordWrap() || wrapWidth <= 0)
        return metrics.size(Qt::TextSingleLine, m_stringValue);
    const int flags = Qt::TextWordWrap | (m_lineBreakMode == LineBreakMode::CharWrap ? Qt::TextWrapAnywhere : 0);
    // The height of 99999 only leaves room to wrap; the result is the bounds of the text.
    return metrics.boundingRect(QRect(0, 0, wrapWidth, 99999), flags, m_stringValue).size();
}

void SCTextField::sizeToFit()
{
    resize(fittingSize());
}

void SCTextField::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (truncates())
        showText();
}

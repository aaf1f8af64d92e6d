/*
 * Wraps a QLineEdit that fills the view and holds the text, placeholder, alignment and focus. The
 * view keeps the requested font and colour itself and derives what the line edit shows from them.
 * Changes to text, font, width or shrink settings end in fitFont(), which picks the size anew. An
 * event filter and the edit signal turn focus, Return and typing into delegate calls.
 */
#include "kit/KitTextField.h"

#include "kit/KitFont.h"
#include "kit/KitTextFieldDelegate.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace {
constexpr double TextMargin = 4; // the line edit's own inner margins
}

// The line edit must exist before applyTextColor() and layoutSubviews() run, as both use it.
// Calling the layout here sizes the editor at once instead of waiting for the posted layout pass.
KitTextField::KitTextField(const QRectF &frame)
    : KitView(frame), m_font(KitFont::systemFont(17)), m_textColor(QColor(Qt::black))
{
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
    m_edit->setFont(m_font);
    m_edit->installEventFilter(this);
    // textEdited is emitted for user edits but not for setText(), so setText() refits the font
    // itself and the delegate hears nothing of it.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        fitFont();
        if (m_delegate)
            m_delegate->textFieldDidChange(this);
    });
    applyTextColor();
    layoutSubviews();
}

QString KitTextField::text() const
{
    return m_edit->text();
}

void KitTextField::setText(const QString &text)
{
    m_edit->setText(text);
    fitFont();
}

QString KitTextField::placeholder() const
{
    return m_edit->placeholderText();
}

void KitTextField::setPlaceholder(const QString &placeholder)
{
    m_edit->setPlaceholderText(placeholder);
}

void KitTextField::setFont(const QFont &font)
{
    m_font = font;
    fitFont();
}

void KitTextField::setTextColor(const KitColor &color)
{
    m_textColor = color;
    applyTextColor();
}

void KitTextField::applyTextColor()
{
    // Starting from the current palette keeps the transparent base set in the constructor.
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, m_textColor.isNull() ? QColor(Qt::black) : m_textColor.toQColor());
    m_edit->setPalette(palette);
}

Qt::Alignment KitTextField::textAlignment() const
{
    return m_edit->alignment() & Qt::AlignHorizontal_Mask;
}

void KitTextField::setTextAlignment(Qt::Alignment alignment)
{
    m_edit->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void KitTextField::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjusts = adjusts;
    fitFont();
}

void KitTextField::setMinimumFontSize(double size)
{
    m_minimumFontSize = size;
    fitFont();
}

// Starts from the requested font each time, so text that gets shorter can grow back. With a full
// size of 17 and a minimum of 10.5, long text steps down 17, 16 ... 11, 10, and the last step is
// then raised to 10.5.
void KitTextField::fitFont()
{
    const double full = KitFont::pointSize(m_font);
    double size = full;
    if (m_adjusts) {
        const double room = frame().width() - 2 * TextMargin;
        // Without a minimum the text shrinks to 9 at the lowest, or stays at its full size when
        // that is already smaller.
        const double floor = m_minimumFontSize > 0 ? m_minimumFontSize : std::min(full, 9.0);
        while (size > floor && QFontMetricsF(KitFont::withSize(m_font, size)).horizontalAdvance(m_edit->text()) > room)
            size -= 1;
        size = std::max(size, floor);
    }
    m_edit->setFont(KitFont::withSize(m_font, size));
}

double KitTextField::effectiveFontSize() const
{
    return KitFont::pointSize(m_edit->font());
}

void KitTextField::becomeFirstResponder()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

void KitTextField::resignFirstResponder()
{
    m_edit->clearFocus();
}

bool KitTextField::isFirstResponder() const
{
    return m_edit->hasFocus();
}

void KitTextField::layoutSubviews()
{
    m_edit->setGeometry(0, 0, int(frame().width()), int(frame().height()));
    fitFont();
}

// Runs before the line edit sees the event. Focus events are reported and still passed on; a
// Return the delegate handled is swallowed, so the line edit does not act on it.
bool KitTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && m_delegate) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_delegate->textFieldDidBeginEditing(this);
            break;
        case QEvent::FocusOut:
            m_delegate->textFieldDidEndEditing(this);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_delegate->textFieldShouldReturn(this))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return KitView::eventFilter(watched, event);
}

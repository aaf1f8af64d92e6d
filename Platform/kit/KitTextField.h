#pragma once

#include "kit/KitView.h"

#include <QFont>

class KitTextFieldDelegate;
class QLineEdit;

// A one-line editable text of the touch-style views, vertically centred,
// with an optional placeholder and a font that can shrink to fit the width.
class KitTextField : public KitView
{
    Q_OBJECT
public:
    explicit KitTextField(const QRectF &frame = QRectF());

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    const KitColor &textColor() const { return m_textColor; }
    void setTextColor(const KitColor &color);
    Qt::Alignment textAlignment() const;
    void setTextAlignment(Qt::Alignment alignment);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size);
    // Stored for the callers that set it; Qt line edits do not autocorrect.
    bool autocorrection() const { return m_autocorrection; }
    void setAutocorrection(bool on) { m_autocorrection = on; }

    KitTextFieldDelegate *delegate() const { return m_delegate; }
    void setDelegate(KitTextFieldDelegate *delegate) { m_delegate = delegate; }

    void becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;
    // The font size in use after shrinking.
    double effectiveFontSize() const;

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitFont();
    void applyTextColor();

    QLineEdit *m_edit = nullptr;
    KitTextFieldDelegate *m_delegate = nullptr;
    QFont m_font;
    KitColor m_textColor;
    double m_minimumFontSize = 0;
    bool m_adjusts = false;
    bool m_autocorrection = true;
};

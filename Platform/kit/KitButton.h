/*
 * Declares a control that adds an image and a title to the background its base class draws. Both
 * are stored per state and looked up anew at each repaint, so a change of state needs no copying
 * here.
 */
#pragma once

#include "kit/KitContentMode.h"
#include "kit/KitControl.h"

#include <QFont>

// A push button: background image, image and title per state. A button with
// nothing set draws nothing of its own.
class KitButton : public KitControl
{
    Q_OBJECT
public:
    explicit KitButton(const QRectF &frame = QRectF());

    void setImage(const QImage &image, int state);
    QImage imageForState(int state) const;
    void setTitle(const QString &title, int state);
    QString titleForState(int state) const;
    void setTitleColor(const KitColor &color, int state);
    KitColor titleColorForState(int state) const;
    const QFont &titleFont() const { return m_font; }
    void setTitleFont(const QFont &font);
    KitContentMode contentMode() const { return m_mode; }
    void setContentMode(KitContentMode mode);

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;

private:
    // Defined in the source file, so its uses have to stay there.
    template<typename T>
    static T forState(const QHash<int, T> &values, int state);

    // The keys are state masks: an entry can be for one state or for a combination of them.
    QHash<int, QImage> m_images;
    QHash<int, QString> m_titles;
    QHash<int, KitColor> m_titleColors;
    QFont m_font;
    KitContentMode m_mode = KitContentMode::Center;
};

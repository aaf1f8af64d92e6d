#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

class QColorDialog;
class SCColorWellDelegate;

// A colour well: a swatch of its colour that, when clicked, first tells its
// delegate and then opens the one colour panel of the program for itself.
// While a well is the panel's, every colour picked in the panel becomes the
// well's colour and is reported through colorChanged. One panel serves every
// well; the panel follows the last well clicked.
class SCColorWell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SCColorWell(const QRectF &frame = QRectF(), QWidget *parent = nullptr);
    ~SCColorWell() override;

    QColor color() const { return m_color; }
    // Shows the colour without reporting it.
    void setColor(const QColor &color);

    // Not owned; none by default.
    SCColorWellDelegate *delegate() const { return m_delegate; }
    void setDelegate(SCColorWellDelegate *delegate) { m_delegate = delegate; }

    // Whether the panel is this well's.
    bool isActive() const;
    // Opens the panel for this well, as a click does after the delegate.
    void activate();

    // The one colour panel; none until a well opened it.
    static QColorDialog *sharedColorPanel();
    static void closeSharedColorPanel();

Q_SIGNALS:
    // The user picked a colour in the panel for this well.
    void colorChanged(SCColorWell *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    void panelColorChanged(const QColor &color);

    QColor m_color = Qt::white;
    SCColorWellDelegate *m_delegate = nullptr;
};

#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

// Keeps a view tied to the four edges of its parent, following every resize
// of the parent. Each constant is added to the parent's edge as it stands:
// the view's left and top are the parent's plus `left` and `top`, its right
// and bottom edges the parent's plus `right` and `bottom`, so positive right
// and bottom constants reach beyond the parent. The anchor belongs to the
// view and ends with it.
class ViewAnchor : public QObject
{
    Q_OBJECT
public:
    static ViewAnchor *pin(QWidget *view, const QMargins &constants);

    // The view's geometry inside a parent of the size.
    static QRect geometryInParent(const QSize &parentSize, const QMargins &constants);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ViewAnchor(QWidget *view, const QMargins &constants);
    void apply();

    QWidget *m_view;
    QMargins m_constants;
};

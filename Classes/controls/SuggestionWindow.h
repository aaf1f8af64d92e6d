#pragma once

#include "ui/PopupWindow.h"

#include <QPointer>

// The window of the suggestion popup: a popup that never takes the
// keyboard, floating under the field it serves. `parentElement` is the
// field, for assistive tools that ask what the popup belongs to.
class SuggestionWindow : public PopupWindow
{
    Q_OBJECT
public:
    explicit SuggestionWindow(QWidget *over = nullptr);

    QWidget *parentElement() const { return m_parentElement.data(); }
    void setParentElement(QWidget *element);

private:
    QPointer<QWidget> m_parentElement;
};

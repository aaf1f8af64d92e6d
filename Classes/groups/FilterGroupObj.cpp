#include "groups/FilterGroupObj.h"

#include "kit/KitTextField.h"

#include <QComboBox>

FilterGroupObj::~FilterGroupObj()
{
    setTextField(nullptr);
    setPopupSend(nullptr);
}

void FilterGroupObj::setTextField(KitTextField *textField)
{
    if (m_textField == textField)
        return;
    // Deleting a widget also takes it out of the view that shows it.
    delete m_textField.data();
    m_textField = textField;
}

void FilterGroupObj::setPopupSend(QComboBox *popupSend)
{
    if (m_popupSend == popupSend)
        return;
    delete m_popupSend.data();
    m_popupSend = popupSend;
}

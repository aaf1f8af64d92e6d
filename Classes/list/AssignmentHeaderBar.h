#pragma once

#include "controls/SCGradiantView.h"
#include "controls/SCButtonAction.h"
#include "controls/SCButtonImage.h"
#include "controls/SCTextField.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The header bar of assignment mode and the mailing review above the list:
// the mode's title, Done (the window's default button), and the all-on and
// all-off buttons with their caption. Built once, then shown and hidden; the
// list panel places it.
class AssignmentHeaderBar : public QObject
{
    Q_OBJECT
public:
    enum Tag { AllOnTag = 20, AllOffTag = 21 };

    explicit AssignmentHeaderBar(QObject *parent = nullptr);
    ~AssignmentHeaderBar() override;

    std::function<void()> donePressed;
    std::function<void(bool allOn)> allOnOffPressed;

    // Builds the bar in the window's content view on the first call, shows
    // it on every call, with the title.
    void show(QWidget *contentView, const QString &title);
    void hide();
    bool isShown() const;
    void setAllOnOffEnabled(bool enabled);
    // The all-on and all-off buttons with their label (shown by show()).
    void setAllOnOffShown(bool shown);
    // Titles and colours of the all buttons for the zoom step and appearance.
    void arrangeButtonOnOff(qint64 sizeValueList, bool dark);

    SCGradiantView *viewHeader() const { return m_viewHeader; }
    SCButtonAction *buttonHeaderDone() const { return m_buttonHeaderDone; }
    SCTextField *textHeader() const { return m_textHeader; }
    SCTextField *textChangeAll() const { return m_textChangeAll; }
    SCButtonImage *buttonAllOn() const { return m_buttonAllOn; }
    SCButtonImage *buttonAllOff() const { return m_buttonAllOff; }

private:
    void build(QWidget *contentView);

    QPointer<SCGradiantView> m_viewHeader;
    QPointer<SCButtonAction> m_buttonHeaderDone;
    QPointer<SCTextField> m_textHeader;
    QPointer<SCTextField> m_textChangeAll;
    QPointer<SCButtonImage> m_buttonAllOn;
    QPointer<SCButtonImage> m_buttonAllOff;
};

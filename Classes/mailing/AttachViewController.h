#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class SCPhotoFrameView;

// One entry of the attachment pool in the attachments window: its file
// name, size and date, in the chosen or not-chosen frame; a click on the row
// toggles the choice, the arrows move a chosen row, the button removes the
// entry from the pool. The window handles the requests.
class AttachViewController : public QWidget
{
    Q_OBJECT
public:
    AttachViewController(qint64 number, bool selected, QWidget *parent = nullptr);

    qint64 parmNumber() const { return m_parmNumber; }
    bool parmSelected() const { return m_parmSelected; }
    void setParmSelected(bool selected);
    bool parmEditable() const { return m_parmEditable; }
    void setEditable(bool editable);
    void buttonUpDownHidden(bool hidden);
    QString fileName() const { return m_fileName; }

    // Name, size and date from the pool; "n/a (file not existing)!!" when
    // the copy is missing.
    void displayAttach();
    void updateFileInfo();

    QLabel *labelFileInfo() const { return m_labelFileInfo; }
    QPushButton *buttonUp() const { return m_buttonUp; }
    QPushButton *buttonDown() const { return m_buttonDown; }
    QPushButton *buttonRemove() const { return m_buttonRemove; }

Q_SIGNALS:
    void selectionChanged(AttachViewController *row);
    void moveRequested(AttachViewController *row, bool up);
    void removeRequested(AttachViewController *row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateButtons();

    qint64 m_parmNumber = 0;
    bool m_parmSelected = false;
    bool m_parmEditable = true;
    bool m_upDownHidden = false;
    QString m_fileName;
    SCPhotoFrameView *m_frameView = nullptr;
    QLabel *m_labelFileName = nullptr;
    QLabel *m_labelFileInfo = nullptr;
    QPushButton *m_buttonUp = nullptr;
    QPushButton *m_buttonDown = nullptr;
    QPushButton *m_buttonRemove = nullptr;
};

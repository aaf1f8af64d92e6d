#pragma once

#include "mailing/PoolItemView.h"

#include <QString>

class QLabel;
class QPushButton;

// One entry of the attachment pool in the attachments window: its file
// name, size and date, in the chosen or not-chosen frame; a click on the row
// toggles the choice, the arrows move a chosen row, the button removes the
// entry from the pool.
class AttachViewController : public PoolItemView
{
    Q_OBJECT
public:
    AttachViewController(qint64 number, bool selected, QWidget *parent = nullptr);

    QString fileName() const { return m_fileName; }

    // Name, size and date from the pool; "n/a (file not existing)!!" when
    // the copy is missing.
    void displayAttach();
    void updateFileInfo();

    QLabel *labelFileInfo() const { return m_labelFileInfo; }
    QPushButton *buttonUp() const { return m_buttonUp; }
    QPushButton *buttonDown() const { return m_buttonDown; }
    QPushButton *buttonRemove() const { return m_buttonRemove; }

protected:
    void updateButtons() override;
    bool clickChooses(const QPointF &point) const override;

private:
    QString m_fileName;
    QLabel *m_labelFileName = nullptr;
    QLabel *m_labelFileInfo = nullptr;
    QPushButton *m_buttonUp = nullptr;
    QPushButton *m_buttonDown = nullptr;
    QPushButton *m_buttonRemove = nullptr;
};

#pragma once

#include "kit/KitTextField.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

// One row of a source section of the group lists: a group, or the source's
// row of contacts in no group ("none" + container identifier).
//
// The row owns the widgets made for it, its name field and its To/Cc/Bcc
// pop-up, wherever they are shown: when the row goes, they go with it, so
// no field or pop-up of a discarded list stays on screen. Rows are shared
// between the dialog's lists, never copied.
class FilterGroupObj
{
public:
    FilterGroupObj() = default;
    ~FilterGroupObj();
    FilterGroupObj(const FilterGroupObj &) = delete;
    FilterGroupObj &operator=(const FilterGroupObj &) = delete;

    // A store group identifier, an own group's "vd%ld", "none" + container
    // identifier for the no-group row, or empty for a name entry added while
    // editing.
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId) { m_groupId = groupId; }
    QString nameGroup() const { return m_nameGroup; }
    void setNameGroup(const QString &nameGroup) { m_nameGroup = nameGroup; }
    qint64 countMembers() const { return m_countMembers; }
    void setCountMembers(qint64 countMembers) { m_countMembers = countMembers; }
    // The groups of an e-mail mailing: 1 To, 2 Cc, 3 Bcc; 0 until set.
    qint64 toCcBcc() const { return m_toCcBcc; }
    void setToCcBcc(qint64 toCcBcc) { m_toCcBcc = toCcBcc; }
    // False marks a group the user deleted while editing, until Save or Cancel.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // The row is ticked.
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The no-group row of a source that accepts groups.
    bool without() const { return m_without; }
    void setWithout(bool without) { m_without = without; }

    // The editable name while group names are edited; owned.
    KitTextField *textField() const { return m_textField.data(); }
    void setTextField(KitTextField *textField);
    // The To/Cc/Bcc choice of a mailing's group; owned.
    QComboBox *popupSend() const { return m_popupSend.data(); }
    void setPopupSend(QComboBox *popupSend);

private:
    QString m_groupId = QStringLiteral("");
    QString m_nameGroup = QStringLiteral("");
    qint64 m_countMembers = 0;
    qint64 m_toCcBcc = 0;
    bool m_active = true;
    bool m_selected = false;
    bool m_without = false;
    QPointer<KitTextField> m_textField;
    QPointer<QComboBox> m_popupSend;
};

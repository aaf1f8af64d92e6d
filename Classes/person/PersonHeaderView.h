#pragma once

#include "kit/KitView.h"

#include <QPointer>
#include <QRectF>
#include <QString>

class KitButton;
class KitLabel;
class ListView;
class PersonHeaderDelegate;
class PersonObj;
class ToolBox;

// The header block at the top of a person pane: the round photo of the
// contact, centred, and in browse mode the name with nickname, job,
// department and company below it. Built once from what it was given; a
// pane that changes person, mode or zoom makes a new one.
class PersonHeaderView : public KitView
{
    Q_OBJECT
public:
    // mode 0 browses; any other value edits (1 a new contact, 2 editing).
    PersonHeaderView(double width, qint64 mode, const PersonObj *personObj, ListView *tableView,
                     PersonHeaderDelegate *delegate, ToolBox *toolBox);

    // Builds the content and sets the view's own frame; call once.
    void buildHeader();

    double mainWidth() const { return m_mainWidth; }
    qint64 mode() const { return m_mode; }
    KitButton *photoButton() const { return m_photoButton; }
    KitLabel *nameLabel() const { return m_nameLabel; }
    KitLabel *detailsLabel() const { return m_detailsLabel; }
    // The image the photo shows: the person's photo, or the placeholder of
    // a person or a company.
    QString placeholderName() const { return m_placeholderName; }

    // The geometry, without views.
    static double photoSide(qint64 sizeValueList) { return 2.0 * double(sizeValueList) + 68; }
    static QRectF photoFrame(double mainWidth, qint64 sizeValueList, qint64 mode);
    static double nameFontSize(qint64 sizeValueList);
    // The ring behind the photo in the light appearance.
    static QRectF ringFrame(const QRectF &photo, bool retina);
    // Nickname in typographic quotes, job title and department, and the
    // company when the person has a name of their own; one per line.
    static QString detailsText(const QString &nickname, const QString &jobTitle, const QString &department,
                               const QString &company, const QString &firstName, const QString &lastName);

private:
    double addPhotoBlock();
    double addNameBlock(double top);

    ToolBox *m_toolBox = nullptr;
    PersonHeaderDelegate *m_delegate = nullptr;
    QPointer<ListView> m_tableView;
    const PersonObj *m_personObj = nullptr;
    double m_mainWidth = 0;
    qint64 m_mode = 0;
    KitButton *m_photoButton = nullptr;
    KitLabel *m_nameLabel = nullptr;
    KitLabel *m_detailsLabel = nullptr;
    QString m_placeholderName;
};

#pragma once

#include "mailing/DetailViewController.h"
#include "mailing/RecipientDetail.h"
#include "mailing/TableMailingObj.h"

#include <QObject>
#include <QPointer>

#include <memory>

class KitView;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The recipient detail pane in the right pane of the main window during a
// mailing review: the person's header, its contact's e-mail addresses (the
// chosen ones highlighted, each with its To/Cc/Bcc in its own row, so it
// scrolls with it), the recipient's addresses the contact lacks, and the
// buttons for the automatic choice, the group membership editor, deleting
// a not-found recipient, creating a contact for it or adding its addresses.
class DetailViewControllerImpl : public QObject, public DetailViewController
{
    Q_OBJECT
public:
    explicit DetailViewControllerImpl(QObject *parent = nullptr);
    ~DetailViewControllerImpl() override;

    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    void setParmMode(qint64 parmMode) override { m_parmMode = parmMode; }
    void setTableMailingObj(const TableMailingObj &tableMailingObj) override { m_mailing = tableMailingObj; }
    // Also the person of a pane already built (new memberships, say).
    void setPersonObj(const PersonObj &personObj) override;
    PersonObj personObj() const override;
    void setRecipientReview(RecipientReview *review) override { m_review = review; }
    // Builds the pane on first use.
    KitView *view() const override;

    void arrangeDetail() override;
    void zoomChanged() override;
    void changeThemeDetail(bool withoutRebuild) override;
    void updateLabelGroups() override;
    void buttonPhotoPressed() override {}
    void buttonPrintPressed() override {}

    RecipientDetail *detail() const { return m_detail.get(); }
    // The buttons, for tests.
    QPushButton *automaticButton() const { return m_automatic; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *addToButton() const { return m_addTo; }
    QPushButton *deleteButton() const { return m_delete; }
    QLabel *groupsLabel() const { return m_groups; }
    // The To/Cc/Bcc choice of a found row; none when the row shows none.
    QComboBox *popupOfFoundRow(int row) const;

    void buttonAutomaticPressed();
    void buttonDeletePressed();
    void buttonCreatePressed();
    void buttonAddToPressed();
    void reportContactWrite(const QString &title, const std::optional<QString> &error, const QString &failureForm);
    void buttonGroupDetailPressed();
    void rowClicked(bool found, int row);

private:
    void build() const;
    void reload();
    QWidget *makeRow(const RecipientDetail::Row &row, bool found, int index);
    void sendToList(const QString &word);
    QWidget *sheetWindow() const;

    ToolBox *m_toolBox = nullptr;
    RecipientReview *m_review = nullptr;
    qint64 m_parmMode = 0;
    TableMailingObj m_mailing;
    PersonObj m_person;
    mutable std::unique_ptr<RecipientDetail> m_detail;
    mutable QPointer<KitView> m_view;
    QLabel *m_name = nullptr;
    QLabel *m_groups = nullptr;
    QPushButton *m_groupButton = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_automatic = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_addTo = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<QComboBox *> m_popups;
};

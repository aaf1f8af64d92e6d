// The card's header (person header, buttons), the buttons' states for a
// read-only address book and a contact just created, and Tab out of a label.

#include "../support/PersonCardFixture.h"
#include "../support/PersonTestSupport.h"

#include "contactstore/ContactStore.h"
#include "kit/KitButton.h"
#include "kit/KitLabel.h"
#include "kit/KitTextField.h"
#include "controls/ListView.h"
#include "person/PersonHeaderView.h"
#include "person/PersonCardController.h"
#include "person/PersonCardTable.h"
#include "controls/SCSegmentedControlTB.h"
#include "controls/SCTextField.h"
#include "controls/SCTextFieldResponder.h"
#include "EventLoop.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/mount.h>

namespace {

using S = PersonCardSections;
const QString defaultFolder = QStringLiteral("default");
const QString archiveFolder = QStringLiteral("archive");

// A folder made read-only as a user meets it: mounted read-only onto itself
// where the test may mount (root, which ignores permission bits for real
// writes), else by its permission bits.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        // Linux ignores the read-only flag on the first bind mount, so the folder is bound onto
        // itself first and then remounted read-only. MS_BIND in the second call limits the change
        // to this one mount instead of the whole file system.
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            if (::mount(nullptr, m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
                m_mounted = true;
                return;
            }
            ::umount(m_path.constData());
        }
        // Reached when either mount call fails; a bind mount that could not be made read-only has
        // been undone by then. The write bit is left out, while the execute bit keeps the folder
        // open for lookups.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Undoes whichever way the constructor took. The permission branch does not bring back the
    // earlier bits, it gives the owner full access.
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount(m_path.constData());
        else
            QFile::setPermissions(QFile::decodeName(m_path),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QByteArray m_path;
    // True only after both mount calls succeeded, so the destructor unmounts nothing that this
    // object did not mount.
    bool m_mounted = false;
};

class PersonCardHeaderTest : public PersonCardFixture
{
protected:
    // Gives null when the table has no header or one of another type. The tests ask again after a
    // mode change instead of keeping the old pointer.
    PersonHeaderView *header(PersonCardController &c)
    {
        return qobject_cast<PersonHeaderView *>(c.table().tableView()->tableHeaderView());
    }
    // Collects labels at every depth below the header, which must exist: the result of header() is
    // not checked here.
    QStringList headerTexts(PersonCardController &c)
    {
        QStringList texts;
        for (KitLabel *label : header(c)->findChildren<KitLabel *>())
            texts.append(label->text());
        return texts;
    }
};

TEST_F(PersonCardHeaderTest, BrowseShowsNameDetailsAndPlaceholderEditShowsTheAddPhotoCaption)
{
    PersonCardController &c = openCard(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder), S::Browse);
    PersonHeaderView *browse = header(c);
    ASSERT_NE(browse, nullptr);
    ASSERT_NE(browse->detailsLabel(), nullptr);
    EXPECT_EQ(browse->nameLabel()->text(), QStringLiteral("Dr. Anna Maria Weber"));
    EXPECT_EQ(browse->detailsLabel()->text(), QStringLiteral("“Annie”\nChemist - Research\nWeber & Partner"));
    // No photo of her own: the person placeholder, which takes no click.
    EXPECT_EQ(browse->placeholderName(), QStringLiteral("photoFramelessMac"));
    EXPECT_TRUE(browse->photoButton()->isHidden());
    EXPECT_FALSE(headerTexts(c).contains(QStringLiteral("Add photo")));

    c.buttonEditPressed();
    vendaro::test::spin(20);
    PersonHeaderView *edit = header(c);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nameLabel(), nullptr) << "the names are rows while editing";
    EXPECT_TRUE(headerTexts(c).contains(QStringLiteral("Add photo")));
    EXPECT_FALSE(edit->photoButton()->isHidden());
    // The group names keep clear of Cancel.
    auto *groups = c.viewHeader()->findChild<SCTextField *>();
    ASSERT_NE(groups, nullptr);
    EXPECT_FALSE(groups->geometry().intersects(c.buttonCancel()->geometry()));
    // The name form switch sits under the photo, inside the header.
    EXPECT_EQ(c.segControlName()->parentWidget(), edit);
    EXPECT_GE(c.segControlName()->y(), edit->photoButton()->frame().bottom());
    // The switch is a child of the header, so its geometry counts from the header's top and can be
    // held against the header's height.
    EXPECT_LE(c.segControlName()->geometry().bottom(), edit->frame().height());
}

TEST_F(PersonCardHeaderTest, AReadOnlyBookOffersNeitherEditNorDeleteAndAFailedEditSaysEdit)
{
    {
        // The inner block limits the read-only state: the destructor makes the folder writable at
        // the closing brace, before the rescan and the second card.
        ReadOnlyFolder readOnly(root + QLatin1Char('/') + archiveFolder);
        box->cnContactStore()->rescan();
        PersonCardController &c = openCard(listPerson(QStringLiteral("otto-kraus-0003"), archiveFolder), S::Browse);
        EXPECT_FALSE(c.buttonEdit()->isHidden());
        EXPECT_FALSE(c.buttonEdit()->isEnabled());
        EXPECT_TRUE(c.buttonEdit()->toolTip().contains(QStringLiteral("read-only")));

        // Reached anyway (as the contact sheet's Edit would): Delete is off
        // for the same reason, and a save fails as an edit.
        c.buttonEditPressed();
        vendaro::test::spin(20);
        ASSERT_NE(c.buttonDelete(), nullptr);
        EXPECT_FALSE(c.buttonDelete()->isHidden());
        EXPECT_FALSE(c.buttonDelete()->isEnabled());
        EXPECT_EQ(c.buttonDelete()->toolTip(), c.buttonEdit()->toolTip());
        const S &s = c.state().sections;
        // The layout pass creates the cells, without which there would be no text field to ask
        // for.
        c.table().tableView()->layoutIfNeeded();
        KitTextField *first = c.table().textFieldForIndexPath(IndexPath::indexPathForRow(s.rowNameFirst, s.sectionName));
        ASSERT_NE(first, nullptr);
        // Focus and key events go to the QLineEdit inside the KitTextField, because that is the
        // widget that takes the typing.
        QLineEdit *line = first->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // A change is needed before saving: Save is disabled on an unchanged card, and click()
        // does nothing on a disabled button.
        QTest::keyClicks(line, QStringLiteral("x"));
        vendaro::test::spin(10);
        c.buttonSave()->click();
        vendaro::test::spin(20);
        ASSERT_EQ(alerts.size(), 1);
        // The bar is part of the comparison, so a longer heading that merely starts with the same
        // words fails too.
        EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Edit Contact|"))) << alerts.first().toStdString();
        EXPECT_EQ(c.parmMode(), S::Edit);
        // Cancel drops the typed x and leaves edit mode, so the next card opens without a pending
        // edit that cannot be saved.
        c.buttonCancelPressed();
        vendaro::test::spin(10);
    }
    // Writable again: the next card of the book offers both.
    box->cnContactStore()->rescan();
    PersonCardController &c = openCard(listPerson(QStringLiteral("otto-kraus-0003"), archiveFolder), S::Edit);
    EXPECT_TRUE(c.buttonDelete()->isEnabled());
    // The read-only reason must be gone as well, not just the disabled state.
    EXPECT_TRUE(c.buttonDelete()->toolTip().isEmpty());
}

TEST_F(PersonCardHeaderTest, ANewContactOnceSavedOffersDelete)
{
    PersonObj fresh;
    fresh.setNrType(1);
    fresh.setBirthday(DateObj());
    fresh.setPersonId(QStringLiteral("6C0E4C1B-7A2F-4F1D-8B62-3D4E5F6A7B8C"));
    PersonCardController &c = openCard(fresh, S::New);
    // For a new contact the Delete button does not exist at all, whereas a read-only book shows it
    // disabled. Callers have to check for null first.
    EXPECT_EQ(c.buttonDelete(), nullptr);
    const S &s = c.state().sections;
    KitTextField *last = c.table().textFieldForIndexPath(IndexPath::indexPathForRow(s.rowNameLast, s.sectionName));
    ASSERT_NE(last, nullptr);
    QLineEdit *line = last->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("Neumann"));
    vendaro::test::spin(10);
    c.buttonSave()->click();
    vendaro::test::spin(20);
    // Stops the test if the save failed, since all that follows needs a stored contact.
    ASSERT_EQ(c.parmMode(), S::Browse);
    // Only the last name was typed, so the shown name must be that word alone, with no space left
    // over from the empty first name.
    EXPECT_EQ(header(c)->nameLabel()->text(), QStringLiteral("Neumann"));

    // Editing the contact just made offers Delete, without choosing it again.
    c.buttonEdit()->click();
    vendaro::test::spin(20);
    ASSERT_NE(c.buttonDelete(), nullptr);
    EXPECT_FALSE(c.buttonDelete()->isHidden());
    EXPECT_TRUE(c.buttonDelete()->isEnabled());
    // The id is read from the saved card, not taken from the one set above, so the test also holds
    // if saving assigns another. It is read before the delete, while the card still has the
    // person.
    const QString file = c.state().personObj.personId();
    c.buttonDelete()->click();
    ASSERT_TRUE(answerSheet(QStringLiteral("Delete")));
    // The lookup gives an optional; having no value means that the store no longer knows the
    // contact.
    EXPECT_FALSE(box->cnContactStore()->unifiedContactWithIdentifier(file, allContactKeysMask()).has_value());
    EXPECT_TRUE(list.calls.contains(QStringLiteral("remove")));
}

TEST_F(PersonCardHeaderTest, TabInACustomLabelGoesToItsOwnValue)
{
    PersonCardController &c = openCard(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder), S::Edit);
    vendaro::test::spin(20);
    const S &s = c.state().sections;
    // The second row shows that Tab stays in its own row: a jump to the first phone's value would
    // pass for row 0 and fail for row 1.
    for (const qint64 r : {0, 1}) {
        const IndexPath path = IndexPath::indexPathForRow(r, s.sectionPhone);
        c.table().tableView()->scrollToRowAtIndexPath(path, ListView::ScrollPositionNone, false);
        c.table().tableView()->layoutIfNeeded();
        SCTextFieldResponder *label = c.table().suggestionTvForIndexPath(path);
        ASSERT_NE(label, nullptr);
        label->setFocus();
        // The field already holds a label, and typed keys would be added to it.
        label->clear();
        QTest::keyClicks(label, QStringLiteral("Office"));
        vendaro::test::spin(10);
        QTest::keyClick(label, Qt::Key_Tab);
        vendaro::test::spin(20);
        KitTextField *value = c.table().textFieldForIndexPath(path);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), value->findChild<QLineEdit *>()) << "row " << r;
        // Typed as Office, the custom label reaches the person as office, in lower case.
        EXPECT_EQ(c.state().personObj.arrayPhone().at(r).label(), QStringLiteral("office"));
    }
}

} // namespace

/*
 * Fills the table of a person's card and runs it, for browsing as well as for editing. The list
 * view asks it for rows, heights and cells; it looks up each index path in the section layout of
 * the shared state, finds the person's record for that place and builds the cell, with editors
 * laid over it in editing mode. Editors carry their place as an object name and properties, so
 * what is typed goes straight into the record at that place, and focus moves are worked out from
 * places instead of widget pointers. A change to a record ends with a call of the host's
 * handleButtonSave. When date blocks come or go, the state's sectionsAndRows has to run before
 * reloadData, because the table reads their sections and rows from that layout.
 */
#include "person/PersonCardTable.h"

#include "core/GlobalLoc.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "kit/KitFont.h"
#include "kit/KitLabel.h"
#include "kit/KitSwitch.h"
#include "kit/KitTextField.h"
#include "controls/CellBuilders.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"
#include "person/BirthdayBox.h"
#include "person/PersonCardDates.h"
#include "person/PersonCardEdits.h"
#include "person/PersonCardState.h"
#include "person/PersonCardTableHost.h"
#include "person/PersonDateEditor.h"
#include "contactstore/StoreLabels.h"
#include "controls/SCTextFieldResponder.h"

#include "core/DateUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

using Control = PersonCardFocus::Control;

// Tags inside a cell: the builders' title and text labels.
constexpr qint64 titleTag = 1;
constexpr qint64 textTag = 2;
// Space above and below a block of several lines (an address, a note), so
// that its text keeps clear of the row's borders.
constexpr double blockMargin = 6;

// Object names of the editors inside a cell.
const char *const nameFieldName = "personNameField";
// An editor with this name also carries the properties "section" and "row". The typing handlers
// and controlOfWidget read them back, so name and properties have to be set together.
const char *const valueFieldName = "personValueField";
const char *const labelFieldName = "personLabelField";
const char *const dateEditorName = "personDateEditor";
// Like the date editor, a field with this name carries the property "block". The birthday, block
// 0, gets no such field, since its label is fixed.
const char *const dateLabelName = "personDateLabelField";

// Rows of the lists are added with the "other" label.
constexpr int addedEntryFocusDelayMs = 300;
constexpr int addedDateFocusDelayMs = 100;

// The values the list view hands back to tableViewCommitEditingStyleForRowAtIndexPath, where
// insert and delete are told apart.
constexpr qint64 styleNone = 0;
constexpr qint64 styleDelete = 1;
constexpr qint64 styleInsert = 2;
constexpr qint64 disclosureIndicator = 1;

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Answers null when the content has no view with the tag or when that view is no KitLabel, so the
// result is checked before use.
KitLabel *taggedLabel(KitView *content, qint64 tag)
{
    return qobject_cast<KitLabel *>(content->viewWithTag(tag));
}

} // namespace

// The popup asks for labels and stores a chosen one through these two lambdas. Both capture this
// object, which also owns m_suggestions as a member, so they cannot be called after it is gone
// through that member.
PersonCardTable::PersonCardTable(PersonCardState &state, PersonCardTableHost &host, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_host(host)
    , m_suggestions([this](SCTextFieldResponder *field) { return labelsForSuggestion(field); },
                    [this](SCTextFieldResponder *field) { updateLabel(field); })
{
    applyColours();
}

void PersonCardTable::setTableView(ListView *tableView)
{
    m_tableView = tableView;
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void PersonCardTable::reloadData()
{
    if (m_tableView)
        m_tableView->reloadData();
}

qint64 PersonCardTable::currentYear() const
{
    return today().year();
}

// The one place where the current day is read: the current year, the text of an added date and the
// browse texts all take it from here.
QDate PersonCardTable::today() const
{
    return QDate::currentDate();
}

// With the tool box in editing, the height follows its filter row. Otherwise it grows by 2 for
// each step of the list size: size 4, also used without a tool box, gives 2 * 4 + 34 = 42, and
// size 2 gives 38 plus 1, so 39.
double PersonCardTable::determineRowHeight() const
{
    ToolBox *box = m_state.toolBox;
    if (box && box->isEditing())
        return box->heightFilterRow() + 5;
    const qint64 size = box ? box->sizeValueList() : 4;
    double height = double(2 * size + 34);
    if (size == 2)
        height += 1;
    return height;
}

// The tint is worked out once and kept, so a change of dark mode needs another call before the
// cells are built again. It is black, stronger in dark mode because a faint one would hardly show
// on a dark cell.
void PersonCardTable::applyColours()
{
    const bool dark = m_state.toolBox && m_state.toolBox->darkMode();
    m_colorUiTextFieldBack = KitColor::fromComponents(0, 0, 0, dark ? 0.3 : 0.02);
}

// --- records by position ------------------------------------------------------------

QList<LVObj> *PersonCardTable::arrayForSection(qint64 section)
{
    const PersonCardSections &s = m_state.sections;
    PersonObj &p = m_state.personObj;
    // Without this test a negative section could match a section field that is negative itself,
    // and a list would be answered for a row that does not exist.
    if (section < 0)
        return nullptr;
    if (section == s.sectionPhone)
        return &p.arrayPhone();
    if (section == s.sectionEmail)
        return &p.arrayEmail();
    if (section == s.sectionUrl)
        return &p.arrayUrl();
    if (section == s.sectionAddress)
        return &p.arrayAddress();
    if (section == s.sectionSocial)
        return &p.arraySocial();
    if (section == s.sectionIM)
        return &p.arrayIM();
    // Null says that the section holds no labelled values; deleteRow relies on it to go on to the
    // date blocks.
    return nullptr;
}

// The row after the last entry finds nothing: with two phones, rows 0 and 1 answer an entry and
// row 2 null. Cell building and clicks take that null as the sign of an add row. The pointer leads
// into the person's own list and must not be kept across an append or a removal.
LVObj *PersonCardTable::lvObjForIndexPath(const IndexPath &indexPath)
{
    QList<LVObj> *list = arrayForSection(indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= list->size())
        return nullptr;
    return &(*list)[indexPath.row];
}

// Block 0 is the birthday and block n the further date at index n - 1. With two further dates,
// blocks 1 and 2 answer a date and block 3 null. The pointer is good only until the list of dates
// or the birthday is changed.
DateObj *PersonCardTable::dateObjForDD(qint64 block)
{
    PersonObj &p = m_state.personObj;
    if (block == 0)
        return p.birthday() ? &*p.birthday() : nullptr;
    if (block < 1 || block > p.arrayDates().size())
        return nullptr;
    return &p.arrayDates()[block - 1];
}

// Addresses, social profiles and messaging addresses have no kind of their own here and share
// Other, which decides both the labels offered and how a typed label is stored.
PersonCardLabels::Kind PersonCardTable::kindOfSection(qint64 section) const
{
    const PersonCardSections &s = m_state.sections;
    if (section == s.sectionPhone)
        return PersonCardLabels::Kind::Phone;
    if (section == s.sectionEmail)
        return PersonCardLabels::Kind::Email;
    if (section == s.sectionUrl)
        return PersonCardLabels::Kind::Url;
    return PersonCardLabels::Kind::Other;
}

// --- data source ------------------------------------------------------------------

qint64 PersonCardTable::numberOfSectionsInTableView(ListView *)
{
    return m_state.sections.counterSections;
}

qint64 PersonCardTable::tableViewNumberOfRowsInSection(ListView *, qint64 section)
{
    return m_state.sections.numberOfRowsInSection(section, m_state.personObj);
}

QString PersonCardTable::tableViewTitleForHeaderInSection(ListView *, qint64)
{
    return QString();
}

// As the headers have no title, this height is just the gap between two sections.
double PersonCardTable::tableViewHeightForHeaderInSection(ListView *, qint64)
{
    return 25;
}

double PersonCardTable::tableViewHeightForFooterInSection(ListView *, qint64)
{
    return 0;
}

// A null string tells tableViewCellForRowAtIndexPath to build a new cell without asking the view
// for a used one. In editing mode only the notes row gets a name, since it holds no editor.
QString PersonCardTable::reuseIdentifier(const IndexPath &indexPath) const
{
    const PersonCardSections &s = m_state.sections;
    // Rows with editors are made for their row alone: their editors belong
    // to one entry of the record.
    if (m_state.isEditingMode() && indexPath.section != s.sectionNotes)
        return QString();
    QString identifier = QStringLiteral("Cell");
    if (indexPath.section == s.sectionDates)
        identifier = QStringLiteral("cell-dates");
    else if (indexPath.section == s.sectionAddress)
        identifier = QStringLiteral("cell-address");
    else if (indexPath.section == s.sectionPhone || indexPath.section == s.sectionEmail
             || indexPath.section == s.sectionUrl || indexPath.section == s.sectionSocial
             || indexPath.section == s.sectionIM)
        identifier = QStringLiteral("cell-div-fields");
    else if (indexPath.section == s.sectionNotes)
        identifier = m_state.parmMode == PersonCardSections::Browse ? QStringLiteral("cellNotes1")
                     : m_state.personObj.notes().isEmpty()          ? QStringLiteral("cell1c")
                                                                    : QStringLiteral("cellNotes3");
    // Dark mode and card mode are part of the name, so that a cell built for one look or mode is
    // not handed out in another. A date row in dark mode is called "cell-dates-dm=1-mode="
    // followed by the number of the mode.
    const bool dark = m_state.toolBox && m_state.toolBox->darkMode();
    return identifier + QStringLiteral("-dm=%1-mode=%2").arg(dark ? 1 : 0).arg(m_state.parmMode);
}

// Decides which rows can be added to or deleted, and tableViewCanEditRowAtIndexPath follows it.
// Names, addresses, social profiles, messaging addresses and notes have neither style, so they
// cannot be removed from the table.
qint64 PersonCardTable::editingStyleForRowAtIndexPath(const IndexPath &indexPath) const
{
    const PersonCardSections &s = m_state.sections;
    if (!m_state.isEditingMode())
        return styleNone;
    if (indexPath.section == s.sectionPhone || indexPath.section == s.sectionEmail
        || indexPath.section == s.sectionUrl) {
        // The last row of these sections is the add row. With four rows, row 3 inserts and rows 0
        // to 2 delete.
        const qint64 rows = s.numberOfRowsInSection(indexPath.section, m_state.personObj);
        return indexPath.row == rows - 1 ? styleInsert : styleDelete;
    }
    // A date block has up to three kinds of row. The date itself deletes the whole block and the
    // add row inserts one, while the row of the "without year" switch falls through to no style.
    if (s.isDateSection(indexPath.section)) {
        const qint64 block = s.ddForSection(indexPath.section);
        if (indexPath.row == s.rowDateDate[block])
            return styleDelete;
        if (indexPath.row == s.rowDateAdd[block])
            return styleInsert;
    }
    return styleNone;
}

bool PersonCardTable::tableViewCanEditRowAtIndexPath(ListView *, const IndexPath &indexPath)
{
    return editingStyleForRowAtIndexPath(indexPath) != styleNone;
}

// Runs only for a cell that has just been built. A reused cell keeps what was set here and gets
// nothing but its new index path.
void PersonCardTable::setUpCell(ListCell *cell, const IndexPath &indexPath)
{
    const PersonCardSections &s = m_state.sections;
    if (indexPath.section == s.sectionNotes) {
        cell->setAccessoryType(disclosureIndicator);
        cell->setEditingAccessoryType(disclosureIndicator);
    }
    if (indexPath.section == s.sectionSocial || indexPath.section == s.sectionIM)
        cell->setSelectionStyle(0);
    cell->setEditing(m_tableView && m_tableView->isEditing());
    if (m_tableView && m_tableView->isEditing()) {
        cell->setEditingStyle(editingStyleForRowAtIndexPath(indexPath));
        cell->setTableView(m_tableView);
        cell->setIndexPath(indexPath);
    }
}

// Besides the list view, tableViewHeightForRowAtIndexPath calls this to measure a row and deletes
// the cell afterwards. Building a cell must therefore not rely on the cell ever being shown.
ListCell *PersonCardTable::tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    const QString identifier = reuseIdentifier(indexPath);
    // The null test keeps editing rows away from the pool: their editors hold the section and row
    // of one entry and would write into the wrong one if they turned up elsewhere.
    ListCell *cell = identifier.isNull() ? nullptr : tableView->dequeueReusableCellWithIdentifier(identifier);
    const bool reused = cell != nullptr;
    if (!cell) {
        cell = new ListCell(0, identifier);
        setUpCell(cell, indexPath);
    } else {
        cell->setIndexPath(indexPath);
    }
    const bool dark = m_state.toolBox && m_state.toolBox->darkMode();
    if (dark) {
        cell->setBackgroundColor(PaletteColor::systemGray6Color());
        cell->setSelectedBackgroundColor(PaletteColor::systemGray5Color());
    } else {
        cell->setBackgroundColor(PaletteColor::whiteColor());
        cell->setSelectedBackgroundColor(PaletteColor::colorWithRed(217 / 255.0, 217 / 255.0, 217 / 255.0, 1));
    }
    if (m_state.isEditingMode())
        fillEditCell(cell, indexPath);
    else
        fillBrowseCell(cell, reused, indexPath);
    return cell;
}

void PersonCardTable::fillBrowseCell(ListCell *cell, bool reused, const IndexPath &indexPath)
{
    const PersonCardSections &s = m_state.sections;
    const CellBuilders builders(m_state.toolBox);
    const double height = determineRowHeight();
    const PersonObj &p = m_state.personObj;
    if (indexPath.section == s.sectionDates) {
        // With a birthday, row 0 is the birthday and the further dates move down by one, so row 2
        // shows the date at index 1. Without one, row and index are the same. The access by at()
        // needs the row count of the layout to agree with this.
        const bool birthday = PersonCardSections::hasBirthdayDate(p);
        const qint64 further = birthday ? indexPath.row - 1 : indexPath.row;
        const DateObj &date = (birthday && indexPath.row == 0) ? *p.birthday() : p.arrayDates().at(further);
        const QString shownLabel = TextUtils::textLabel(date.label());
        const BirthdayBox *box = m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr;
        builders.doubleCellView(cell, m_tableView, reused, shownLabel,
                                PersonCardDates::browseText(date, shownLabel, p, box, today()), height, 0);
        return;
    }
    if (indexPath.section == s.sectionNotes) {
        fillNotesCell(cell, reused);
        return;
    }
    const LVObj *entry = lvObjForIndexPath(indexPath);
    if (!entry)
        return;
    const QString title = TextUtils::textLabel(entry->label());
    if (indexPath.section == s.sectionAddress) {
        builders.doubleCellView(cell, m_tableView, reused, title, entry->value(), height, 10);
        padTallBlock(cell, height);
        return;
    }
    // The value is a copy made for display. Phone formatting and the zero-width spaces added below
    // never reach the record, and the editing cell shows the stored value as it is.
    QString value =
        indexPath.section == s.sectionPhone ? TextUtils::formattedPhoneNumber(entry->value()) : entry->value();
    // An address too long for its line breaks after its "@" or a "/",
    // never inside a name: a zero-width space there is a place to break.
    if (indexPath.section == s.sectionEmail)
        value.replace(QLatin1Char('@'), QStringLiteral("@\u200B"));
    else if (indexPath.section == s.sectionUrl)
        value.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    builders.doubleCellView(cell, m_tableView, reused, title, value, height, 0);
}

// Serves both modes. Stored notes are shown as text in either one; only editing with empty notes
// turns the row into an invitation to add some.
void PersonCardTable::fillNotesCell(ListCell *cell, bool reused)
{
    const CellBuilders builders(m_state.toolBox);
    const double height = determineRowHeight();
    const QString notes = m_state.personObj.notes();
    if (!m_state.isEditingMode()) {
        builders.doubleCellView(cell, m_tableView, reused, localized("person-notes"), notes, height, 11);
        padTallBlock(cell, height);
    } else if (!notes.isEmpty()) {
        builders.doubleCellView(cell, m_tableView, reused, localized("person-notes"), notes, height, 13);
        padTallBlock(cell, height);
    } else {
        builders.simpleCellView(cell, m_tableView, reused, localized("person-add-notes"), KitColor(), height, 3);
    }
}

// Moves title and text to the upper margin and leaves their widths and heights alone. The row
// height is computed from the moved frame, so this has to run before
// tableViewHeightForRowAtIndexPath measures the text, and the limit used here has to stay the same
// as the one there.
void PersonCardTable::padTallBlock(ListCell *cell, double rowHeight)
{
    KitView *content = cell->contentView();
    KitLabel *text = taggedLabel(content, textTag);
    // A text of one row's height stays centred in its row.
    if (!text || text->frame().height() <= rowHeight - 1)
        return;
    for (KitLabel *label : {taggedLabel(content, titleTag), text}) {
        if (label)
            label->setFrame(QRectF(label->frame().x(), blockMargin, label->frame().width(), label->frame().height()));
    }
}

void PersonCardTable::fillEditCell(ListCell *cell, const IndexPath &indexPath)
{
    const PersonCardSections &s = m_state.sections;
    const CellBuilders builders(m_state.toolBox);
    const double height = determineRowHeight();
    if (indexPath.section == s.sectionName) {
        fillNameCell(cell, indexPath);
    } else if (indexPath.section == s.sectionNotes) {
        fillNotesCell(cell, false);
    } else if (s.isDateSection(indexPath.section)) {
        cellDates(cell, indexPath, s.ddForSection(indexPath.section));
    } else if (lvObjForIndexPath(indexPath)) {
        fillEntryCell(cell, indexPath);
    } else {
        // There is no entry at this row, so it is an add row. Phone and e-mail have their own
        // wording and the last text serves whatever section remains, which among the sections with
        // an insert style is the web addresses.
        const char *key = indexPath.section == s.sectionPhone   ? "add phone"
                          : indexPath.section == s.sectionEmail ? "add email"
                                                                : "add URL";
        builders.simpleCellView(cell, m_tableView, false, localized(key), KitColor(), height, 4);
    }
}

// The builder lays out a title and an empty text. The text label is then hidden and lends its
// frame to the input field, so the field lines up with the values of the other rows.
void PersonCardTable::fillNameCell(ListCell *cell, const IndexPath &indexPath)
{
    const PersonCardSections &s = m_state.sections;
    const CellBuilders builders(m_state.toolBox);
    const QString title = localized(PersonCardEdits::nameTitleKey(s, indexPath.row).toLatin1().constData());
    builders.doubleCellView(cell, m_tableView, false, title, QString(), determineRowHeight(), 0);
    KitView *content = cell->contentView();
    KitLabel *value = taggedLabel(content, textTag);
    if (!value)
        return;
    value->setHidden(true);
    auto *field = new KitTextField(value->frame().adjusted(0, 0, 1, 0));
    field->setObjectName(QLatin1String(nameFieldName));
    field->setTag(PersonCardSections::valueTag(indexPath.section, indexPath.row));
    // This is how textFieldDidChange and controlOfWidget learn which name part the field edits.
    field->setProperty("row", indexPath.row);
    field->setFont(m_state.toolBox ? m_state.toolBox->fontContent() : field->font());
    field->setAdjustsFontSizeToFitWidth(true);
    field->setTextColor(m_state.toolBox ? KitColor(m_state.toolBox->textColorUiDefault()) : KitColor());
    field->setBackgroundColor(m_colorUiTextFieldBack);
    // The text is set before the delegate, so filling the field cannot reach textFieldDidChange
    // and be taken for a change by the user.
    field->setText(PersonCardEdits::nameText(m_state.personObj.names(), s, indexPath.row));
    field->setDelegate(this);
    content->addSubview(field);
}

// Puts two editors over the labels of the builder: an input field in place of the value and a
// label field exactly over the title. The builder gets empty strings because its labels serve only
// for their frames, font and background.
void PersonCardTable::fillEntryCell(ListCell *cell, const IndexPath &indexPath)
{
    const CellBuilders builders(m_state.toolBox);
    builders.doubleCellView(cell, m_tableView, false, QString(), QString(), determineRowHeight(), 2);
    const LVObj *entry = lvObjForIndexPath(indexPath);
    KitView *content = cell->contentView();
    KitLabel *title = taggedLabel(content, titleTag);
    KitLabel *value = taggedLabel(content, textTag);
    if (!entry || !title || !value)
        return;
    // The label field placed on top is transparent, so the tint that marks it as editable has to
    // come from the title label beneath.
    title->setBackgroundColor(m_colorUiTextFieldBack);
    value->setHidden(true);

    auto *field = new KitTextField(value->frame().adjusted(0, 0, -9, 0));
    field->setObjectName(QLatin1String(valueFieldName));
    field->setTag(PersonCardSections::valueTag(indexPath.section, indexPath.row));
    // Section and row are fixed when the cell is built. Once an entry above is removed, they point
    // one entry too far, which is why deleteRow reloads the table instead of taking out a single
    // row.
    field->setProperty("section", indexPath.section);
    field->setProperty("row", indexPath.row);
    field->setFont(m_state.toolBox ? m_state.toolBox->fontContent() : field->font());
    field->setTextColor(m_state.toolBox ? KitColor(m_state.toolBox->textColorUiDefault()) : KitColor());
    field->setBackgroundColor(m_colorUiTextFieldBack);
    field->setText(entry->value());
    field->setDelegate(this);
    content->addSubview(field);

    auto *label = new SCTextFieldResponder(content);
    label->setObjectName(QLatin1String(labelFieldName));
    label->setProperty("section", indexPath.section);
    label->setProperty("row", indexPath.row);
    label->setFrame(false);
    // The field stands in for the row's title and looks like it.
    label->setFont(title->font());
    label->setText(entry->textLabel());
    label->setPlaceholderText(StoreLabels::localizedStringForLabel(StoreLabels::Other));
    const QRectF frame = title->frame();
    label->setGeometry(frame.toRect());
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    setUpLabelField(label);
    // A child widget added to a parent that is already visible stays hidden in Qt until it is
    // shown explicitly.
    label->show();
}

// Builds one row of a date block, which is an add row, a "without year" switch, or the date with
// its editor and, except for the birthday, a label field.
void PersonCardTable::cellDates(ListCell *cell, const IndexPath &indexPath, qint64 block)
{
    const PersonCardSections &s = m_state.sections;
    const CellBuilders builders(m_state.toolBox);
    const double height = determineRowHeight();
    // Tested before the date is looked up, because the block of an add row need not have a date
    // yet and would end at the null test below.
    if (indexPath.row == s.rowDateAdd[block]) {
        builders.simpleCellView(cell, m_tableView, false,
                                localized(block == 0 ? "person-add-birthday" : "person-add-date"), KitColor(),
                                height, 4);
        return;
    }
    DateObj *date = dateObjForDD(block);
    if (!date)
        return;
    if (indexPath.row == s.rowDateWithoutYear[block]) {
        const qint64 tag = PersonCardSections::switchTag(indexPath.section, indexPath.row);
        // The switch is on only for a date that can be read and has no year. An empty or
        // unreadable text leaves it off, whatever the test for the missing year says.
        builders.switchCellView(cell->contentView(), m_tableView, false, localized("person-without-year"), height,
                                PersonCardDates::dateOfText(date->dateString10()).isValid()
                                    && DateUtils::isDateStringWithoutYear(date->dateString10()),
                                true, [this](KitControl *sender) { switchChanged(qobject_cast<KitSwitch *>(sender)); },
                                tag);
        return;
    }
    // The birthday shows its label as plain text. For the other blocks the title stays empty,
    // since the label field added further down lies over it and would otherwise show two texts at
    // once.
    const QString title = block == 0 ? TextUtils::textLabel(date->label()) : QString();
    // An age is worked out only from a date text of full length, ten characters; anything shorter
    // leaves the space beside the editor empty.
    const QString age = date->dateString10().size() == 10 ? PersonCardDates::textAgeOnly(*date) : QString();
    builders.doubleCellView(cell, m_tableView, false, title, age, height, 2);
    placeDateEditor(cell, indexPath, *date, block);
    if (block == 0)
        return;

    KitView *content = cell->contentView();
    KitLabel *titleLabel = taggedLabel(content, titleTag);
    if (!titleLabel)
        return;
    titleLabel->setBackgroundColor(m_colorUiTextFieldBack);
    auto *label = new SCTextFieldResponder(content);
    label->setObjectName(QLatin1String(dateLabelName));
    label->setProperty("block", block);
    label->setFrame(false);
    label->setFont(titleLabel->font());
    label->setPlaceholderText(StoreLabels::localizedStringForLabel(StoreLabels::Anniversary));
    // A date that carries the "no label" mark gets an empty field, so that the placeholder shows
    // instead of the mark.
    label->setText(date->label() == PersonCardLabels::noLabel ? QString() : TextUtils::textLabel(date->label()));
    label->setGeometry(titleLabel->frame().toRect());
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    setUpLabelField(label);
    label->show();
}

void PersonCardTable::placeDateEditor(ListCell *cell, const IndexPath &, DateObj &date, qint64 block)
{
    KitView *content = cell->contentView();
    KitLabel *age = taggedLabel(content, textTag);
    // Whether the editor has a year is fixed when it is made. That is why switchChanged reloads
    // the table: the row needs a new editor of the other kind.
    const bool withYear = !DateUtils::isDateStringWithoutYear(date.dateString10());
    auto *editor = new PersonDateEditor(withYear, int(currentYear()), content);
    editor->setObjectName(QLatin1String(dateEditorName));
    editor->setProperty("block", block);
    if (m_state.toolBox) {
        QFont font = editor->font();
        font.setPointSizeF(KitFont::pointSize(m_state.toolBox->fontContent()));
        editor->setFont(font);
    }
    editor->showDateText(date.dateString10().size() == 10 ? date.dateString10() : QString(), today());
    const QSize hint = editor->sizeHint();
    const QRectF ageFrame = age ? age->frame() : QRectF(0, 0, 200, determineRowHeight());
    // Centres the editor in the row: a row of 42 and an editor of 24 give an inset of 9. An editor
    // taller than the row would give a negative inset, which is raised to 0.
    const double inset = std::floor((determineRowHeight() - hint.height()) * 0.5);
    editor->setGeometry(QRect(int(ageFrame.x()), int(std::max(0.0, inset)), hint.width(), hint.height()));
    // The age label gives up the editor's width and a gap of 12. From 200, an editor of 110 leaves
    // 78; an editor too wide leaves 0 and not a negative width.
    if (age) {
        // The age stands behind the editor.
        age->setFrame(QRectF(ageFrame.x() + hint.width() + 12, ageFrame.y(),
                             std::max(0.0, ageFrame.width() - hint.width() - 12), ageFrame.height()));
    }
    // Connected after showDateText, so showing the stored date is not reported as a proposal. The
    // captured editor is the sender itself and is therefore alive whenever the lambda runs.
    connect(editor, &PersonDateEditor::proposedDate, this,
            [this, editor](const QDate &proposed) { dateProposed(editor, proposed); });
    editor->show();
}

// --- heights and clicks -------------------------------------------------------------

double PersonCardTable::tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    const double height = determineRowHeight();
    const PersonCardSections &s = m_state.sections;
    // The other rows have a fixed height and skip the cost of building a cell just to measure it.
    if (indexPath.section != s.sectionNotes && indexPath.section != s.sectionAddress)
        return height;
    // Notes and addresses grow with their text: the cell is built to
    // measure it.
    std::unique_ptr<ListCell> cell(tableViewCellForRowAtIndexPath(tableView, indexPath));
    KitLabel *text = cell ? taggedLabel(cell->contentView(), textTag) : nullptr;
    // The same limit as in padTallBlock: a text that was not moved to the upper margin needs no
    // extra height.
    if (!text || text->frame().height() <= height - 1)
        return height;
    // The text begins at the margin of 6, so a text 60 high ends at 66 and the row becomes 72,
    // with equal space above and below.
    return text->frame().bottom() + blockMargin;
}

// Handles clicks, and also the insert control, which passes its add row on to here. Editing puts
// the keyboard into the row, browsing hands the entry to the host for its action.
void PersonCardTable::tableViewDidSelectRowAtIndexPath(ListView *, const IndexPath &indexPath)
{
    const PersonCardSections &s = m_state.sections;
    const bool editing = m_state.isEditingMode();
    if (indexPath.section == s.sectionName) {
        focusControl(Control::name(s, indexPath.row));
    } else if (indexPath.section == s.sectionNotes) {
        m_host.openNotes();
    } else if (indexPath.section == s.sectionPhone || indexPath.section == s.sectionEmail
               || indexPath.section == s.sectionUrl || indexPath.section == s.sectionAddress) {
        const LVObj *entry = lvObjForIndexPath(indexPath);
        // A row without an entry is the add row of its section.
        if (!entry) {
            addEntry(indexPath.section);
        } else if (editing && indexPath.section != s.sectionAddress) {
            makeFirstResponderAfterDelay(Control::value(indexPath.section, indexPath.row));
        } else {
            m_host.actionForSection(indexPath.section, *entry);
        }
    } else if (indexPath.section == s.sectionDates) {
        // In browsing, the dates share this one section and a click on any of them leads here. In
        // editing, each block has a section of its own, handled in the next branch.
        m_host.showBirthdayInCalendar();
    } else if (s.isDateSection(indexPath.section)) {
        const qint64 block = s.ddForSection(indexPath.section);
        if (indexPath.row == s.rowDateAdd[block])
            addDate(block);
        else if (indexPath.row == s.rowDateDate[block])
            makeFirstResponderAfterDelay(Control::datePicker(block));
    }
    if (m_tableView)
        m_tableView->deselectRowAtIndexPath(indexPath, true);
}

void PersonCardTable::didEndLoadTableView(ListView *)
{
    // The flag lets a single end of editing pass without a jump. If the load did not use it up, it
    // must not swallow the next end of editing that the user causes.
    m_state.blockJumpOnce = false;
}

// Inserting is treated like a click on the add row, so both ways of adding share one path.
void PersonCardTable::tableViewCommitEditingStyleForRowAtIndexPath(ListView *tableView, qint64 editingStyle,
                                                                    const IndexPath &indexPath)
{
    if (editingStyle == styleInsert) {
        tableViewDidSelectRowAtIndexPath(tableView, indexPath);
        m_host.handleButtonSave();
    } else if (editingStyle == styleDelete) {
        deleteRow(indexPath);
    }
}

// --- adding and deleting --------------------------------------------------------------

void PersonCardTable::addEntry(qint64 section)
{
    QList<LVObj> *list = arrayForSection(section);
    if (!list)
        return;
    // The new entry takes the row of the add row, which moves down: with two phones the entry
    // becomes row 2 and the add row 3.
    list->append(LVObj::lvObjWithLabel(StoreLabels::Other, TextUtils::textLabel(StoreLabels::Other), QString()));
    const qint64 row = list->size() - 1;
    reloadData();
    // Set after the reload, because didEndLoadTableView clears the flag. It keeps the field that
    // loses the keyboard from sending it on to its own successor while the new row is waiting for
    // it.
    m_state.blockJumpOnce = true;
    // The place is passed and not a widget, since the editor of the new row is looked up only when
    // the delay is over.
    makeFirstResponderAfterDelay(Control::value(section, row), addedEntryFocusDelayMs);
    m_host.handleButtonSave();
}

void PersonCardTable::addDate(qint64 block)
{
    PersonObj &p = m_state.personObj;
    const QString todayText = PersonCardDates::textOfDate(today());
    DateObj *date = nullptr;
    if (block == 0) {
        // A birthday that is already there is kept and gets a new label and day; an empty one is
        // made only when there is none.
        if (!p.birthday())
            p.setBirthday(DateObj());
        p.birthday()->setLabel(PersonCardLabels::birthdayLabel);
        date = &*p.birthday();
    } else {
        DateObj added;
        added.setLabel(StoreLabels::Anniversary);
        p.arrayDates().append(added);
        date = &p.arrayDates().last();
        // The block asked for gives way to the one the new date really has. After two further
        // dates the new one is the third, so it is block 3, at index 2.
        block = p.arrayDates().size();
    }
    BirthdayBox *box = m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr;
    PersonCardDates::setNewDate(*date, todayText, box, p);
    // The layout has to know the new block before the table asks for its sections and rows, and
    // before the delayed focus looks up the row of the date.
    m_state.sectionsAndRows();
    reloadData();
    m_host.handleButtonSave();
    makeFirstResponderAfterDelay(Control::datePicker(block), addedDateFocusDelayMs);
}

// The host is told only when the section can lose rows; in the other sections the call ends
// without effect.
void PersonCardTable::deleteRow(const IndexPath &indexPath)
{
    const PersonCardSections &s = m_state.sections;
    if (QList<LVObj> *list = arrayForSection(indexPath.section)) {
        // The add row lies just behind the last entry, so its index is out of range here and
        // nothing is removed.
        if (indexPath.row >= 0 && indexPath.row < list->size())
            list->removeAt(indexPath.row);
    } else if (s.isDateSection(indexPath.section)) {
        const qint64 block = s.ddForSection(indexPath.section);
        if (block == 0)
            m_state.personObj.setBirthday(std::nullopt);
        else if (block - 1 < m_state.personObj.arrayDates().size())
            m_state.personObj.arrayDates().removeAt(block - 1);
        // Each date block has its own section, so the layout is computed anew. The labelled lists
        // do without this, since their row count is asked for with the person as it is at that
        // moment.
        m_state.sectionsAndRows();
    } else {
        return;
    }
    m_host.handleButtonSave();
    reloadData();
}

// --- typing -------------------------------------------------------------------------------

void PersonCardTable::textFieldDidChange(KitTextField *textField)
{
    // There is no separate step that takes the text over: the record follows with each change. If
    // the entry of the field no longer exists, the text is dropped.
    const QString name = textField->objectName();
    if (name == QLatin1String(nameFieldName)) {
        PersonCardEdits::setNameText(m_state.personObj.names(), m_state.sections,
                                     textField->property("row").toLongLong(), textField->text());
    } else if (name == QLatin1String(valueFieldName)) {
        const IndexPath path = IndexPath::indexPathForRow(textField->property("row").toLongLong(),
                                                          textField->property("section").toLongLong());
        if (LVObj *entry = lvObjForIndexPath(path))
            entry->setValue(textField->text());
    }
    m_host.handleButtonSave();
}

// Return walks to the next control, in an order worked out afresh from the layout and the record,
// as rows may have come or gone. The field left this way also reports its end of editing, but the
// delayed check then finds the keyboard in another editor and does not jump a second time.
bool PersonCardTable::textFieldShouldReturn(KitTextField *textField)
{
    const PersonCardFocus focus(m_state.sections, m_state.personObj);
    const Control next = focus.jumpToNextTextfieldAfter(controlOfWidget(textField));
    if (next.kind != Control::None)
        focusControl(next);
    return true;
}

void PersonCardTable::textFieldDidEndEditing(KitTextField *textField)
{
    if (m_state.blockJumpOnce) {
        m_state.blockJumpOnce = false;
        return;
    }
    // The place is noted now, because the field may be destroyed before the delayed call runs.
    const Control left = controlOfWidget(textField);
    // At this moment the keyboard has not yet arrived at its new widget. One turn of the event
    // loop later it can be seen whether the user chose a target.
    QTimer::singleShot(0, this, [this, left] { jumpAfterEndOfEditing(left); });
}

void PersonCardTable::jumpAfterEndOfEditing(const Control &left)
{
    // Editing may have ended or the table may have gone between the end of editing and this
    // delayed call.
    if (!m_state.isEditingMode() || !m_tableView)
        return;
    // The window went to the background, or the keyboard went to another
    // control: the user chose where to go.
    if (QApplication::activeWindow() != m_tableView->window())
        return;
    const QWidget *focus = QApplication::focusWidget();
    // An editor or a button with the keyboard counts as the user's choice. No focus at all, or
    // focus on the table itself, means that the editing merely ended, and the walk goes on.
    if (focus && (controlOfWidget(focus).kind != Control::None || qobject_cast<const QAbstractButton *>(focus)))
        return;
    const PersonCardFocus walk(m_state.sections, m_state.personObj);
    const Control next = walk.jumpToNextTextfieldAfter(left);
    if (next.kind != Control::None)
        focusControl(next);
}

void PersonCardTable::setUpLabelField(SCTextFieldResponder *field)
{
    // Qt sends textEdited only for input by the user, not for setText. A label written by the
    // popup therefore does not come through here, and the popup stores it with its own call of
    // updateLabel.
    connect(field, &QLineEdit::textEdited, this, [this, field] { labelEdited(field); });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { labelReturned(field); });
    m_suggestions.attach(field);
    // Qt asks the filter installed last first. Installed after attach, this one sees Tab before
    // the popup's filter and passes the other keys on to it.
    field->installEventFilter(this);
}

bool PersonCardTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    auto *field = qobject_cast<SCTextFieldResponder *>(watched);
    // Only a plain Tab is redirected. Going backwards with Shift and all other combinations keep
    // their usual effect.
    if (!field || key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The label fields float over the table and come later in the window's
    // focus chain than the values of their rows: Tab would pass the value
    // the label belongs to. It goes there, as Return does.
    const Control current = controlOfWidget(field);
    Control next;
    if (current.kind == Control::LabelField)
        next = Control::value(current.section, current.row);
    else if (current.kind == Control::DateLabel && current.block >= 0
             && current.block < PersonCardSections::dateBlockCount && m_state.sections.rowDateDate[current.block] >= 0)
        next = Control::datePicker(current.block);
    if (next.kind == Control::None)
        return QObject::eventFilter(watched, event);
    // The popup is closed before the keyboard leaves its field. The key is then reported as
    // handled, or the line edit would move the focus once more.
    m_suggestions.cancel();
    field->setIsFirstResponder(false);
    focusControl(next);
    return true;
}

QStringList PersonCardTable::labelsForSuggestion(SCTextFieldResponder *field) const
{
    if (field->objectName() == QLatin1String(dateLabelName))
        return PersonCardLabels::getLabelsForDateSuggestion();
    return PersonCardLabels::getLabelsForSuggestion(kindOfSection(field->property("section").toLongLong()));
}

// The record gets the typed text before the popup is shown, so the label is kept even if the user
// closes the popup without choosing.
void PersonCardTable::labelEdited(SCTextFieldResponder *field)
{
    updateLabel(field);
    field->setIsFirstResponder(true);
    m_suggestions.showSuggestionWindowController(field);
}

void PersonCardTable::updateLabel(SCTextFieldResponder *field)
{
    const QString text = field->text();
    if (field->objectName() == QLatin1String(dateLabelName)) {
        const qint64 block = field->property("block").toLongLong();
        if (DateObj *date = dateObjForDD(block))
            date->setLabel(PersonCardLabels::dateLabelForText(text, block));
    } else {
        const qint64 section = field->property("section").toLongLong();
        const IndexPath path = IndexPath::indexPathForRow(field->property("row").toLongLong(), section);
        if (LVObj *entry = lvObjForIndexPath(path)) {
            entry->setLabel(PersonCardLabels::labelForText(text, kindOfSection(section)));
            // The display text is derived from the stored label and set together with it, because
            // a rebuilt cell fills its label field from this text. Left out, the old label would
            // come back after a reload.
            entry->setTextLabel(TextUtils::textLabel(entry->label()));
        }
    }
    m_host.handleButtonSave();
}

// A highlighted suggestion is already in the field by now: the popup's key filter takes it when
// Return is pressed, before the line edit sends returnPressed. The popup itself is no target,
// since it has no row that could be focused.
void PersonCardTable::labelReturned(SCTextFieldResponder *field)
{
    const PersonCardFocus walk(m_state.sections, m_state.personObj);
    const Control next = walk.jumpToNextResponder(controlOfWidget(field), false);
    field->setIsFirstResponder(false);
    if (next.kind != Control::None && next.kind != Control::SuggestionPopup)
        focusControl(next);
}

void PersonCardTable::dateProposed(PersonDateEditor *editor, const QDate &proposed)
{
    const qint64 block = editor->property("block").toLongLong();
    DateObj *date = dateObjForDD(block);
    if (!date)
        return;
    const QDate snapped = PersonCardDates::snappedProposedDate(proposed);
    // A date that snapping changes is not stored here; the editor is set to the snapped date and
    // the record stays as it was.
    if (snapped != proposed) {
        editor->showDateText(PersonCardDates::textOfDate(snapped), today());
        return;
    }
    const QString text = PersonCardDates::textOfDate(proposed);
    // The same date again is no change, so neither the host nor the age is touched.
    if (text == date->dateString10())
        return;
    BirthdayBox *box = m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr;
    PersonCardDates::setNewDate(*date, text, box, m_state.personObj);
    const PersonCardSections &s = m_state.sections;
    // The age is updated in the cell on the screen. A reload would rebuild the row and take away
    // the editor the user is working in. A row that is out of view has no cell and gets its age
    // when it is built.
    if (ListCell *cell = m_tableView ? m_tableView->cellForRowAtIndexPath(
                                           IndexPath::indexPathForRow(s.rowDateDate[block], s.sectionDate[block]))
                                     : nullptr) {
        if (KitLabel *age = taggedLabel(cell->contentView(), textTag))
            age->setText(PersonCardDates::textAgeOnly(*date));
    }
    // A date with a year contradicts the "without year" switch, so the switch of the same block is
    // turned off in place.
    if (!DateUtils::isDateStringWithoutYear(text)) {
        if (KitSwitch *control = withoutYearSwitchOfBlock(block))
            control->setOn(false);
    }
    m_host.handleButtonSave();
    m_host.buildHeaderArea();
}

void PersonCardTable::switchChanged(KitSwitch *control)
{
    if (!control)
        return;
    // The handler turns the switch over itself, and what follows reads the new state from it.
    control->setOn(!control->isOn());
    const IndexPath path = PersonCardSections::indexPathOfSwitchTag(control->tag());
    const PersonCardSections &s = m_state.sections;
    if (!s.isDateSection(path.section))
        return;
    const qint64 block = s.ddForSection(path.section);
    DateObj *date = dateObjForDD(block);
    // The tag gives back section and row. If the layout has changed since the switch was built,
    // the row may belong to something else, and the date is left alone.
    if (!date || path.row != s.rowDateWithoutYear[block])
        return;
    // The year is removed or put back first, since the calculator completes the date from the text
    // it then has.
    PersonCardDates::handleSwitchWithoutYear(*date, control->isOn(), currentYear());
    if (BirthdayBox *box = m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr)
        box->completeDateObj(*date, m_state.personObj);
    // The date row gets the editor of its kind (with or without year).
    m_state.blockJumpOnce = true;
    // Delayed because the reload replaces the row's cell, and with it the switch whose call is
    // still running.
    QTimer::singleShot(0, this, [this] { reloadData(); });
    m_host.handleButtonSave();
    m_host.buildHeaderArea();
}

// --- focus ------------------------------------------------------------------------------

Control PersonCardTable::controlOfWidget(const QWidget *widget) const
{
    // The keyboard can sit in a part inside an editor, so the search climbs through the parents
    // until a known name is found. It ends at the cell, as no editor contains one; a null widget
    // gives an empty control.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name == QLatin1String(nameFieldName))
            return Control::name(m_state.sections, w->property("row").toLongLong());
        if (name == QLatin1String(valueFieldName))
            return Control::value(w->property("section").toLongLong(), w->property("row").toLongLong());
        if (name == QLatin1String(labelFieldName))
            return Control::label(w->property("section").toLongLong(), w->property("row").toLongLong());
        if (name == QLatin1String(dateEditorName))
            return Control::datePicker(w->property("block").toLongLong());
        if (name == QLatin1String(dateLabelName))
            return Control::dateLabel(w->property("block").toLongLong());
        if (qobject_cast<const ListCell *>(w))
            break;
    }
    return {};
}

Control PersonCardTable::focusedControl() const
{
    return controlOfWidget(QApplication::focusWidget());
}

IndexPath PersonCardTable::indexPathOfControl(const Control &control) const
{
    const PersonCardSections &s = m_state.sections;
    switch (control.kind) {
    case Control::NameField:
        return IndexPath::indexPathForRow(control.row, s.sectionName);
    case Control::ValueField:
    case Control::LabelField:
        return IndexPath::indexPathForRow(control.row, control.section);
    case Control::DatePicker:
    case Control::DateLabel:
        // The block is an index into the arrays of the layout and is checked before use. The empty
        // path stops focusControl and editorInRow. A date's editor and its label field share one
        // row, so both kinds answer the same path.
        if (control.block < 0 || control.block >= PersonCardSections::dateBlockCount)
            return {};
        return IndexPath::indexPathForRow(s.rowDateDate[control.block], s.sectionDate[control.block]);
    default:
        return {};
    }
}

QWidget *PersonCardTable::editorInRow(const IndexPath &indexPath, const char *name) const
{
    if (!m_tableView || indexPath.isNull())
        return nullptr;
    // Without a cell there is no editor to find, so null can also mean that the row is merely out
    // of view. focusControl scrolls to the row first for this reason.
    ListCell *cell = m_tableView->cellForRowAtIndexPath(indexPath);
    if (!cell)
        return nullptr;
    const QList<QWidget *> found = cell->findChildren<QWidget *>(QLatin1String(name));
    return found.isEmpty() ? nullptr : found.first();
}

QWidget *PersonCardTable::editorOfControl(const Control &control) const
{
    const IndexPath path = indexPathOfControl(control);
    switch (control.kind) {
    case Control::NameField:
        return editorInRow(path, nameFieldName);
    case Control::ValueField:
        return editorInRow(path, valueFieldName);
    case Control::LabelField:
        return editorInRow(path, labelFieldName);
    case Control::DatePicker:
        return editorInRow(path, dateEditorName);
    case Control::DateLabel:
        return editorInRow(path, dateLabelName);
    default:
        return nullptr;
    }
}

void PersonCardTable::focusControl(const Control &control)
{
    const IndexPath path = indexPathOfControl(control);
    if (path.isNull() || !m_tableView)
        return;
    // The row is brought into view first (as little as needed), so that its
    // cell and editor exist.
    m_tableView->scrollRectToVisible(m_tableView->rectForRowAtIndexPath(path), false);
    // Scrolling alone may leave the layout pending; the cell has to be in place before the editor
    // is searched for in it.
    m_tableView->layoutIfNeeded();
    QWidget *editor = editorOfControl(control);
    if (!editor)
        return;
    // Input fields of the kit take the keyboard through their own call; date editors and label
    // fields are ordinary Qt widgets.
    if (auto *field = qobject_cast<KitTextField *>(editor))
        field->becomeFirstResponder();
    else
        editor->setFocus(Qt::OtherFocusReason);
}

// The control is copied as a place. If its row is gone when the time is up, no editor is found and
// nothing happens. With this object as context, Qt drops the call if the table object is destroyed
// first.
void PersonCardTable::makeFirstResponderAfterDelay(const Control &control, int delayMs)
{
    QTimer::singleShot(delayMs, this, [this, control] { focusControl(control); });
}

KitTextField *PersonCardTable::textFieldForIndexPath(const IndexPath &indexPath) const
{
    QWidget *editor = editorInRow(indexPath, indexPath.section == m_state.sections.sectionName ? nameFieldName
                                                                                                : valueFieldName);
    return qobject_cast<KitTextField *>(editor);
}

SCTextFieldResponder *PersonCardTable::suggestionTvForIndexPath(const IndexPath &indexPath) const
{
    return qobject_cast<SCTextFieldResponder *>(editorInRow(indexPath, labelFieldName));
}

PersonDateEditor *PersonCardTable::datePickerOfBlock(qint64 block) const
{
    return qobject_cast<PersonDateEditor *>(editorOfControl(Control::datePicker(block)));
}

SCTextFieldResponder *PersonCardTable::dateLabelFieldOfBlock(qint64 block) const
{
    return qobject_cast<SCTextFieldResponder *>(editorOfControl(Control::dateLabel(block)));
}

KitSwitch *PersonCardTable::withoutYearSwitchOfBlock(qint64 block) const
{
    const PersonCardSections &s = m_state.sections;
    // A negative row means that the block currently has no such switch, for example while it shows
    // only its add row.
    if (!m_tableView || block < 0 || block >= PersonCardSections::dateBlockCount || s.rowDateWithoutYear[block] < 0)
        return nullptr;
    const IndexPath path = IndexPath::indexPathForRow(s.rowDateWithoutYear[block], s.sectionDate[block]);
    ListCell *cell = m_tableView->cellForRowAtIndexPath(path);
    if (!cell)
        return nullptr;
    // The switch has no object name; it is found by the tag that cellDates gave it for the same
    // section and row.
    return qobject_cast<KitSwitch *>(cell->contentView()->viewWithTag(PersonCardSections::switchTag(path.section, path.row)));
}

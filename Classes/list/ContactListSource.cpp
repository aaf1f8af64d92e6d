/*
 * Feeds a list view with the contact list: it answers how many sections and rows there are, how
 * high they are and what each cell and header shows. The lists come from the model and the
 * settings from the toolbox, both read anew on each call, so nothing here caches a list. For a
 * row, the settings and container facts go into a context, the record and context become row
 * values, and the cell builder lays those out in a recycled or new cell. While the shown list is
 * empty, a single placeholder row stands in for it. Selection, menus and the end of a reload pass
 * on to callbacks that may be unset.
 */
#include "list/ContactListSource.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainerObj.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "list/ContactListModel.h"
#include "list/ContactRowGeometry.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "kit/KitFont.h"
#include "kit/KitLabel.h"

#include <QImage>

namespace {

const QString blankIdentifier = QStringLiteral("blank");
const QString placeholderIdentifier = QStringLiteral("hint-filtered");
constexpr qint64 exchangeSourceType = 2;
// The contacts folder button's height, as the desktop's push buttons have it.
constexpr double sysPrefButtonHeight = 30;

// Draws a view that is in no window into an image, and lets it go.
void drawOffScreen(KitView *view, qreal scale)
{
    // A view of 300 by 44 points at scale 2 needs 600 by 88 pixels. The floor of one pixel each
    // way keeps the image valid, since a QImage without area is null and cannot be painted on.
    const QSize pixels = (view->frame().size() * scale).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_RGB32);
    // Set before rendering, so that the view draws in points and still fills the enlarged image.
    image.setDevicePixelRatio(scale);
    view->render(&image);
    // The view belongs to this function from the call on; callers must not touch it afterwards.
    delete view;
}

} // namespace

ContactListSource::ContactListSource(ToolBox &toolBox, ContactListModel &model)
    : m_toolBox(toolBox), m_model(model)
{
}

bool ContactListSource::contactAccess() const
{
    return m_toolBox.cnContactStore() != nullptr;
}

// Gathers what is the same for all rows. The container colour and source icon differ by record and
// are added by fillContainerFacts; headers and sample rows do without them.
ContactRowValues::Context ContactListSource::rowContext() const
{
    ContactRowValues::Context context;
    context.s = ContactRowGeometry::clampedStep(m_toolBox.sizeValueList());
    context.names = m_model.nameDisplaySettings();
    context.photos = m_toolBox.showPhotoInList();
    context.roundedPhotos = m_toolBox.roundPhotos();
    context.dark = m_toolBox.darkMode();
    context.mailingReview = m_toolBox.mailingMode();
    context.switchMode = m_switchMode;
    context.assignMode = m_toolBox.assignMode();
    context.groupToAssignId = m_groupToAssignId;
    context.sourceOfAssign = m_model.sourceOfAssign();
    context.displayingPerson = m_displayingPerson;
    context.personContentMode = m_personContentMode;
    context.searchString = m_model.searchString();
    context.searchExact = m_toolBox.searchExact();
    context.options.names = m_toolBox.searchInName();
    context.options.phones = m_toolBox.searchInTel();
    context.options.departments = m_toolBox.searchInDepart();
    context.options.postal = m_toolBox.searchInPostal();
    context.options.notes = m_toolBox.searchInNotes();
    context.mailingType = m_mailingType;
    context.activeCcBcc = m_toolBox.activeCcBcc();
    return context;
}

ContactCellBuilder::Look ContactListSource::look(const ListView *tableView) const
{
    ContactCellBuilder::Look look;
    // Without a list view to measure, the width comes from the toolbox's left width.
    look.width = tableView ? tableView->frame().width() : m_toolBox.leftWidth();
    look.highDensity = m_toolBox.retina();
    look.colorLabel = m_toolBox.colorLabel();
    look.okColor = m_toolBox.colorOKnormUI();
    look.notOkColor = m_toolBox.colorNOKnormUI();
    look.accentColor = m_toolBox.controlAccentColorUI();
    look.designList = m_toolBox.designList();
    return look;
}

// Expects a context fresh from rowContext: the colour and icon are only set when something
// applies, never cleared, so a context used for a second record would keep the first one's icon.
void ContactListSource::fillContainerFacts(const PersonObj &person, ContactRowValues::Context &context) const
{
    ContactServices &services = m_toolBox.contactServices();
    context.containerTakesGroups = person.ssGrouping();
    // Holding the shared pointer for the whole lookup keeps the container found in it alive while
    // its colours are read.
    const std::shared_ptr<const ContainersModel> model = services.containers().model();
    if (const ContainerObj *container = model->containerWithId(person.containerId())) {
        context.showColor = container->showColor();
        context.color = {container->colorRed(), container->colorGreen(), container->colorBlue(),
                         container->colorAlpha()};
        if (container->sourceType() == exchangeSourceType)
            context.sourceIcon = QStringLiteral("exchange");
    }
    const ContainerSupport &support = services.containerSupport();
    // A record without a container (a not-found recipient) has no source.
    if (person.containerId().isEmpty())
        return;
    // An empty container id was turned away above because it would equal an address book id that
    // is empty too. A match here replaces an icon chosen from the source type.
    if (person.containerId() == support.facebookAddressbookId())
        context.sourceIcon = QStringLiteral("facebook");
    else if (person.containerId() == support.linkedInAddressbookId())
        context.sourceIcon = QStringLiteral("linkedIn");
}

QString ContactListSource::placeholderText() const
{
    // The checks run from the strongest reason down: rows shown need no text, then missing access
    // with nothing loaded, then a filter that removed everything. With 120 entries and 120 removed
    // the text depends on whether a search is on; with 0 entries the counts are equal as well, so
    // the total must be above 0 to blame the filter.
    if (!m_model.tableArrays().isEmpty())
        return QString();
    const ListFilter::Counters &counters = m_model.counters();
    if (!contactAccess() && m_model.areaPersonArray().isEmpty())
        return m_toolBox.textGrantContacts();
    if (counters.entriesTotal > 0 && counters.entriesRemoved == counters.entriesTotal)
        return GlobalLoc::localized(m_model.isSearching() ? QStringLiteral("area-notfound")
                                                          : QStringLiteral("area-all-filtered"));
    return QString();
}

qint64 ContactListSource::numberOfSectionsInTableView(ListView *)
{
    // Hidden each time the sections are counted; placeholderCell shows the button again if the
    // list still needs it.
    if (showSysPrefButton)
        showSysPrefButton(false, QPointF());
    // An empty list still reports one section, which gives the placeholder row a place.
    return std::max<qint64>(1, m_model.tableArrays().size());
}

qint64 ContactListSource::tableViewNumberOfRowsInSection(ListView *, qint64 section)
{
    const ShownList &shown = m_model.tableArrays();
    if (section >= 0 && section < shown.size())
        return shown.at(section).rows.size();
    // With an empty list, section 0 has 1 row and section 1 has 0; a section outside a filled list
    // has none.
    return section == 0 && shown.isEmpty() ? 1 : 0;
}

// Stands in for a path that maps to no record, so the list view gets a cell and not a null
// pointer.
ListCell *ContactListSource::blankCell(ListView *tableView)
{
    ListCell *cell = tableView->dequeueReusableCellWithIdentifier(blankIdentifier);
    return cell ? cell : new ListCell(0, blankIdentifier);
}

ListCell *ContactListSource::placeholderCell(ListView *tableView)
{
    const QString text = placeholderText();
    ListCell *cell = tableView->dequeueReusableCellWithIdentifier(placeholderIdentifier);
    if (!cell)
        cell = new ListCell(0, QStringLiteral("no-reuse"));
    const double width = tableView->frame().width();
    // With no access and nothing loaded, the text and button share one measured row, and the
    // button's centre follows from the height of the text. Otherwise the plain placeholder is laid
    // out, and the button, if access is missing, sits at a fixed height.
    if (showsNoAccessRow()) {
        ContactCellBuilder::noAccessCell(cell, text, width, sysPrefButtonHeight);
        if (showSysPrefButton)
            showSysPrefButton(true, QPointF(width / 2, ContactCellBuilder::noAccessRow(text, width, sysPrefButtonHeight)
                                                           .buttonCentreY));
        return cell;
    }
    ContactCellBuilder::placeholderCell(cell, text, width);
    if (!contactAccess() && showSysPrefButton)
        showSysPrefButton(true, QPointF(width / 2, ContactRowGeometry::sysPrefButtonY));
    return cell;
}

// Draws one sample per step and throws the image away, leaving only what drawing itself sets up,
// such as cached glyphs. Step 0 is a person's row, step 1 a row that is not a person, any other
// step a header and an index label. True means another step follows, so a caller counts up from 0
// until it gets false; false also comes at once when there is no list view, access or width.
bool ContactListSource::prepareRowDrawing(ListView *tableView, int step)
{
    if (!tableView || !contactAccess() || tableView->frame().width() <= 0)
        return false;
    const ContactRowValues::Context context = rowContext();
    const ContactCellBuilder::Look rowLook = look(tableView);
    const qreal scale = rowLook.highDensity ? 2 : 1;
    // The letters and digits most names and numbers are made of.
    const QString letters = QStringLiteral("Abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    if (step == 0 || step == 1) {
        const bool isPerson = step == 0;
        PersonObj sample;
        sample.setIsPerson(isPerson);
        sample.setDisplayFirstName(letters);
        sample.setDisplayLastName(letters);
        // The sample poses as row 0 of section 1, because section 0 of the full list is where
        // not-found mailing recipients go.
        const ContactRowValues values = ContactRowValues::of(sample, 1, 0, false, context);
        const QImage photo =
            context.photos ? ContactCellBuilder::placeholderPhoto(
                                 isPerson, ContactRowGeometry::photoPixels(context.s, context.roundedPhotos, rowLook.highDensity),
                                 scale)
                           : QImage();
        auto *cell = new ListCell(0, values.reuseIdentifier(context));
        ContactCellBuilder::areaCellView(cell, false, photo, values, context, rowLook, {});
        cell->setFrame(QRectF(0, 0, tableView->frame().width(), ContactRowGeometry::rowHeight(context.s, true)));
        drawOffScreen(cell, scale);
        return true;
    }
    drawOffScreen(ContactCellBuilder::headerView(letters.left(1), 0, context, rowLook), scale);
    auto *index = new KitLabel(ContactRowGeometry::indexLabelFrame(0, context.s));
    index->setFont(KitFont::boldSystemFont(ContactRowGeometry::indexFontSize(context.s)));
    index->setText(letters);
    drawOffScreen(index, scale);
    return false;
}

ListCell *ContactListSource::tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    const ShownList &shown = m_model.tableArrays();
    // A path past the shown sections can only be the placeholder at section 0, row 0, or one that
    // no longer fits the list, which gets a blank cell.
    if (indexPath.section >= shown.size())
        return indexPath.section == 0 && indexPath.row == 0 ? placeholderCell(tableView) : blankCell(tableView);
    IndexPath allPath;
    // Yields the row's place in the full list too; the values and the photo are looked up by that
    // place, not by the shown one.
    const PersonObj *person = m_model.personOfShownRow(indexPath, &allPath);
    if (!person)
        return blankCell(tableView);

    ContactRowValues::Context context = rowContext();
    fillContainerFacts(*person, context);
    const bool selected = tableView->indexPathForSelectedRow() == indexPath;
    const ContactRowValues values = ContactRowValues::of(*person, allPath.section, allPath.row, selected, context);
    // The owner learns where the displayed contact's row is while its cell is being built, so it
    // hears nothing for rows that are not asked for.
    if (values.isCurrent && currentRowShown)
        currentRowShown(indexPath);

    // The identifier is derived from the row's values and context, so a cell is recycled only for
    // a row that yields the same one.
    const QString identifier = values.reuseIdentifier(context);
    ListCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    const bool reuse = cell != nullptr;
    if (!cell)
        cell = new ListCell(0, identifier);
    const ContactCellBuilder::Look rowLook = look(tableView);
    QImage photo;
    if (context.photos) {
        const qreal scale = rowLook.highDensity ? 2 : 1;
        // The photo is asked for by record position, which the full list gives for its section and
        // row.
        const qint32 position = m_model.allArrays().positionAt(allPath.section, allPath.row);
        const QSize pixels = ContactRowGeometry::photoPixels(context.s, context.roundedPhotos, rowLook.highDensity);
        photo = m_model.photoForPersonObj(position, allPath.section, pixels);
        // A record without a photo gets the drawn placeholder, which is told the scale itself. A
        // real photo arrives in screen pixels and must be marked with it: at scale 2, 80 pixels
        // cover 40 points, where unmarked they would cover 80.
        if (photo.isNull())
            photo = ContactCellBuilder::placeholderPhoto(person->isPerson(), pixels, scale);
        else
            photo.setDevicePixelRatio(scale);
    }
    ContactCellBuilder::areaCellView(cell, reuse, photo, values, context, rowLook, switchChanged);
    return cell;
}

double ContactListSource::tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &)
{
    // Measured with the same text, width and button height as in placeholderCell, so the row is as
    // high as the content laid out in it.
    if (showsNoAccessRow() && tableView)
        return ContactCellBuilder::noAccessRow(placeholderText(), tableView->frame().width(), sysPrefButtonHeight)
            .height;
    return ContactRowGeometry::rowHeight(m_toolBox.sizeValueList(), contactAccess() || !m_model.listIsEmpty());
}

// A row's height depends on the list's state, never on the row.
bool ContactListSource::tableViewRowsShareOneHeightInSection(ListView *, qint64)
{
    return true;
}

// Both the cell and the row height go by this one test, which keeps them in agreement. Loaded
// records rule it out even when a filter hides them all.
bool ContactListSource::showsNoAccessRow() const
{
    return !contactAccess() && m_model.tableArrays().isEmpty() && m_model.areaPersonArray().isEmpty();
}

double ContactListSource::tableViewHeightForHeaderInSection(ListView *, qint64 section)
{
    // The placeholder's section lies past the shown sections and so takes no header space.
    if (section >= m_model.tableArrays().size())
        return 0;
    return ContactRowGeometry::headerHeight(m_toolBox.sizeValueList());
}

double ContactListSource::tableViewHeightForFooterInSection(ListView *, qint64)
{
    return 0;
}

KitView *ContactListSource::tableViewViewForHeaderInSection(ListView *tableView, qint64 section)
{
    if (!contactAccess() || section >= m_model.tableArrays().size())
        return nullptr;
    // Shown sections are numbered without the ones filtered away, so the key is found through the
    // full list. If only full sections 3 and 7 are shown, shown section 1 takes the key of section
    // 7.
    const QString key = m_model.allArrays().keyOf(m_model.tableArrays().at(section).section);
    return ContactCellBuilder::headerView(key, section, rowContext(), look(tableView));
}

IndexPath ContactListSource::tableViewWillSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    if (!m_toolBox.mailingMode()) {
        // The accent colour is determined again before it is read, so the selection is painted in
        // the current one. The cell can be missing, for instance when the row is not on screen;
        // the selection then goes ahead without the colour.
        m_toolBox.determineAccentColor();
        if (ListCell *cell = tableView->cellForRowAtIndexPath(indexPath))
            cell->setSelectedBackgroundColor(m_toolBox.controlAccentColorUI());
    }
    return indexPath;
}

void ContactListSource::tableViewDidSelectRowAtIndexPath(ListView *, const IndexPath &indexPath)
{
    if (rowSelected)
        rowSelected(indexPath);
}

QList<QAction *> ContactListSource::tableViewTitleForMenuButtonAtIndexPath(ListView *, const IndexPath &indexPath)
{
    // Without a callback the row has an empty menu.
    return menuItems ? menuItems(indexPath) : QList<QAction *>();
}

void ContactListSource::didEndLoadTableView(ListView *)
{
    if (reloadEnded)
        reloadEnded();
}

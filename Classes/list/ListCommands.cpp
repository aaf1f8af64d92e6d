/*
 * Derives command states from mode flags and from the model's build state, keeping no state of its
 * own. shownPersons() refuses while the arrays are being built but does not look at the load and
 * search threads or the first startup; isBlocked() covers those.
 */
#include "list/ListCommands.h"

#include "list/ContactListModel.h"

ListCommands::ToolbarStatus ListCommands::toolbarStatus(const Modes &modes)
{
    ToolbarStatus status;
    // A busy list returns the defaults, which leave every item off.
    if (modes.busy)
        return status;
    status.print = !modes.isPersonViewNew;
    status.add = !modes.isEditing && !modes.assignMode && !modes.isPersonViewNew;
    status.listSettings = true;
    status.searchField = true;
    status.groups = true;
    status.assign = !modes.isEditing && !modes.mailingMode && !modes.isPersonViewNew;
    // Editing by itself turns this item and the export off; editing during a mailing review does
    // not.
    status.mailing = (!modes.isEditing || modes.mailingMode) && !modes.assignMode;
    status.exportItem = !(modes.isEditing && !modes.mailingMode) && !modes.assignMode && !modes.isPersonViewNew;
    status.deleteContact = modes.sheetShown;
    return status;
}

bool ListCommands::isBlocked(const ContactListModel &model, bool loadThreadExecuting)
{
    return model.buildingArrays() || model.buildingTableArrays() || !model.firstStartupCompleted()
           || loadThreadExecuting || model.searchThreadExecuting();
}

std::optional<QList<PersonObj>> ListCommands::shownPersons(const ContactListModel &model, bool mailingMode)
{
    if (model.buildingArrays() || model.buildingTableArrays())
        return std::nullopt;
    const ShownList &shown = model.tableArrays();
    QList<PersonObj> persons;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        // The full-list section number is tested, not k: when section 0 is not shown, k = 0 is an
        // ordinary letter.
        if (mailingMode && shown.at(k).section == 0)
            continue;
        for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r) {
            // A single stale row voids the whole answer.
            if (model.rowInAllForSection(k, r) < 0)
                return std::nullopt;
            if (const PersonObj *person = model.personOfShownRow(IndexPath::indexPathForRow(r, k)))
                persons.append(*person);
        }
    }
    // An empty list is a valid answer, for example when a review shows nothing but not-found
    // recipients; it differs from no value.
    return persons;
}

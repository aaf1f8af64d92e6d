/*
 * Compares toolbarStatus with a table of modes. Each row pairs a Modes value with the item flags
 * expected for it, and one loop runs through the rows, naming the failing one by its text.
 */
#include "list/ListCommands.h"

#include <gtest/gtest.h>

namespace {

using Status = ListCommands::ToolbarStatus;

// print, add, list settings, search field, groups, assign, mailing, export
Status status(bool print, bool add, bool assign, bool mailing, bool exportItem)
{
    // List settings, search field and groups are fixed to true here, so a row that expects them
    // false, like the busy worker, has to use Status{} instead.
    return Status{print, add, true, true, true, assign, mailing, exportItem};
}

} // namespace

TEST(ListCommands, ToolbarItemsFollowTheModes)
{
    struct Case
    {
        const char *what;
        ListCommands::Modes modes;
        Status expected;
    };
    const Case cases[] = {
        {"browsing", {}, status(true, true, true, true, true)},
        {"assigning", {false, false, true, false, false}, status(true, false, true, false, false)},
        {"reviewing a mailing", {false, true, false, true, false}, status(true, false, false, true, true)},
        {"editing a card", {false, true, false, false, false}, status(true, false, false, false, false)},
        {"creating a contact", {false, false, false, false, true}, status(false, false, false, true, false)},
        {"a worker busy", {true, false, false, false, false}, Status{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListCommands::toolbarStatus(c.modes), c.expected) << c.what;
}

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>help-title</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>help-general</source>
        <translation>Getting started</translation>
    </message>
    <message>
        <source>help-window-size</source>
        <translation>The main window</translation>
    </message>
    <message>
        <source>help-text-window</source>
        <translation>Vendaro shows the contacts of all your address books – every vCard folder in your contacts folder – in one list. The list is on the left, the selected contact on the right. Drag the line between them to give either side more room; Vendaro keeps the size and place of its windows.</translation>
    </message>
    <message>
        <source>help-title-middle</source>
        <translation>Finding contacts</translation>
    </message>
    <message>
        <source>help-text-middle</source>
        <translation>Type into the search field of the toolbar to narrow the list. The menu behind the magnifier chooses which fields are searched. The up and down arrow keys move through the list while you keep typing, and Escape ends the search.</translation>
    </message>
    <message>
        <source>help-del-contact</source>
        <translation>Deleting a contact</translation>
    </message>
    <message>
        <source>help-del-contact-det</source>
        <translation>Select the contact, press %1 on its card and confirm with %2. Its vCard file is removed from its address book folder, so other programs that read the folder no longer see it either.</translation>
    </message>
    <message>
        <source>help-t-groups</source>
        <translation>What groups are</translation>
    </message>
    <message>
        <source>help-z-groups</source>
        <translation>A group gathers contacts that belong together, such as a club, a team or your customers. Groups are kept in your address books as group cards, so every program that reads the same vCard folders sees them. For address books that take no groups, Vendaro keeps groups of its own.</translation>
    </message>
    <message>
        <source>help-t-create</source>
        <translation>Making groups</translation>
    </message>
    <message>
        <source>help-z-create</source>
        <translation>Press Groups in the toolbar and then %1. Type the names of new groups, change or delete the names of existing ones, and press %2 to keep the changes.</translation>
    </message>
    <message>
        <source>help-t-assign</source>
        <translation>Putting contacts into groups</translation>
    </message>
    <message>
        <source>help-t-assign1</source>
        <translation>One contact</translation>
    </message>
    <message>
        <source>help-z-assign1ipad</source>
        <translation>Select the contact and press %1 on its card. Choose its groups in the groups field and press %2.</translation>
    </message>
    <message>
        <source>help-t-assign2</source>
        <translation>Many contacts at once</translation>
    </message>
    <message>
        <source>help-z-assign2</source>
        <translation>Press %1 in the toolbar and pick a group. Every row of the list gets a switch: on puts the contact into the group, off takes it out. Press %2 when you have finished.</translation>
    </message>
    <message>
        <source>help-s-mailing-mail</source>
        <translation>E-mail mailings</translation>
    </message>
    <message>
        <source>help-t-mailing</source>
        <translation>How it works</translation>
    </message>
    <message>
        <source>help-z-mailing1</source>
        <translation>A mailing sends one message to the members of the groups you choose. Vendaro takes each member's e-mail address by the labels you prefer, lets you check every recipient in the list, and sends the message through one of your mail accounts or prepares it in your mail program.</translation>
    </message>
    <message>
        <source>help-z-mailing5</source>
        <translation>Members without a usable address are listed first. Add an address on their card, or leave them out of the mailing.</translation>
    </message>
    <message>
        <source>help-t-mailing2</source>
        <translation>Making a mailing list</translation>
    </message>
    <message>
        <source>help-video-none</source>
        <translation>The introductory video is not available in this version.</translation>
    </message>
</context>
</TS>

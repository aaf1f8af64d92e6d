<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Global</name>
    <message>
        <source>cnt-contact</source>
        <translation>contact</translation>
    </message>
    <message>
        <source>cnt-contacts</source>
        <translation>contacts</translation>
    </message>
    <message>
        <source>cnt-recipient</source>
        <translation>recipient</translation>
    </message>
    <message>
        <source>cnt-recipients</source>
        <translation>recipients</translation>
    </message>
    <message>
        <source>cnt-birthday</source>
        <translation>birthday</translation>
    </message>
    <message>
        <source>cnt-birthdays</source>
        <translation>birthdays</translation>
    </message>
    <message>
        <source>mac-system-pref</source>
        <translation>Contacts Folder</translation>
    </message>
    <message>
        <source>mac-system-sett</source>
        <translation>Open Contacts Folder</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>lang</source>
        <translation>en</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>entry</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>entries</translation>
    </message>
    <message>
        <source>more-feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Successful</translation>
    </message>
    <message>
        <source>installation</source>
        <translation>Installation %@</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Update to version %@</translation>
    </message>
    <message>
        <source>update-popup</source>
        <translation>Vendaro updates its data from version %@ to version %@.</translation>
    </message>
    <message>
        <source>some seconds</source>
        <translation>This takes a few seconds.</translation>
    </message>
    <message>
        <source>not interrupt</source>
        <translation>Please do not quit Vendaro meanwhile.</translation>
    </message>
    <message>
        <source>Failed!</source>
        <translation>Failed!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>tabbar-contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>root-main-window</source>
        <translation>Main Window</translation>
    </message>
    <message>
        <source>root-preferences</source>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>settings-row-database</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>root-grant-contacts</source>
        <translation>Vendaro has no access to your address books. Make sure that the contacts folder exists and that you may read and change it, then start Vendaro again. “Contacts Folder” opens it.</translation>
    </message>
    <message>
        <source>calendar-title</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>root-grant-calendars</source>
        <translation>Vendaro has no access to your calendars.</translation>
    </message>
    <message>
        <source>tutorial-title</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>tutorial-know</source>
        <translation>Don’t Show Again</translation>
    </message>
    <message>
        <source>tutorial-select</source>
        <translation>Switch each recipient on or off with the switch in their row. Click a recipient to choose the addresses and To, Cc or Bcc.</translation>
    </message>
    <message>
        <source>tutorial-mailing-list</source>
        <translation>Choose a stored mailing or add a new one, then pick its groups and the preferred e-mail labels.</translation>
    </message>
    <message>
        <source>tutorial-errors</source>
        <translation>Recipients without a usable e-mail address are marked red. Add an address to the contact, or leave the recipient out.</translation>
    </message>
    <message>
        <source>tutorial-addressbook</source>
        <translation>Groups of a server address book are saved in that address book and reach your other devices with its next synchronisation.</translation>
    </message>
    <message>
        <source>tutorial-export</source>
        <translation>Choose the fields and the file format; the contacts shown in the list are exported.</translation>
    </message>
    <message>
        <source>export-contact</source>
        <translation>contact</translation>
    </message>
    <message>
        <source>export-contacts</source>
        <translation>contacts</translation>
    </message>
</context>
</TS>

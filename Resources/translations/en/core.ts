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
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>continue</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>no-mail-program-title</source>
        <translation>No mail program</translation>
    </message>
    <message>
        <source>no-mail-program</source>
        <translation>No mail program could be opened. Choose a default mail program in your system settings, or write to %@.</translation>
    </message>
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
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Quit XY</source>
        <translation>Quit XY</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>export-title</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>export-xls-csv</source>
        <translation>the shown contacts to an Excel workbook (.xls) or a CSV file.</translation>
    </message>
    <message>
        <source>help-s-groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>help-t-ts</source>
        <translation>Troubleshooting</translation>
    </message>
    <message>
        <source>help-z-connect1</source>
        <translation>Contacts you add to an address book on another device reach Vendaro through %@.</translation>
    </message>
    <message>
        <source>help-z-connect1b</source>
        <translation>the synchronisation of your vCard folders</translation>
    </message>
    <message>
        <source>help-z-ts2</source>
        <translation>If groups do not appear, check that the address book accepts groups and that its folder is not read-only.</translation>
    </message>
    <message>
        <source>mailing-log</source>
        <translation>Send Log</translation>
    </message>
    <message>
        <source>more-row-help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>more-section-help</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>person-create-original</source>
        <translation>Create Contact</translation>
    </message>
    <message>
        <source>tabbar-more</source>
        <translation>More</translation>
    </message>
    <message>
        <source>transfer-connect</source>
        <translation>synchronise your address books</translation>
    </message>
    <message>
        <source>tutorial-close-mail</source>
        <translation>You can close this window now. Your mail program may still be sending the last e-mails.</translation>
    </message>
    <message>
        <source>tutorial-connect</source>
        <translation>Tip: %@ to see the same contacts everywhere.</translation>
    </message>
    <message>
        <source>tutorial-groups</source>
        <translation>You find help on groups under %@.</translation>
    </message>
    <message>
        <source>tutorial-manually</source>
        <translation>Recipients without a usable %@ can be corrected by hand in the recipient detail.</translation>
    </message>
    <message>
        <source>tutorial-nf-contacts</source>
        <translation>Some recipients of this mailing no longer exist in your address books.</translation>
    </message>
    <message>
        <source>mailing-row-phone</source>
        <translation>phone number</translation>
    </message>
    <message>
        <source>mailing-row-email</source>
        <translation>e-mail address</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>mailing-ok</source>
        <translation>recipients ready</translation>
    </message>
    <message>
        <source>mailing-nok</source>
        <translation>recipients not found</translation>
    </message>
    <message>
        <source>mailing-email-nok</source>
        <translation>recipients without usable address</translation>
    </message>
    <message>
        <source>help-z-mailing21</source>
        <translation>Put the recipients into groups of your address books or of Vendaro.</translation>
    </message>
    <message>
        <source>help-z-mailing22</source>
        <translation>Give the mailing a name.</translation>
    </message>
    <message>
        <source>help-z-mailing24</source>
        <translation>Choose the groups of the recipients under "%2"; their members appear in the section "%1".</translation>
    </message>
    <message>
        <source>help-z-mailing25x</source>
        <translation>Check the recipients in the section "%1": %2</translation>
    </message>
    <message>
        <source>help-z-mailing25b</source>
        <translation>switch recipients on or off and choose their addresses.</translation>
    </message>
    <message>
        <source>help-z-mailing26</source>
        <translation>Press "%1".</translation>
    </message>
    <message>
        <source>mailing-section-auto</source>
        <translation>From the groups</translation>
    </message>
    <message>
        <source>mailing-row-groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>mailing-row-name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>mailing-process-list</source>
        <translation>Review recipients</translation>
    </message>
    <message>
        <source>mailing-email</source>
        <translation>write and send the e-mail</translation>
    </message>
    <message>
        <source>account-port-invalid</source>
        <translation>A port is a number from 1 to %1.</translation>
    </message>
    <message>
        <source>account-password-failed</source>
        <translation>The password could not be stored.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>compose-recipients</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>mailing-tab-next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>mailing-click-button</source>
        <translation>Press the button to review the recipients in the contact list</translation>
    </message>
    <message>
        <source>mailing-none</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>mailing-add</source>
        <translation>Add a mailing</translation>
    </message>
    <message>
        <source>mailing-add-failed</source>
        <translation>The mailing could not be added.</translation>
    </message>
    <message>
        <source>mailing-delete-failed</source>
        <translation>The mailing could not be deleted.</translation>
    </message>
    <message>
        <source>really delete</source>
        <translation>Do you really want to delete it?</translation>
    </message>
    <message>
        <source>compose-split-recipients</source>
        <translation>Split the recipients</translation>
    </message>
    <message>
        <source>compose-all-bcc</source>
        <translation>All recipients as Bcc</translation>
    </message>
    <message>
        <source>compose-copy</source>
        <translation>Copy addresses</translation>
    </message>
    <message>
        <source>compose-max-number</source>
        <translation>Recipients per e-mail</translation>
    </message>
    <message>
        <source>compose-email</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>compose-emails</source>
        <translation>e-mails</translation>
    </message>
    <message>
        <source>mailing-duplicate</source>
        <translation>One address was listed twice and is used once.</translation>
    </message>
    <message>
        <source>mailing-duplicates</source>
        <translation>%1 addresses were listed more than once and are used once.</translation>
    </message>
    <message>
        <source>mailing-send-email</source>
        <translation>Send e-mail</translation>
    </message>
    <message>
        <source>mailing-send-emails</source>
        <translation>Send e-mails</translation>
    </message>
    <message>
        <source>help-z-mailing6</source>
        <translation>Each group receives the e-mail as To, Cc or Bcc. Recipients in Cc and Bcc receive a copy of it; with Bcc no recipient sees the others. &quot;%1&quot; copies the addresses shown to the clipboard.</translation>
    </message>
    <message>
        <source>account-mail-server</source>
        <translation>Outgoing mail server (SMTP)</translation>
    </message>
    <message>
        <source>account-fullname</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>account-email-address</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>account-username</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>account-password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>account-hostname</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>account-port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>account-verify</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>account-save-failed</source>
        <translation>The account could not be saved.</translation>
    </message>
    <message>
        <source>account-password-unreadable</source>
        <translation>The stored password cannot be read any more; enter it again.</translation>
    </message>
    <message>
        <source>compose-test</source>
        <translation>Test e-mail</translation>
    </message>
    <message>
        <source>mailing-prepare-email</source>
        <translation>Prepare e-mail in your mail program</translation>
    </message>
    <message>
        <source>mailing-prepare-emails</source>
        <translation>Prepare e-mails in your mail program</translation>
    </message>
    <message>
        <source>mailing-mail-app</source>
        <translation>Mail program</translation>
    </message>
    <message>
        <source>mailing-handed-over</source>
        <translation>✔︎ %1/%2 %3 handed to the mail program</translation>
    </message>
    <message>
        <source>mailing-no-account</source>
        <translation>No SMTP account is chosen for this mailing.</translation>
    </message>
    <message>
        <source>mailing-email-accepted</source>
        <translation>accepted by the server (%1)</translation>
    </message>
    <message>
        <source>mailing-no-usable-recipient</source>
        <translation>No recipient of this e-mail can be used; it was not sent.</translation>
    </message>
    <message>
        <source>mailing-continue-from</source>
        <translation>%1 of %2 %3 went out. The send range now starts with e-mail %4, the first one that did not go out; the send log names each e-mail the server accepted.</translation>
    </message>
    <message>
        <source>compose-subject</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>compose-message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>mailing-all-emails</source>
        <translation>All e-mails</translation>
    </message>
    <message>
        <source>mailing-emails-from</source>
        <translation>E-mails from</translation>
    </message>
    <message>
        <source>mailing-emails-to</source>
        <translation>to</translation>
    </message>
    <message>
        <source>mailing-store-failed</source>
        <translation>The change could not be stored in the mailing. It stays for this window only.</translation>
    </message>
    <message>
        <source>mailing-range-refused</source>
        <translation>The first e-mail of the range must not come after the last one.</translation>
    </message>
    <message>
        <source>mailing-no-test-address</source>
        <translation>Enter the address for test e-mails in the preferences first.</translation>
    </message>
    <message>
        <source>mailing-file-missing</source>
        <translation>Left out, file missing or unreadable</translation>
    </message>
    <message>
        <source>settings-all-sources</source>
        <translation>All</translation>
    </message>
    <message>
        <source>account-password-not-in-store</source>
        <translation>The secret store holds no password for this account. Enter the password again.</translation>
    </message>
    <message>
        <source>account-password-store-failed</source>
        <translation>The password could not be read from the secret store: %1</translation>
    </message>
    <message>
        <source>account-password-encrypted</source>
        <translation>No secret store answered, so the password is kept encrypted in the program&apos;s database. It moves to the secret store as soon as one answers.</translation>
    </message>
</context>
</TS>

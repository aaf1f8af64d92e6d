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
</context>
</TS>

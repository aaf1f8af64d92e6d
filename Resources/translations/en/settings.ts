<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Global</name>
    <message>
        <source>settings-row-appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>settings-ui-default</source>
        <translation>Same as the desktop</translation>
    </message>
    <message>
        <source>settings-ui-light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>settings-ui-dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>more-title</source>
        <translation>About Vendaro</translation>
    </message>
    <message>
        <source>more-tell</source>
        <translation>Recommend</translation>
    </message>
    <message>
        <source>more-check-out</source>
        <translation>Have a look at</translation>
    </message>
    <message>
        <source>more-larkwell</source>
        <translation>More from the makers of Vendaro</translation>
    </message>
    <message>
        <source>free</source>
        <translation>free</translation>
    </message>
    <message>
        <source>more-desc-vdm</source>
        <translation>Your groups and contacts on the go, on iPhone and iPad.</translation>
    </message>
    <message>
        <source>more-desc-bdr</source>
        <translation>Never miss a birthday or an anniversary of your contacts again.</translation>
    </message>
    <message>
        <source>more-desc-lbp</source>
        <translation>Print address labels and envelopes straight from your address books.</translation>
    </message>
    <message>
        <source>more-desc-grm</source>
        <translation>Send personal e-mails to whole groups in a few steps.</translation>
    </message>
    <message>
        <source>more-desc-dup</source>
        <translation>Finds contacts that are in your address books twice and merges them.</translation>
    </message>
    <message>
        <source>more-desc-cln</source>
        <translation>Notes and reminders that belong to your appointments.</translation>
    </message>
    <message>
        <source>more-desc-cbk</source>
        <translation>Keeps copies of your address books and brings back any earlier state.</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>settings-section-list</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>settings-row-design</source>
        <translation>Rows of the list</translation>
    </message>
    <message>
        <source>settings-scrollbar</source>
        <translation>Scroll bar of the list</translation>
    </message>
    <message>
        <source>settings-left</source>
        <translation>On the left</translation>
    </message>
    <message>
        <source>settings-right</source>
        <translation>On the right</translation>
    </message>
    <message>
        <source>settings-section-tutorial</source>
        <translation>Hints</translation>
    </message>
    <message>
        <source>settings-row-popup</source>
        <translation>Show hints while I work</translation>
    </message>
    <message>
        <source>settings-reset</source>
        <translation>Show All Hints Again</translation>
    </message>
    <message>
        <source>settings-round-photos</source>
        <translation>Show photos as circles</translation>
    </message>
    <message>
        <source>settings-company-list</source>
        <translation>Show the company beside the name</translation>
    </message>
    <message>
        <source>settings-sort-by</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>settings-firstname</source>
        <translation>Given name</translation>
    </message>
    <message>
        <source>settings-lastname</source>
        <translation>Family name</translation>
    </message>
    <message>
        <source>settings-row-source</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>settings-input</source>
        <translation>Address books in the list</translation>
    </message>
    <message>
        <source>settings-output</source>
        <translation>Address book for new contacts</translation>
    </message>
    <message>
        <source>settings-addressbook</source>
        <translation>Address books</translation>
    </message>
    <message>
        <source>advanced-test</source>
        <translation>Address for test e-mails</translation>
    </message>
    <message>
        <source>display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>settings-section-image</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>settings-image-photo</source>
        <translation>Show photos in the list</translation>
    </message>
    <message>
        <source>settings-more-settings</source>
        <translation>More Settings…</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>root-feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>more-copyright</source>
        <translation>© Vendaro developers</translation>
    </message>
</context>
</TS>

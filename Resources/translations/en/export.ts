<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>compname</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>last</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>first</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>middle</source>
        <translation>Middle name</translation>
    </message>
    <message>
        <source>prefix</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>suffix</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>phoneticF</source>
        <translation>Phonetic first name</translation>
    </message>
    <message>
        <source>phoneticL</source>
        <translation>Phonetic last name</translation>
    </message>
    <message>
        <source>nick</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>jobTitle</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>department</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>url</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>im</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Social network</source>
        <translation>Social network</translation>
    </message>
    <message>
        <source>birthday</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>export-separate</source>
        <translation>Separated</translation>
    </message>
    <message>
        <source>export-compact1</source>
        <translation>Compact 1</translation>
    </message>
    <message>
        <source>export-compact2</source>
        <translation>Compact 2</translation>
    </message>
    <message>
        <source>export-contacts2</source>
        <translation>contacts</translation>
    </message>
    <message>
        <source>export-type</source>
        <translation>type</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>export-filename</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>export-file-type</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>export-output</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>export-none</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>export-limit-rows</source>
        <translation>An Excel file holds at most %2 contacts, and %1 are to be exported. Export them as CSV, or show fewer contacts in the list.</translation>
    </message>
    <message>
        <source>export-limit-columns</source>
        <translation>An Excel sheet holds at most %2 columns, and this export needs %1. Choose fewer fields or export as CSV.</translation>
    </message>
    <message>
        <source>export-missing</source>
        <translation>%1 of the listed contacts are no longer in the address books and were left out.</translation>
    </message>
    <message>
        <source>export-cut</source>
        <translation>%1 texts were longer than the 32,767 characters an Excel cell holds and were cut.</translation>
    </message>
    <message>
        <source>export-beyond</source>
        <translation>%1 values did not fit into the 256 columns of an Excel sheet and were left out.</translation>
    </message>
    <message>
        <source>export-finished</source>
        <translation>Export finished</translation>
    </message>
    <message>
        <source>export-csv-as-xls</source>
        <translation>The name %1 ends in .xls, but this export is CSV text.</translation>
    </message>
    <message>
        <source>export-xls-as-csv</source>
        <translation>The name %1 ends in .csv, but this export is an Excel workbook.</translation>
    </message>
    <message>
        <source>export-name-mismatch</source>
        <translation>A spreadsheet program would not read the file as its name says, and a workbook of that name would be replaced. Choose another name (%1 is proposed) or save it anyway.</translation>
    </message>
    <message>
        <source>export-change-name</source>
        <translation>Change Name…</translation>
    </message>
    <message>
        <source>export-save-anyway</source>
        <translation>Save Anyway</translation>
    </message>
    <message>
        <source>export-save-failed</source>
        <translation>The file %1 could not be saved in the folder %2: %3</translation>
    </message>
    <message>
        <source>export-read-failed</source>
        <translation>The export's working file %1 could not be read: %2</translation>
    </message>
    <message>
        <source>print-columns</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>print-delimiter</source>
        <translation>Delimiter</translation>
    </message>
    <message>
        <source>print-edit-text</source>
        <translation>Edit Text</translation>
    </message>
    <message>
        <source>print-edit-text-tip</source>
        <translation>Shows the text to change it by hand; press again to see the pages as they will print</translation>
    </message>
    <message>
        <source>print-font</source>
        <translation>Print font</translation>
    </message>
    <message>
        <source>settings-title</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>print-changes</source>
        <translation>The changes you made in the preview are lost when the list is composed again with other settings.</translation>
    </message>
    <message>
        <source>print-failed</source>
        <translation>The list could not be printed.</translation>
    </message>
</context>
</TS>

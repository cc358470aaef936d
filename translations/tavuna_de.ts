<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppLocalizations</name>
    <message>
        <source>open tavuna</source>
        <translation>tavuna öffnen</translation>
    </message>
</context>
<context>
    <name>DateFormatter</name>
    <message>
        <source>until</source>
        <extracomment>Before the end of an event in a list row, as in &quot;until 6:00 PM&quot;</extracomment>
        <translation>bis</translation>
    </message>
</context>
<context>
    <name>ListItemView</name>
    <message>
        <source>Draft</source>
        <translation>Entwurf</translation>
    </message>
    <message>
        <source>The group was created</source>
        <translation>Die Gruppe wurde erstellt</translation>
    </message>
    <message>
        <source> was added to the group</source>
        <translation> wurde zur Gruppe hinzugefügt</translation>
    </message>
    <message>
        <source> was removed from the group</source>
        <translation> wurde aus der Gruppe entfernt</translation>
    </message>
    <message>
        <source>has reacted with %1</source>
        <translation>hat mit %1 reagiert</translation>
    </message>
    <message>
        <source>last online:</source>
        <translation>zuletzt online:</translation>
    </message>
</context>
</TS>

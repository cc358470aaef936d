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
</TS>

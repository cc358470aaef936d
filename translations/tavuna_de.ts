<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>© 2026 The tavuna developers</source>
        <translation>© 2026 Die tavuna-Entwickler</translation>
    </message>
</context>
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
    <name>SettingsRows</name>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Auf Aktualisierungen prüfen</translation>
    </message>
    <message>
        <source>Chat notifications</source>
        <translation>Chatbenachrichtigungen</translation>
    </message>
    <message>
        <source>Event notifications</source>
        <translation>Terminbenachrichtigungen</translation>
    </message>
    <message>
        <source>Message notifications</source>
        <translation>Beitragsbenachrichtigungen</translation>
    </message>
    <message>
        <source>Event reminder</source>
        <translation>Terminerinnerung</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Sort unread messages first</source>
        <translation>Sortierung: ungel. Beiträge zuerst</translation>
    </message>
    <message>
        <source>Group messages</source>
        <translation>Beiträge gruppieren</translation>
    </message>
    <message>
        <source>Send on enter</source>
        <translation>Mit Enter absenden</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>UI scaling</source>
        <translation>UI Skalierung</translation>
    </message>
    <message>
        <source>About tavuna</source>
        <translation>Über tavuna</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 Minuten vorher</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Ganztags</translation>
    </message>
    <message>
        <source>On workingdays %1</source>
        <translation>Werktags %1</translation>
    </message>
    <message>
        <source>tavuna (light)</source>
        <translation>tavuna (hell)</translation>
    </message>
    <message>
        <source>tavuna (dark)</source>
        <translation>tavuna (dunkel)</translation>
    </message>
    <message>
        <source>tavuna (system)</source>
        <translation>tavuna (System)</translation>
    </message>
</context>
</TS>

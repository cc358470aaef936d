<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>FileSelectManager</name>
    <message>
        <source>%1 is too large to send (%2 MB; at most %3 MB)</source>
        <translation>%1 ist zu groß zum Senden (%2 MB; höchstens %3 MB)</translation>
    </message>
</context>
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
    <name>ChatController</name>
    <message>
        <source>1 member</source>
        <translation>1 Mitglied</translation>
    </message>
    <message>
        <source>%1 members</source>
        <translation>%1 Mitglieder</translation>
    </message>
    <message>
        <source>deleted user</source>
        <translation>gelöschter Nutzer</translation>
    </message>
    <message>
        <source>last online:</source>
        <translation>zuletzt online:</translation>
    </message>
</context>
<context>
    <name>ChatMenuView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Edit group</source>
        <translation>Gruppe bearbeiten</translation>
    </message>
    <message>
        <source>Edit members</source>
        <translation>Mitglieder bearbeiten</translation>
    </message>
    <message>
        <source>Leave group</source>
        <translation>Gruppe verlassen</translation>
    </message>
    <message>
        <source>Do you really want to leave this group?</source>
        <translation>Möchten Sie die Gruppe wirklich verlassen?</translation>
    </message>
    <message>
        <source>Could not leave the group</source>
        <translation>Die Gruppe konnte nicht verlassen werden</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Do you really want to delete this group?</source>
        <translation>Möchten Sie die Gruppe wirklich löschen?</translation>
    </message>
    <message>
        <source>Could not delete the group</source>
        <translation>Die Gruppe konnte nicht gelöscht werden</translation>
    </message>
</context>
<context>
    <name>ConnectionBarModel</name>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>Not signed in – showing saved messages</source>
        <translation>Nicht angemeldet – gespeicherte Nachrichten werden angezeigt</translation>
    </message>
    <message>
        <source>Offline – showing saved messages</source>
        <translation>Offline – gespeicherte Nachrichten werden angezeigt</translation>
    </message>
</context>
<context>
    <name>ConnectionBarView</name>
    <message>
        <source>Retry now</source>
        <translation>Jetzt erneut versuchen</translation>
    </message>
</context>
<context>
    <name>ComposerController</name>
    <message>
        <source>%1 file attachments</source>
        <translation>%1 Dateianhänge</translation>
    </message>
</context>
<context>
    <name>CreateChatController</name>
    <message>
        <source>New group</source>
        <translation>Neue Gruppe</translation>
    </message>
</context>
<context>
    <name>CreateChatViewController</name>
    <message>
        <source>New message</source>
        <translation>Neue Nachricht</translation>
    </message>
    <message>
        <source>Search name</source>
        <translation>Name suchen</translation>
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
    <name>GalleryController</name>
    <message>
        <source>tavuna - Image view</source>
        <translation>tavuna - Bildansicht</translation>
    </message>
</context>
<context>
    <name>GalleryViewController</name>
    <message>
        <source>Full screen</source>
        <translation>Vollbildansicht</translation>
    </message>
    <message>
        <source>Download file</source>
        <translation>Datei herunterladen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>GroupMemberViewController</name>
    <message>
        <source>Edit members</source>
        <translation>Mitglieder anpassen</translation>
    </message>
    <message>
        <source>Add member</source>
        <translation>Mitglied hinzufügen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>GroupScreenController</name>
    <message>
        <source>Could not save the changes</source>
        <translation>Die Änderungen konnten nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>GroupSettingsController</name>
    <message>
        <source>Could not create the group</source>
        <translation>Die Gruppe konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>FileDialogHost</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.gif *.webp *.bmp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.gif *.webp *.bmp)</translation>
    </message>
</context>
<context>
    <name>PortalFileOpenDialog</name>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Choose a picture</source>
        <translation>Bild auswählen</translation>
    </message>
    <message>
        <source>Choose files</source>
        <translation>Dateien auswählen</translation>
    </message>
</context>
<context>
    <name>GroupSettingsViewController</name>
    <message>
        <source>Create group</source>
        <translation>Gruppe anlegen</translation>
    </message>
    <message>
        <source>Group settings</source>
        <translation>Gruppeneinstellungen</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Select group image (optional)</source>
        <translation>Bild wählen (optional)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>JumpToNewestButton</name>
    <message numerus="yes">
        <source>Jump to the newest message, %n new</source>
        <translation>
            <numerusform>Zur neuesten Nachricht springen, %n neu</numerusform>
            <numerusform>Zur neuesten Nachricht springen, %n neu</numerusform>
        </translation>
    </message>
    <message>
        <source>Jump to the newest message</source>
        <translation>Zur neuesten Nachricht springen</translation>
    </message>
</context>
<context>
    <name>NewMessagesDividerView</name>
    <message>
        <source>New messages</source>
        <translation>Neue Nachrichten</translation>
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
<context>
    <name>LoginViewController</name>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Invalid login</source>
        <translation>Login ungültig</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
</context>
<context>
    <name>MainTabsPage</name>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Beiträge</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Main window</source>
        <translation>Hauptfenster</translation>
    </message>
</context>
<context>
    <name>NoChatSelectedView</name>
    <message>
        <source>Select a chat to start</source>
        <translation>Wähle einen Chat aus</translation>
    </message>
</context>
<context>
    <name>MainTitleModel</name>
    <message>
        <source>Loading data</source>
        <translation>Lade Daten</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
</context>
<context>
    <name>MessageBubbleTexts</name>
    <message>
        <source> was added to the group</source>
        <translation> wurde zur Gruppe hinzugefügt</translation>
    </message>
    <message>
        <source> was removed from the group</source>
        <translation> wurde aus der Gruppe entfernt</translation>
    </message>
</context>
<context>
    <name>MessageMenuView</name>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>React</source>
        <translation>Reagieren</translation>
    </message>
</context>
<context>
    <name>PendingBubblesView</name>
    <message>
        <source>Retry</source>
        <translation>Erneut senden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>PendingMessagesModel</name>
    <message>
        <source>Not sent</source>
        <translation>Nicht gesendet</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Wird gesendet…</translation>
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
        <source>Show names in group chats</source>
        <translation>Namen in Gruppenchats anzeigen</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Im Infobereich weiterlaufen</translation>
    </message>
    <message>
        <source>Check for news while closed</source>
        <translation>Auch geschlossen nach Neuem sehen</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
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
<context>
    <name>SettingsViewController</name>
    <message>
        <source>Log out of tavuna?</source>
        <translation>Von tavuna abmelden?</translation>
    </message>
    <message>
        <source>Messages not sent yet: %1. Logging out now loses them.</source>
        <translation>Noch nicht gesendete Nachrichten: %1. Beim Abmelden gehen sie verloren.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Nothing unread</source>
        <translation>Nichts ungelesen</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n ungelesen</numerusform>
            <numerusform>%n ungelesen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ComposerView</name>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <translation>Antwort an %1</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Dateien anhängen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Scroll the message being written</source>
        <translation>Die Nachricht im Eingabefeld rollen</translation>
    </message>
    <message>
        <source>Scroll the message being written sideways</source>
        <translation>Die Nachricht im Eingabefeld seitwärts rollen</translation>
    </message>
</context>
<context>
    <name>MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Scroll the messages</source>
        <translation>Die Nachrichten rollen</translation>
    </message>
    <message>
        <source>reactions: %1</source>
        <translation>Reaktionen: %1</translation>
    </message>
</context>
<context>
    <name>SelectedFilesBarView</name>
    <message>
        <source>Remove the attached files</source>
        <translation>Die angehängten Dateien entfernen</translation>
    </message>
</context>
<context>
    <name>QuoteBarView</name>
    <message>
        <source>Cancel the reply</source>
        <translation>Die Antwort abbrechen</translation>
    </message>
</context>
<context>
    <name>ChatAppBarView</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Chat options</source>
        <translation>Chat-Optionen</translation>
    </message>
</context>
<context>
    <name>PageHeaderView</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>FullScreenViewController</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ListViewController</name>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Beiträge</translation>
    </message>
    <message>
        <source>Scroll %1</source>
        <translation>%1 rollen</translation>
    </message>
    <message>
        <source>%1 unread</source>
        <translation>%1 ungelesen</translation>
    </message>
</context>
<context>
    <name>TabBarItemView</name>
    <message>
        <source>%1, %2 unread</source>
        <translation>%1, %2 ungelesen</translation>
    </message>
</context>
<context>
    <name>ChatListViewController</name>
    <message>
        <source>New chat</source>
        <translation>Neuer Chat</translation>
    </message>
</context>
<context>
    <name>ImageSelectView</name>
    <message>
        <source>Choose a picture</source>
        <translation>Ein Bild wählen</translation>
    </message>
    <message>
        <source>Remove the picture</source>
        <translation>Das Bild entfernen</translation>
    </message>
</context>
<context>
    <name>ClipboardAttachments</name>
    <message>
        <source>The pasted picture could not be kept: %1</source>
        <translation>Das eingefügte Bild konnte nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>SpokenText</name>
    <message>
        <source>a picture</source>
        <translation>ein Bild</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 Bilder</translation>
    </message>
    <message>
        <source>pictures: %1</source>
        <translation>Bilder: %1</translation>
    </message>
    <message>
        <source>files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
</context>
<context>
    <name>QuickSwitcherPopup</name>
    <message>
        <source>Go to chat</source>
        <translation>Zu Chat wechseln</translation>
    </message>
    <message>
        <source>No matching chat</source>
        <translation>Kein passender Chat</translation>
    </message>
</context>
<context>
    <name>ChatListFilterView</name>
    <message>
        <source>Filter chats</source>
        <translation>Chats filtern</translation>
    </message>
</context>
<context>
    <name>KeyboardShortcutsDialog</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>KeyboardShortcuts</name>
    <message>
        <source>Ctrl+K</source>
        <translation>Strg+K</translation>
    </message>
    <message>
        <source>Go to a chat</source>
        <translation>Zu einem Chat wechseln</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Strg+F</translation>
    </message>
    <message>
        <source>Search in the open chat</source>
        <translation>Im offenen Chat suchen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F</source>
        <translation>Strg+Umschalt+F</translation>
    </message>
    <message>
        <source>Search in all chats</source>
        <translation>In allen Chats suchen</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Strg+N</translation>
    </message>
    <message>
        <source>New chat</source>
        <translation>Neuer Chat</translation>
    </message>
    <message>
        <source>Alt+↑ / Alt+↓</source>
        <translation>Alt+↑ / Alt+↓</translation>
    </message>
    <message>
        <source>Previous / next chat</source>
        <translation>Vorheriger / nächster Chat</translation>
    </message>
    <message>
        <source>Alt+Shift+↑ / Alt+Shift+↓</source>
        <translation>Alt+Umschalt+↑ / Alt+Umschalt+↓</translation>
    </message>
    <message>
        <source>Previous / next unread chat</source>
        <translation>Vorheriger / nächster ungelesener Chat</translation>
    </message>
    <message>
        <source>Ctrl+1 … Ctrl+4</source>
        <translation>Strg+1 … Strg+4</translation>
    </message>
    <message>
        <source>Chats, Events, Messages, Settings</source>
        <translation>Chats, Termine, Beiträge, Einstellungen</translation>
    </message>
    <message>
        <source>Ctrl+Tab / Ctrl+Shift+Tab</source>
        <translation>Strg+Tab / Strg+Umschalt+Tab</translation>
    </message>
    <message>
        <source>Next / previous tab</source>
        <translation>Nächster / vorheriger Reiter</translation>
    </message>
    <message>
        <source>Ctrl+Plus / Ctrl+Minus / Ctrl+0</source>
        <translation>Strg+Plus / Strg+Minus / Strg+0</translation>
    </message>
    <message>
        <source>Larger / smaller / normal size</source>
        <translation>Größer / kleiner / normale Größe</translation>
    </message>
    <message>
        <source>Page Up / Page Down</source>
        <translation>Bild auf / Bild ab</translation>
    </message>
    <message>
        <source>Scroll the conversation</source>
        <translation>Im Gespräch blättern</translation>
    </message>
    <message>
        <source>Ctrl+End</source>
        <translation>Strg+Ende</translation>
    </message>
    <message>
        <source>Go to the newest message</source>
        <translation>Zur neuesten Nachricht</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Strg+V</translation>
    </message>
    <message>
        <source>Paste a picture, files or text</source>
        <translation>Bild, Dateien oder Text einfügen</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Close the popup or dialog; else cancel the quote or the attached files; else clear the search; else leave the chat</source>
        <translation>Popup oder Dialog schließen; sonst Zitat oder angehängte Dateien verwerfen; sonst die Suche leeren; sonst den Chat verlassen</translation>
    </message>
    <message>
        <source>Ctrl+/ or F1</source>
        <translation>Strg+/ oder F1</translation>
    </message>
    <message>
        <source>These keyboard shortcuts</source>
        <translation>Diese Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>MessageSearchPopup</name>
    <message>
        <source>Search in all chats</source>
        <translation>In allen Chats suchen</translation>
    </message>
    <message>
        <source>No message found</source>
        <translation>Keine Nachricht gefunden</translation>
    </message>
    <message>
        <source>Search in this chat</source>
        <translation>In diesem Chat suchen</translation>
    </message>
    <message>
        <source>Searching older messages…</source>
        <translation>Ältere Nachrichten werden durchsucht …</translation>
    </message>
    <message>
        <source>No message found among the loaded ones</source>
        <translation>Unter den geladenen Nachrichten nichts gefunden</translation>
    </message>
    <message>
        <source>Search older messages</source>
        <translation>Ältere Nachrichten durchsuchen</translation>
    </message>
</context>
</TS>

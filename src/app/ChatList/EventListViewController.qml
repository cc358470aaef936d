import QtQuick
import Tavuna

// The events tab: the user's calendar entries, earliest first. A tap opens the event's detail page.
ListViewController {
    kind: EntityListModel.Events
}
